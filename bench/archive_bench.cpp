// Large archives and a hung database: the check of a program delete over 100,000 lots in bolle.dat,
// the console's resident set with 100,000 lots in the table bolle beside an empty table, and the
// longest step of the GUI thread while the MariaDB server is stopped (SIGSTOP) during an end of lot
// and the lot list. The last two need a MariaDB server started with tests/support/mariadb.sh and the
// environment of the database tests (bench/README.md).
#include "BenchDb.h"
#include "TMainTestAccess.h"
#include "bench/ConsoleBench.h"
#include "console/TMain.h"
#include "lots/LotListFill.h"
#include "lots/TListaBolle.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/ModalForm.h"
#include "platform/MySqlConnection.h"
#include "storage/ArchiveTables.h"
#include "storage/LotFile.h"
#include "storage/SharedState.h"
#include "storage/TLotList.h"
#include "tests/support/FormControl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>

namespace {

constexpr int kLots = 100000;
constexpr int kProgram = 3;

using bench::StatusKb;
using bench::WriteFile;

// A program folder with program 3 in programmi.qz7, the run state of a lot of it and the given
// configuration; the unit working program 3.
struct Console : bench::RunningConsole {
    Console() : RunningConsole(kProgram) {}
};

QByteArray MySqlIni()
{
    return "[mysql]\r\nenabled=1\r\nenabledprg=0\r\nenabledprd=1\r\nuser=" + qgetenv("ORVANE_TEST_MYSQL_USER") +
           "\r\npassw=" + qgetenv("ORVANE_TEST_MYSQL_PASSWORD") + "\r\n";
}

// bolle, programmi and produttori made anew, with lots 2 to count + 1 in bolle (every column filled).
bool FreshTables(int count)
{
    MySqlConnection connection;
    if (ConnectBenchServer(connection) != 0)
        return false;
    QSqlQuery q(connection.Database());
    for (const char* t : {"bolle", "programmi", "produttori"})
        if (!Exec(q, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QString::fromLatin1(t))))
            return false;
    if (!CreateArchiveTables(connection))
        return false;
    QString names;
    QString values;
    for (int k = 1; k <= 15; ++k) {
        names += QStringLiteral(", nomcal%1, totcal%1").arg(k);
        values += QStringLiteral(", 'C%1', %2").arg(k).arg(1000 * k);
    }
    for (int from = 1; from <= count; from += 1000) {
        QStringList rows;
        for (int n = from + 1; n < from + 1001 && n <= count + 1; ++n)
            rows << QStringLiteral("(%1, 'L%1', '2026-03-05 10:00:00', '03', 'P%2', 'nota %1'%3, 10, 0, 20, 15000, 80)")
                        .arg(n)
                        .arg(n % 50)
                        .arg(values);
        if (!Exec(q, QStringLiteral("INSERT INTO bolle (num_bolla, codice_bolla, data_bolla, cod_program, cod_prod, "
                                    "note%1, totcalselez1, totcalselez2, totcalscarto, totale, totpartita) VALUES ")
                             .arg(names) +
                         rows.join(QLatin1Char(','))))
            return false;
    }
    return true;
}

// --- program delete over bolle.dat ---

int Delete()
{
    Console c;
    if (!c.Prepare("[custom]\r\nxmoltiply=0\r\n"))
        return 1;
    TSharedState& state = TMainTestAccess::State(*c.main);
    state.DataDir = state.ProgramDir = c.dir.path();
    state.LongLotRecords = false;
    const LotArchiveFile file(state.DataDir, false);
    TLotRecord lot;
    lot.LotProgramCode = QStringLiteral(" 3");
    lot.LotDate = QStringLiteral("05-03-07");
    lot.LotTime = QStringLiteral("14:07");
    lot.LotCode = QStringLiteral("L");
    for (int k = 1; k <= 12; ++k)
        lot.GradeTotals[size_t(k)] = 1000 * k;
    std::array<QString, 16> names;
    QString error;
    if (!file.WriteLotRecord(1, lot, names, &error))
        return 1;
    const QByteArray record = file.RawRecord(1);
    QByteArray whole;
    whole.reserve(qsizetype(kLots) * record.size());
    for (int n = 0; n < kLots; ++n)
        whole += record;
    if (!WriteFile(file.Path(), whole))
        return 1;

    // The anchor: the lot list read from the same file, one pass over it.
    QElapsedTimer t;
    t.start();
    TLotList list;
    file.LoadLotList(list, &error);
    const qint64 listMs = t.elapsed();
    // The check of a program that no lot uses reads every record.
    t.restart();
    bool failed = false;
    const bool used = TMainTestAccess::ProgramUsedByLots(*c.main, 7, &failed);
    const qint64 checkMs = t.elapsed();
    t.restart();
    const bool usedByFirst = TMainTestAccess::ProgramUsedByLots(*c.main, kProgram, &failed);
    const qint64 firstMs = t.elapsed();
    // The former check, a read of the file per record, over the first 200 records.
    constexpr int kOld = 200;
    t.restart();
    TLotRecord read;
    for (int n = 1; n <= kOld; ++n)
        file.ReadLotRecord(n, read, &error);
    const qint64 oldMs = t.elapsed();
    std::printf("program delete, %d lots in bolle.dat (%lld bytes)\n", kLots, qint64(whole.size()));
    std::printf("  lot list from the same file (one pass, the anchor): %lld ms (%d lines)\n", listMs, list.LotCount);
    std::printf("  check of a program no lot uses: %lld ms (used: %d, failed: %d)\n", checkMs, used, failed);
    std::printf("  check of the program of the first lot: %lld ms (used: %d)\n", firstMs, usedByFirst);
    std::printf("  former check, one read of the file per record: %lld ms for %d records\n", oldMs, kOld);
    return 0;
}

// --- resident set with the lots in the table ---

// One console on the table as the parent left it: start-up and a few polls, an end of lot reported by
// the unit (the lot numbered and stored), the stored lot loaded as a resume loads it, and last the
// lot list window filled. wholeTable: the table cursor holding every row, as it did.
int Rss(bool wholeTable)
{
    Console c;
    if (!c.Prepare(MySqlIni()))
        return 1;
    const long before = StatusKb("VmRSS");
    c.Start();
    Dataset* lots = c.main->Archives().Tablebolle.get();
    if (!lots || !lots->Active()) {
        std::fprintf(stderr, "the table bolle is not open\n");
        return 1;
    }
    if (wholeTable) {
        lots->Close();
        lots->SetRowsOnDemand(false);
        if (!lots->Open()) {
            std::fprintf(stderr, "%s\n", qPrintable(lots->LastError()));
            return 1;
        }
    }
    qint64 longest = 0;
    c.sim.SetTotals({42, 7});
    for (int i = 0; i < 3; ++i)
        c.NextPoll(&longest);
    const long started = StatusKb("VmRSS");
    c.sim.SetState(5);
    for (int i = 0; i < 20 && c.Count("v1") == 0; ++i)
        c.NextPoll(&longest);
    TMainTestAccess::LoadLot(*c.main, 1);
    const long ended = StatusKb("VmRSS");
    SetModalHandler([&c](QDialog&) {
        LotListFill::Of(*Control<ListBox>(*c.forms->ListaBolle, "ListaBox")).Finish();
        return int(QDialog::Rejected);
    });
    c.main->Item(QStringLiteral("Modifica2"))->trigger();
    SetModalHandler({});
    std::printf("%ld %ld %ld %ld %ld %d %d %zu\n", before, started, ended, StatusKb("VmRSS"), StatusKb("VmHWM"),
                TMainTestAccess::State(*c.main).Lots.LotCount,
                Control<ListBox>(*c.forms->ListaBolle, "ListaBox")->count(), c.Count("v1"));
    return 0;
}

int RssAll(const QString& self)
{
    struct Case {
        const char* what;
        int lots;
        bool whole;
    };
    const Case cases[] = {{"empty table bolle", 0, false},
                          {"100,000 lots", kLots, false},
                          {"100,000 lots, the table cursor holding every row (as before)", kLots, true}};
    std::printf("resident set of the console, lots in MySQL (kB): before start-up; after it and 3 polls; after an "
                "end of lot stored and a lot loaded; after the lot list window filled; peak\n");
    for (const Case& k : cases) {
        if (!FreshTables(k.lots))
            return 1;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(self, {QStringLiteral("rss-one"), k.whole ? QStringLiteral("whole") : QStringLiteral("rows")});
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            return 1;
        const QStringList f = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        if (f.size() < 8)
            return 1;
        std::printf("  %s: %s; %s; %s; %s; peak %s (LotCount %s, %s rows in the list, lot stored: %s)\n", k.what,
                    qPrintable(f[0]), qPrintable(f[1]), qPrintable(f[2]), qPrintable(f[3]), qPrintable(f[4]),
                    qPrintable(f[5]), qPrintable(f[6]), f[7] == QLatin1String("1") ? "yes" : "no");
    }
    return 0;
}

// --- the GUI thread's steps with the server hung ---

int Hung()
{
    const pid_t server = pid_t(qEnvironmentVariable("ORVANE_TEST_MYSQL_DIR").isEmpty() ? 0 : [] {
        QFile f(qEnvironmentVariable("ORVANE_TEST_MYSQL_DIR") + QStringLiteral("/pid"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLong() : 0L;
    }());
    if (server <= 0) {
        std::fprintf(stderr, "set ORVANE_TEST_MYSQL_DIR to the server's folder (its file pid)\n");
        return 2;
    }
    if (!FreshTables(1000))
        return 1;
    Console c;
    if (!c.Prepare(MySqlIni()))
        return 1;
    c.Start();
    // The steps of the GUI thread as the running program takes them: one tick of the main loop, or
    // one command.
    qint64 longestTick = 0;
    qint64 longestEnd = 0;
    auto nextPoll = [&c](qint64* longest) { c.NextPoll(longest); };
    auto polls = [&c] { return c.Count("A"); };
    for (int i = 0; i < 3; ++i)
        nextPoll(&longestTick);
    c.sim.SetTotals({42, 7});
    nextPoll(&longestTick);
    // The lot list command from the menu: the time up to its window shown into *shown, then five
    // ticks while it is open.
    auto openList = [&](qint64* shown) {
        QElapsedTimer t;
        SetModalHandler([&](QDialog&) {
            *shown = t.elapsed();
            for (int i = 0; i < 5; ++i) {
                QCoreApplication::processEvents();
                nextPoll(&longestTick);
            }
            return int(QDialog::Rejected);
        });
        t.start();
        c.main->Item(QStringLiteral("Modifica2"))->trigger();
        SetModalHandler({});
    };

    // The lot list opened from the menu once the server has stopped answering; the ticks while it
    // is open.
    ::kill(server, SIGSTOP);
    qint64 firstList = 0;
    openList(&firstList);
    ::kill(server, SIGCONT);
    // A new session once the pause after a hung server has passed.
    QThread::msleep(MySqlConnection::HungHoldoffMilliseconds + 100);
    TMainTestAccess::FillLotList(*c.main);
    const size_t listBoxes = c.messages.Texts(MessageKind::Error).size();

    ::kill(server, SIGSTOP);
    c.sim.ClearLog();
    c.sim.SetState(5);
    // The end of lot reported by the unit, and the polls after it while the server stays hung (the
    // end is tried again every 10 polls).
    nextPoll(&longestEnd);
    for (int i = 0; i < 30; ++i)
        nextPoll(&longestTick);
    const size_t pollsHung = polls();
    const size_t endsTried = c.Count("v2");
    // The lot list opened again while the server is still hung.
    qint64 longestList = 0;
    openList(&longestList);
    const auto errors = c.messages.Texts(MessageKind::Error);
    ::kill(server, SIGCONT);
    // The server back: the pending end stores the lot.
    for (int i = 0; i < 3000 && c.Count("v1") == 0; ++i)
        nextPoll(&longestTick);
    std::printf("server stopped (SIGSTOP) during an end of lot; read and write time-outs %d s, reconnect %d s\n",
                MySqlConnection::ReadTimeoutSeconds, MySqlConnection::ReconnectTimeoutSeconds);
    std::printf("  lot list command up to the window shown, the server stopped just before: %lld ms, "
                "%zu error box\n",
                firstList, listBoxes);
    std::printf("  tick of the end of lot: %lld ms\n", longestEnd);
    std::printf("  longest other tick (31 polls while hung, the retries of the end among them, and after): %lld ms\n",
                longestTick);
    std::printf("  the same again, the server still hung: %lld ms\n", longestList);
    std::printf("  polls while hung: %zu, ends tried: %zu, lot stored and zeroed after SIGCONT: %s\n", pollsHung,
                endsTried, c.Count("v1") == 1 ? "yes" : "no");
    std::printf("  error boxes while hung: %zu\n", errors.size());
    if (qEnvironmentVariableIsSet("ARCHIVE_BENCH_BOXES"))
        for (const QString& e : errors)
            std::printf("    %s\n", qPrintable(e));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("rss-one"))
        return Rss(args.value(2) == QLatin1String("whole"));
    if (mode == QLatin1String("delete"))
        return Delete();
    if (mode == QLatin1String("rss"))
        return RssAll(app.applicationFilePath());
    if (mode == QLatin1String("hung"))
        return Hung();
    std::fprintf(stderr, "usage: %s delete | rss | hung\n", argv[0]);
    return 2;
}
