// The MariaDB server stopped before, during and after an end of lot, with the lots in the table
// bolle: no lot is lost, the unit's counters are zeroed only once its lot is stored, and the console
// carries on when the server is back; killed, with nobody at the PC, its boxes hold no poll. The
// server is a throwaway one of this test's own, in its own folder, so that stopping it disturbs no
// other test.
#include "ArchiveDb.h"
#include "FormControl.h"
#include "LotRoadFixture.h"
#include "NobodyAtThePc.h"
#include "TMainTestAccess.h"
#include "TestDb.h"
#include "lots/LotListFill.h"
#include "lots/TListaBolle.h"
#include "lots/TModDati.h"
#include "lots/TNewBolla.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "storage/ArchiveTables.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/types.h>
#include <thread>

namespace {

class FaultDatabase : public LotRoadFixture {
protected:
    static void SetUpTestSuite()
    {
        serverDir_ = new TempDir;
        // Temporary files of its own: servers installed at the same time in one /tmp collide.
        QDir(serverDir_->Path()).mkdir(QStringLiteral("tmp"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), serverDir_->File(QStringLiteral("tmp")));
        QProcess script;
        script.setProcessEnvironment(env);
        script.start(QStringLiteral("bash"),
                     {QStringLiteral(ORVANE_MARIADB_SCRIPT), QStringLiteral("start"), serverDir_->Path()});
        if (!script.waitForFinished(180000) || script.exitCode() != 0)
            startError_ = QString::fromLocal8Bit(script.readAllStandardError());
    }
    static void TearDownTestSuite()
    {
        QProcess script;
        script.start(QStringLiteral("bash"),
                     {QStringLiteral(ORVANE_MARIADB_SCRIPT), QStringLiteral("stop"), serverDir_->Path()});
        script.waitForFinished(60000);
        delete serverDir_;
        serverDir_ = nullptr;
    }
    void SetUp() override
    {
        LotRoadFixture::SetUp();
        // Skipped only where MariaDB is not installed; a server that does not start is a failure.
        if (startError_.contains(QStringLiteral(" not found (apt-get")))
            GTEST_SKIP() << startError_.toStdString();
        ASSERT_TRUE(startError_.isEmpty()) << "the throwaway MariaDB did not start: " << startError_.toStdString();
        for (const char* name :
             {"ORVANE_MYSQL_SOCKET", "ORVANE_TEST_MYSQL_USER", "ORVANE_TEST_MYSQL_PASSWORD", "ORVANE_TEST_MYSQL_DIR"})
            saved_.append(qgetenv(name));
        qputenv("ORVANE_MYSQL_SOCKET", QFile::encodeName(serverDir_->File(QStringLiteral("sock"))));
        qputenv("ORVANE_TEST_MYSQL_USER", serverDir_->Read(QStringLiteral("user")).trimmed());
        qputenv("ORVANE_TEST_MYSQL_PASSWORD", serverDir_->Read(QStringLiteral("password")).trimmed());
        qputenv("ORVANE_TEST_MYSQL_DIR", QFile::encodeName(serverDir_->Path()));
        ASSERT_TRUE(ServerUp()) << "the server answers";
        PrepareFolder(MySqlLotsIni());
        ASSERT_NO_FATAL_FAILURE(FreshArchiveTables());
        ASSERT_EQ(TestDb::Exec(QStringLiteral("INSERT INTO bolle (num_bolla, codice_bolla, data_bolla, cod_program, "
                                              "cod_prod, totcal1, totcal2, totpartita) VALUES "
                                              "(1, 'A', '2007-03-05 10:00:00', '03', 'P1', 1, 1, 0)")),
                  QString());
    }
    void TearDown() override
    {
        sim.SetLineHandler({});
        if (!startError_.isEmpty()) {
            LotRoadFixture::TearDown();
            return;
        }
        Continue();
        if (!ServerUp())
            StartServer();
        LotRoadFixture::TearDown();
        const char* names[] = {"ORVANE_MYSQL_SOCKET", "ORVANE_TEST_MYSQL_USER", "ORVANE_TEST_MYSQL_PASSWORD",
                               "ORVANE_TEST_MYSQL_DIR"};
        for (int i = 0; i < saved_.size(); ++i)
            saved_[i].isEmpty() ? qunsetenv(names[i]) : qputenv(names[i], saved_[i]);
    }

    static bool ServerUp() { return TestDb::Connection()->Connect(); }

    // How the server fails: it stops answering (SIGSTOP: its sockets stay open, nothing comes back),
    // or it dies at once (SIGKILL).
    enum class Fault { Hung, Killed };
    // The fault on the server; a hung server is given SIGCONT again by Continue, or by a watchdog a
    // minute later, so that a console that waits for it without end is caught by the assertions
    // after its wait instead of hanging the test.
    void Break(Fault fault)
    {
        const pid_t pid = ServerPid();
        if (fault == Fault::Killed) {
            ASSERT_EQ(::kill(pid, SIGKILL), 0);
            for (int i = 0; i < 600 && ::kill(pid, 0) == 0; ++i)
                QThread::msleep(50);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(watchMutex_);
            ASSERT_EQ(::kill(pid, SIGSTOP), 0);
            hung_ = true;
        }
        watchdog_ = std::thread([this, pid] {
            std::unique_lock<std::mutex> lock(watchMutex_);
            if (!watchWake_.wait_for(lock, std::chrono::seconds(60), [this] { return !hung_; }))
                ::kill(pid, SIGCONT);
        });
    }
    // The server back: a hung one continued, a killed one started again on its data.
    void Mend(Fault fault)
    {
        if (fault == Fault::Hung)
            Continue();
        else
            ASSERT_TRUE(StartServer());
        ASSERT_TRUE(ServerUp());
    }
    void Continue()
    {
        {
            std::lock_guard<std::mutex> lock(watchMutex_);
            if (hung_)
                ::kill(ServerPid(), SIGCONT);
            hung_ = false;
        }
        watchWake_.notify_all();
        if (watchdog_.joinable())
            watchdog_.join();
    }
    // The lots 2 to count + 1 in the table, on a session of the test's own (before start-up).
    static void InsertLots(int count)
    {
        auto c = TestDb::Connection();
        ASSERT_TRUE(c->Connect());
        QSqlQuery q(c->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO bolle (num_bolla, codice_bolla, data_bolla, cod_program, "
                                          "cod_prod, totpartita) SELECT seq + 1, 'X', '2007-03-05 10:00:00', '03', "
                                          "'P1', 0 FROM seq_2_to_%1")
                               .arg(count + 1)))
            << q.lastError().text().toStdString();
    }
    // Polls while the server is broken: every one goes out, and the unit keeps its lot.
    void PollsGoOn(int count)
    {
        const size_t before = Polls();
        for (int i = 0; i < count; ++i)
            NextPoll();
        EXPECT_EQ(Polls(), before + size_t(count));
        EXPECT_EQ(Count("v1"), 0u);
    }
    // The end of lot with the server broken once the unit has been asked for the final totals:
    // nothing stored, nothing zeroed, the polls go on and the end is tried again; with the server
    // back the lot is stored once, under the first free number, and the unit zeroed.
    void EndOfLotWith(Fault fault)
    {
        Running({42, 7});
        bool broken = false;
        sim.SetLineHandler([&](const std::string& line) -> std::optional<std::string> {
            if (line == "v2" && !broken) {
                broken = true;
                Break(fault);
            }
            return std::nullopt;
        });
        EndOfLot();
        sim.SetLineHandler({});
        ASSERT_TRUE(broken);
        EXPECT_EQ(Count("v1"), 0u);
        EXPECT_EQ(sim.Totals()[0], 42);
        EXPECT_FALSE(messages.Texts(MessageKind::Error).empty());

        // The pending end is tried again while the server is still down, and fails again.
        sim.ClearLog();
        PollsUntil([&] { return Count("v2") > 0; }, 15);
        EXPECT_GT(Count("v2"), 0u);
        PollsGoOn(3);
        EXPECT_EQ(sim.Totals()[0], 42);

        ASSERT_NO_FATAL_FAILURE(Mend(fault));
        sim.ClearLog();
        // A console that found the server hung tries a new session again after a short pause.
        for (int i = 0; i < 3000 && Count("v1") == 0; ++i) {
            NextPoll();
            QThread::msleep(5);
        }
        ASSERT_NO_FATAL_FAILURE(ExpectStoredOnce());
    }
    // The lot list opened with the server broken before it opens, or once its first slice is in:
    // the list tells the error, the polls go on while it is open, and once the server is back the
    // list shows every lot.
    void LotListWith(Fault fault, bool duringTheFill)
    {
        constexpr int kMore = 6000;  // more rows than the first slice
        ASSERT_NO_FATAL_FAILURE(InsertLots(kMore));
        Running({42, 7});
        if (!duringTheFill) {
            ASSERT_NO_FATAL_FAILURE(Break(fault));
        }
        TListaBolle& list = *forms->ListaBolle;
        int shown = 0;
        size_t pollsWhileOpen = 0;
        SetModalHandler([&](QDialog& form) {
            if (&form != &list)
                return int(QDialog::Rejected);
            ++shown;
            if (duringTheFill) {
                EXPECT_GT(Control<ListBox>(list, "ListaBox")->count(), 0);
                Break(fault);
            }
            // The window's turns: the rest of the list is read, and the main loop ticks.
            const size_t before = Polls();
            for (int i = 0; i < 5; ++i) {
                QCoreApplication::processEvents();
                NextPoll();
            }
            pollsWhileOpen = Polls() - before;
            return int(QDialog::Rejected);
        });
        main->Item(QStringLiteral("Modifica2"))->trigger();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(pollsWhileOpen, 5u);
        EXPECT_FALSE(messages.Texts(MessageKind::Error).empty());
        EXPECT_LT(TMainTestAccess::State(*main).Lots.LotCount, kMore + 1);
        EXPECT_EQ(Count("v1"), 0u);

        ASSERT_NO_FATAL_FAILURE(Mend(fault));
        messages.Clear();
        int listed = 0;
        SetModalHandler([&](QDialog& form) {
            if (&form == &list) {
                LotListFill::Of(*Control<ListBox>(list, "ListaBox")).Finish();
                listed = Control<ListBox>(list, "ListaBox")->count();
            }
            return int(QDialog::Rejected);
        });
        // A console that found the server hung tries a new session again after a short pause.
        for (int i = 0; i < 600 && listed != kMore + 1; ++i) {
            if (i > 0)
                QThread::msleep(10);
            main->Item(QStringLiteral("Modifica2"))->trigger();
        }
        EXPECT_EQ(listed, kMore + 1);
        SetModalHandler({});
    }

    bool hung_ = false;
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    std::thread watchdog_;
    static pid_t ServerPid() { return pid_t(serverDir_->Read(QStringLiteral("pid")).trimmed().toLong()); }
    // The server shut down as an administrator stops it (or killed, with SIGKILL); its data stays.
    static bool StopServer(int signal = SIGTERM)
    {
        const pid_t pid = ServerPid();
        if (pid <= 0 || ::kill(pid, signal) != 0)
            return false;
        for (int i = 0; i < 600 && ::kill(pid, 0) == 0; ++i)
            QThread::msleep(50);
        return ::kill(pid, 0) != 0;
    }
    // The same server started again on its data, its socket and its port.
    static bool StartServer()
    {
        const QString server = QStandardPaths::findExecutable(
            QStringLiteral("mariadbd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        const QString d = serverDir_->Path();
        qint64 pid = 0;
        QProcess process;
        process.setProgram(server);
        process.setWorkingDirectory(d);
        process.setStandardOutputFile(d + QStringLiteral("/server.log"), QIODevice::Append);
        process.setStandardErrorFile(d + QStringLiteral("/server.log"), QIODevice::Append);
        process.setArguments(
            {QStringLiteral("--no-defaults"), QStringLiteral("--user=root"),
             QStringLiteral("--datadir=") + d + QStringLiteral("/data"),
             QStringLiteral("--socket=") + d + QStringLiteral("/sock"),
             QStringLiteral("--port=") + QString::fromLatin1(serverDir_->Read(QStringLiteral("port")).trimmed()),
             QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--skip-name-resolve"),
             QStringLiteral("--tmpdir=") + d + QStringLiteral("/tmp")});
        if (server.isEmpty() || !process.startDetached(&pid))
            return false;
        serverDir_->Write(QStringLiteral("pid"), QByteArray::number(pid) + "\n");
        for (int i = 0; i < 600; ++i) {
            if (ServerUp())
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // The rows of bolle, read on the console's own session, which holds the table's lock; or on a
    // session of the test's own while the console holds none.
    int Rows(bool own = false)
    {
        auto c = TestDb::Connection();
        if (own && !c->Connect())
            return -1;
        QSqlQuery q(own ? c->Database() : main->Archives().DatabaseBolle->Database());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM bolle")) || !q.next()) {
            ADD_FAILURE() << q.lastError().text().toStdString();
            return -1;
        }
        return q.value(0).toInt();
    }
    // The pending end has stored the lot of 42 and 7 once, as lot 2 beside lot 1, and zeroed the unit.
    void ExpectStoredOnce()
    {
        EXPECT_EQ(Count("v1"), 1u);
        EXPECT_EQ(sim.Totals()[0], 0);
        EXPECT_EQ(Rows(), 2);
        QSqlQuery q(main->Archives().DatabaseBolle->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT totcal1, totcal2 FROM bolle WHERE num_bolla = 2")) && q.next());
        EXPECT_EQ(q.value(0).toLongLong(), 42);
        EXPECT_EQ(q.value(1).toLongLong(), 7);
    }
    // Polls in the end state until the postponed end has run again (at most the given number).
    void PollsUntil(const std::function<bool()>& done, int most)
    {
        for (int i = 0; i < most && !done(); ++i)
            NextPoll();
    }
    void Running(const std::array<long, 15>& totals)
    {
        Start();
        ASSERT_TRUE(main->Archives().Tablebolle && main->Archives().Tablebolle->Active());
        Working(kProgram, totals);
        ASSERT_EQ(main->Link().CurrentProgramNumber, kProgram);
        messages.Clear();
    }

    // The server stopped before the end of lot, or while the unit is asked for its final totals;
    // then started again.
    void Run(bool during)
    {
        Running({42, 7});
        std::atomic<bool> stopped{false};
        if (!during) {
            ASSERT_TRUE(StopServer());
        } else {
            sim.SetLineHandler([&](const std::string& line) -> std::optional<std::string> {
                if (line == "v2" && !stopped.exchange(true))
                    StopServer();
                return std::nullopt;
            });
        }
        EndOfLot();
        sim.SetLineHandler({});
        EXPECT_FALSE(ServerUp());
        EXPECT_EQ(Count("v1"), 0u);
        EXPECT_EQ(sim.Totals()[0], 42);
        EXPECT_EQ(sim.Totals()[1], 7);
        EXPECT_FALSE(messages.Texts(MessageKind::Error).empty());

        // Still down: the pending end fails again and still zeroes nothing.
        sim.ClearLog();
        PollsUntil([&] { return Count("v2") > 0; }, 15);
        EXPECT_EQ(Count("v1"), 0u);
        EXPECT_EQ(sim.Totals()[0], 42);

        // The server back: the pending end stores the lot once, under the first free number, and
        // zeroes the unit.
        ASSERT_TRUE(StartServer());
        sim.ClearLog();
        PollsUntil([&] { return Count("v1") > 0; }, 40);
        ASSERT_NO_FATAL_FAILURE(ExpectStoredOnce());
    }

    static inline TempDir* serverDir_ = nullptr;
    static inline QString startError_;
    QList<QByteArray> saved_;
};

TEST_F(FaultDatabase, ServerStoppedBeforeTheEndOfLotLosesNoLotAndTheConsoleCarriesOn)
{
    Run(false);
}

TEST_F(FaultDatabase, ServerStoppedDuringTheEndOfLotLosesNoLotAndTheConsoleCarriesOn)
{
    Run(true);
}

TEST_F(FaultDatabase, ServerStoppedAfterTheEndOfLotKeepsTheLotAndTheNextOneIsStoredWhenItIsBack)
{
    Running({42, 7});
    EndOfLot();
    ASSERT_EQ(sim.Totals()[0], 0);
    ASSERT_EQ(Rows(), 2);
    ASSERT_TRUE(StopServer());
    ASSERT_TRUE(StartServer());
    EXPECT_EQ(Rows(true), 2);

    // The next lot, with the server back.
    messages.Clear();
    sim.SetState(4);
    NextPoll();
    sim.AddTotals({5, 3});
    NextPoll();
    EndOfLot();
    PollsUntil([&] { return Count("v1") > 0; }, 40);
    EXPECT_EQ(sim.Totals()[0], 0);
    EXPECT_EQ(Rows(), 3);
}

TEST_F(FaultDatabase, ServerKilledDuringTheLotHoldsNoPollAtItsEndAndTheLotIsStoredWhenItIsBack)
{
    // Nobody at the PC: the archive's boxes stay up unanswered while the polls go on.
    Running({42, 7});
    NobodyAtThePc pc(*main, messages);
    ASSERT_TRUE(StopServer(SIGKILL));
    sim.ClearLog();
    sim.SetState(5);
    EXPECT_TRUE(pc.RunUntil([&] { return Count("v2") >= 2 && Polls() >= size_t(kAutoEndRetryPolls) + 3; }))
        << "polls " << Polls() << ", v2 " << Count("v2");
    EXPECT_EQ(Count("v1"), 0u);
    EXPECT_EQ(sim.Totals()[0], 42);
    // One box; each fault in it once, however many retries met it.
    const QString shown = pc.Notice();
    const QStringList told = shown.split(QStringLiteral("\n\n"));
    EXPECT_EQ(QSet<QString>(told.begin(), told.end()).size(), told.size()) << shown.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("La bolla non è stata archiviata e i totali della centralina non "
                                             "sono stati azzerati.")))
        << shown.toStdString();

    // The server back; nobody has pressed OK: the pending lot is stored once, the unit zeroed.
    ASSERT_TRUE(StartServer());
    EXPECT_TRUE(pc.RunUntil([&] { return Count("v1") > 0; }));
    ASSERT_NO_FATAL_FAILURE(ExpectStoredOnce());
    EXPECT_TRUE(pc.Notice().startsWith(shown)) << "the box is still up";
    EXPECT_TRUE(pc.waitingBoxes.empty()) << pc.waitingBoxes.front().toStdString();
}

TEST_F(FaultDatabase, ALotLoadedWhileTheServerIsDownIsToldAsAnErrorNotAsAMissingLot)
{
    Running({42, 7});
    ASSERT_TRUE(StopServer());
    TMainTestAccess::LoadLot(*main, 1);
    EXPECT_FALSE(messages.Texts(MessageKind::Error).empty());
    const auto information = messages.Texts(MessageKind::Information);
    EXPECT_EQ(std::count(information.begin(), information.end(), QStringLiteral("bolla not located1")), 0);

    ASSERT_TRUE(StartServer());
    messages.Clear();
    TMainTestAccess::LoadLot(*main, 1);
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
    EXPECT_EQ(Control<QLineEdit>(*forms->NewBolla, "Numero")->text(), QStringLiteral("A"));
    TMainTestAccess::LoadLot(*main, 5);
    EXPECT_EQ(messages.Texts(MessageKind::Information), std::vector<QString>{QStringLiteral("bolla not located5")});
}

TEST_F(FaultDatabase, ServerHungDuringTheEndOfLotCostsBoundedTimeAndTheLotIsStoredOnceItAnswers)
{
    EndOfLotWith(Fault::Hung);
}

TEST_F(FaultDatabase, ServerKilledDuringTheEndOfLotLosesNoLotAndTheConsoleCarriesOn)
{
    EndOfLotWith(Fault::Killed);
}

TEST_F(FaultDatabase, ServerHungBeforeTheLotListTellsItAndThePollsGoOn)
{
    LotListWith(Fault::Hung, false);
}

TEST_F(FaultDatabase, ServerHungWhileTheLotListFillsTellsItAndThePollsGoOn)
{
    LotListWith(Fault::Hung, true);
}

TEST_F(FaultDatabase, ServerKilledWhileTheLotListFillsTellsItAndThePollsGoOn)
{
    LotListWith(Fault::Killed, true);
}

}  // namespace
