// Filling the lot list with 100,000 lots from the table bolle and from bolle.dat, beside the mysql
// command-line client reading the same rows from the same server. Needs a MariaDB server: start one
// with tests/support/mariadb.sh and give the same environment as the database tests (bench/README.md).
#include "BenchDb.h"
#include "lots/LotListFill.h"
#include "lots/TListaBolle.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/MySqlConnection.h"
#include "storage/ArchiveTables.h"
#include "storage/LotFile.h"
#include "storage/TLotList.h"
#include "storage/TProgramList.h"
#include "tests/support/FormControl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// A multiple of 1000 is needed: the inserts go in full batches of 1000, so 1,500 would put 2,000
// rows in the table and the checks of LotCount against kLots would fail.
constexpr int kLots = 100000;
constexpr int kRuns = 3;

}  // namespace

// Each stage fills the same number of lots and adds up its own time over kRuns. The figures are
// printed together at the end, so a stage that fails returns 1 without any of them; 2 means the
// environment is not set.
int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin as it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString user = qEnvironmentVariable("ORVANE_TEST_MYSQL_USER");
    const QString password = qEnvironmentVariable("ORVANE_TEST_MYSQL_PASSWORD");
    const QString socket = qEnvironmentVariable("ORVANE_MYSQL_SOCKET");
    // The password is left out of this check, so an account with an empty one works.
    if (user.isEmpty() || socket.isEmpty()) {
        std::fprintf(stderr, "set ORVANE_MYSQL_SOCKET, ORVANE_TEST_MYSQL_USER and ORVANE_TEST_MYSQL_PASSWORD\n");
        return 2;
    }
    MySqlConnection connection;
    connection.SetUser(user);
    connection.SetPassword(password);
    if (!connection.Connect()) {
        std::fprintf(stderr, "%s\n", qPrintable(connection.LastError()));
        return 1;
    }
    QSqlQuery q(connection.Database());
    // This drops the table bolle with all the lots it holds, so the server must be one whose lots
    // can be lost.
    if (!Exec(q, QStringLiteral("DROP TABLE IF EXISTS bolle")) || !CreateArchiveTables(connection))
        return 1;
    for (int from = 1; from <= kLots; from += 1000) {
        QStringList rows;
        // One arg(n) fills every %1, and the second fills %2. For n = 1234 the row has code L1234,
        // product P34 (1234 % 50) and the note "nota 1234".
        for (int n = from; n < from + 1000; ++n)
            rows << QStringLiteral("(%1, 'L%1', '2026-03-05 10:00:00', '03', 'P%2', 'nota %1')").arg(n).arg(n % 50);
        if (!Exec(q, QStringLiteral("INSERT INTO bolle (num_bolla, codice_bolla, data_bolla, cod_program, cod_prod, "
                                    "note) VALUES ") +
                         rows.join(QLatin1Char(','))))
            return 1;
    }

    TProgramList programs;
    programs.ProgramCount = 1;
    // Names and numbers share an index, with slot 0 a blank placeholder and the one program in
    // slot 1. Its number 3 goes with the '03' of the rows above and the " 3" of the stored lot
    // below.
    programs.ProgramNames = {QString(), QStringLiteral("MELE")};
    programs.ProgramNumbers = {0, 3};
    ListBox list;
    QLineEdit count;

    Dataset table(connection, QString::fromLatin1(LotTableName), LotTableColumns());
    if (!table.Open()) {
        std::fprintf(stderr, "%s\n", qPrintable(table.LastError()));
        return 1;
    }
    qint64 refreshMs = 0;
    for (int r = 0; r < kRuns; ++r) {
        QElapsedTimer t;
        t.start();
        table.Refresh();
        refreshMs += t.elapsed();
    }
    // The whole list read before the call returns, as the end of a lot and the resume read it.
    qint64 tableMs = 0;
    for (int r = 0; r < kRuns; ++r) {
        TLotList lots;
        QElapsedTimer t;
        t.start();
        FillLotListFromTable(table, programs, lots, list, count);
        tableMs += t.elapsed();
        // A short list would give a flattering time, so the count is checked, after the clock has
        // been read.
        if (lots.LotCount != kLots) {
            std::fprintf(stderr, "table: %d lots listed\n", lots.LotCount);
            return 1;
        }
    }

    // The list window shown and filled as the lot commands fill it, one slice per turn of the event
    // loop. A watchdog timer due every millisecond measures the gap between two of its calls: the
    // longest step the GUI thread takes without coming back to its events, while the list fills and
    // for the second after (the list box laying out and painting its rows).
    TListaBolle window;
    window.resize(900, 600);
    window.show();
    qint64 windowMs = 0;
    qint64 longestFilling = 0;
    qint64 longestAfter = 0;
    for (int r = 0; r < kRuns; ++r) {
        TLotList lots;
        LotListFill& fill = LotListFill::Of(*Control<ListBox>(window, "ListaBox"));
        QElapsedTimer clock;
        QElapsedTimer sinceTurn;
        bool filled = false;
        qint64 filledAt = 0;
        QTimer watchdog;
        watchdog.setTimerType(Qt::PreciseTimer);
        watchdog.setInterval(1);
        // The gap is the time since the previous call, so a step that holds the thread for 40 ms
        // shows as about 40. The gap in which Finished arrives counts as after, because filled is
        // already set at the next call. Both maxima run over all the runs.
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            const qint64 gap = sinceTurn.restart();
            qint64& longest = filled ? longestAfter : longestFilling;
            longest = std::max(longest, gap);
            if (filled && clock.elapsed() > filledAt + 1000)
                app.quit();
        });
        // The handle is kept because the handler refers to this run's locals. It is disconnected
        // after the loop ends, so that a Finished in a later run cannot reach variables that are
        // gone.
        const auto connection = QObject::connect(&fill, &LotListFill::Finished, [&] {
            filledAt = clock.elapsed();
            filled = true;
        });
        // Deferred until app.exec() runs, so the clocks start with the event loop already turning.
        // sinceTurn starts before the watchdog, which gives its first call a valid gap.
        QTimer::singleShot(0, [&] {
            sinceTurn.start();
            clock.start();
            watchdog.start();
            fill.Start([&table] { return &table; }, programs, lots, *Control<QLineEdit>(window, "NumMax"),
                       std::nullopt);
        });
        app.exec();
        QObject::disconnect(connection);
        // The time noted at Finished, not the clock's present value, which would add the extra
        // second of watching.
        windowMs += filledAt;
        if (lots.LotCount != kLots || Control<ListBox>(window, "ListaBox")->count() != kLots) {
            std::fprintf(stderr, "window: %d lots listed, %d rows\n", lots.LotCount,
                         Control<ListBox>(window, "ListaBox")->count());
            return 1;
        }
    }

    const QString select = QStringLiteral(
        "SELECT num_bolla, data_bolla, cod_program, codice_bolla, cod_prod, note FROM "
        "bolle ORDER BY num_bolla");
    qint64 clientMs = 0;
    for (int r = 0; r < kRuns; ++r) {
        QProcess mysql;
        // The rows are discarded by the system, so the time holds no reading of a pipe by this
        // process.
        mysql.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        mysql.start(QStringLiteral("mysql"),
                    {QStringLiteral("--socket=") + socket, QStringLiteral("--user=") + user,
                     QStringLiteral("--password=") + password, QStringLiteral("qz9"), QStringLiteral("-e"), select});
        // The time includes starting the client and logging in. A client that cannot be started
        // also ends here, since the wait then returns false.
        if (!mysql.waitForFinished(120000) || mysql.exitCode() != 0) {
            std::fprintf(stderr, "mysql client failed\n");
            return 1;
        }
        clientMs += t.elapsed();
    }

    // bolle.dat with as many copies of one stored lot.
    QTemporaryDir dir;
    const LotArchiveFile file(dir.path(), true);
    TLotRecord lot;
    lot.LotProgramCode = QStringLiteral(" 3");
    lot.LotCode = QStringLiteral("L1");
    std::array<QString, 16> names;
    QString error;
    if (!file.WriteLotRecord(1, lot, names, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Read before the file is opened below: WriteOnly empties it, and the stored record would be
    // lost.
    const QByteArray record = file.RawRecord(1);
    QFile data(file.Path());
    if (!data.open(QIODevice::WriteOnly))
        return 1;
    for (int n = 0; n < kLots; ++n)
        data.write(record);
    // Closing flushes the buffered tail; the fill reads the file by its own route and could
    // otherwise find fewer records.
    data.close();
    qint64 fileMs = 0;
    for (int r = 0; r < kRuns; ++r) {
        TLotList lots;
        QElapsedTimer t;
        t.start();
        FillLotListFromFile(file, lots, list, count);
        fileMs += t.elapsed();
        if (lots.LotCount != kLots) {
            std::fprintf(stderr, "file: %d lots listed\n", lots.LotCount);
            return 1;
        }
    }
    std::printf("lots %d, mean of %d runs\n", kLots, kRuns);
    std::printf("mysql client (SELECT > /dev/null):         %5lld ms\n", clientMs / kRuns);
    // Both sums cover kRuns runs, so their ratio is that of the means: 900 ms against 300 ms
    // prints 3.00. The floor of 1 avoids dividing by zero.
    std::printf("lot list window from the table bolle:      %5lld ms  (%.2f x the client)\n", windowMs / kRuns,
                double(windowMs) / double(std::max<qint64>(1, clientMs)));
    // A maximum over the runs, so it is not divided by kRuns.
    std::printf("  longest GUI step while it fills:         %5lld ms\n", longestFilling);
    std::printf("  longest GUI step in the second after:    %5lld ms\n", longestAfter);
    std::printf("whole list in one call (end of lot, resume): %3lld ms\n", tableMs / kRuns);
    std::printf("table cursor's refresh (every column):     %5lld ms  (not part of the fill)\n", refreshMs / kRuns);
    std::printf("lot list from bolle.dat:                   %5lld ms\n", fileMs / kRuns);
    return 0;
}
