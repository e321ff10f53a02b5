// The road of a lot under faults, on the whole console with the simulated unit and real files:
// damaged replies, the operator's end of lot with both answers, a silent unit at each step of the
// end of lot, an abrupt stop between its steps followed by a restart, and the run state kept by a
// Fine before the unit has worked.
#include "FormControl.h"
#include "LotDataDialog.h"
#include "LotRoadFixture.h"
#include "TMainTestAccess.h"
#include "console/TFrame1.h"
#include "lots/TModDati.h"
#include "storage/LotFile.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <atomic>
#include <mutex>

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}
const char kTotalsNotRead[] =
    "Totali finali non letti: la bolla non è stata archiviata e i totali della centralina non sono stati azzerati.";
const char kZeroingNotConfirmed[] =
    "L'azzeramento dei totali non è stato confermato dalla centralina: controllare i totali e ripetere "
    "l'azzeramento (F8).";

class LotRoadFaults : public LotRoadFixture {
protected:
    void TearDown() override
    {
        sim.SetLineHandler({});
        LotRoadFixture::TearDown();
    }
    // A console never started, on the files as they are.
    void Fresh()
    {
        sim.SetLineHandler({});
        NewConsole();
        sim.SetSilent(false);
        sim.ClearLog();
        messages.Clear();
    }
    void Prepare() { PrepareFolder("[custom]\r\nxmoltiply=0\r\n"); }
    // Lots 1 to count in bolle.dat, lot n with the header "L<n>", "P<n>", "Produttore <n>", "nota <n>".
    void StoreLots(int count)
    {
        QFile::remove(dir.File(QStringLiteral("bolle.dat")));
        for (int n = 1; n <= count; ++n) {
            TLotRecord lot;
            lot.LotProgramCode = QStringLiteral(" 3");
            lot.LotDate = QStringLiteral("05-03-07");
            lot.LotTime = QStringLiteral("14:07");
            lot.LotDeclaredWeight = QString::number(80 + n);
            lot.LotCode = QStringLiteral("L%1").arg(n);
            lot.LotProducerCode = QStringLiteral("P%1").arg(n);
            lot.LotProducerName = QStringLiteral("Produttore %1").arg(n);
            lot.LotNote = QStringLiteral("nota %1").arg(n);
            for (int k = 1; k <= 15; ++k)
                lot.GradeTotals[size_t(k)] = 1000 * k + n;
            lot.LotBenchRejects = lot.LotSortingRejects = 0;
            TMainTestAccess::State(*main).Lot = lot;
            ASSERT_TRUE(WriteLotRecord(TMainTestAccess::State(*main), n));
        }
        TMainTestAccess::State(*main).Lot = TLotRecord{};
    }
    QByteArray Lots() const { return File(QStringLiteral("bolle.dat")); }
    QByteArray RunState() const { return File(QStringLiteral("qz7.tmp")); }
    QList<QByteArray> RunStateLines() const
    {
        QList<QByteArray> lines = RunState().split('\n');
        lines.removeLast();
        for (QByteArray& l : lines)
            l.chop(1);
        return lines;
    }
    static QByteArray Record(const QByteArray& file, int n) { return file.mid((n - 1) * kShort, kShort); }
    static long Total(const QByteArray& record, int k) { return record.mid(83 + 8 * (k - 1), 8).trimmed().toLong(); }
    std::vector<QString> Errors() const { return messages.Texts(MessageKind::Error); }
    // Polls in the end state until the pending end of lot is due again (it then runs).
    void RetryPolls(int count)
    {
        for (int i = 0; i < count; ++i)
            NextPoll();
    }
    void PressF9()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(main.get(), &press);
    }
    // One stored lot, the console started and the unit working program 3 with these totals.
    void RunningLot(const std::array<long, 15>& totals)
    {
        Prepare();
        StoreLots(1);
        Start();
        Working(kProgram, totals);
        ASSERT_EQ(main->Link().CurrentProgramNumber, kProgram);
    }
};

TEST_F(LotRoadFaults, DamagedFinalTotalsStoreNothingZeroNothingAndTheEndIsRetried)
{
    std::string good;
    for (int g = 1; g <= 15; ++g)
        good += g == 1 ? "00000042" : "00000000";
    const struct {
        const char* name;
        std::string reply;
    } cases[] = {
        {"a letter in grade 2", good.substr(0, 12) + "O" + good.substr(13)},
        {"blanks in grade 1", "      42" + good.substr(8)},
        {"one digit short", good.substr(0, 119)},
        {"fifteen totals and more", good + "00000007"},
        {"nothing but the CR", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        RunningLot({42});
        const QByteArray before = Lots();
        std::atomic<bool> damage{true};
        sim.SetLineHandler([&](const std::string& line) -> std::optional<std::string> {
            if (line == "v2" && damage)
                return c.reply;
            return std::nullopt;
        });
        EndOfLot();
        EXPECT_EQ(Lots(), before);
        EXPECT_EQ(Count("v1"), 0u);
        EXPECT_EQ(sim.Totals()[0], 42);
        EXPECT_TRUE(Told("Il comando V non ha ricevuto una risposta corretta"));
        EXPECT_TRUE(Told(kTotalsNotRead));
        EXPECT_EQ(main->Figures().RunGradeTotals[1], 42);  // the figures of the last good read
        ASSERT_TRUE(main->EndOfLot().AutoEndOfLot);

        // Retried at a bounded pace while the unit stays in its end state; a good reply ends it.
        damage = false;
        const size_t reads = Count("v2");
        RetryPolls(kAutoEndRetryPolls - 1);
        EXPECT_EQ(Count("v2"), reads);
        RetryPolls(1);
        EXPECT_EQ(Count("v1"), 1u);
        EXPECT_FALSE(main->EndOfLot().AutoEndOfLot);
        ASSERT_EQ(Lots().size(), 2 * kShort);
        EXPECT_EQ(Total(Record(Lots(), 2), 1), 42);
        EXPECT_EQ(sim.Totals()[0], 0);
        EXPECT_EQ(main->EndOfLot().AutoEndCounter, 1);  // one end of lot, however many tries
    }
}

TEST_F(LotRoadFaults, DamagedStatusReplyIsIgnoredAndLoggedOnce)
{
    const char* const lines[] = {"5O300000000000", "503 2300000000", "5030000000000x", "X0300000000000", "5030", ""};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Fresh();
        RunningLot({42});
        const QString logged = QStringLiteral("Stato centralina non valido, ignorato: ");
        const qsizetype loggedBefore = LogTexts().filter(logged).size();  // the log outlives each case
        sim.ClearLog();
        sim.SetStatusLine(line);
        for (int i = 0; i < 3; ++i)
            NextPoll();
        EXPECT_EQ(Panel(3), QStringLiteral("4 - Lavorazione"));
        EXPECT_TRUE(main->Link().ControlUnitOn);
        EXPECT_FALSE(main->EndOfLot().AutoEndOfLot);
        EXPECT_EQ(Count("v2"), 0u);
        EXPECT_EQ(main->Link().CurrentProgramNumber, kProgram);
        EXPECT_EQ(LogTexts().filter(logged).size(), loggedBefore + 1);
        // A good reply of the end state ends the lot as usual.
        UnitSim::Machine m;
        m.state = 5;
        m.program = kProgram;
        sim.SetMachine(m);
        NextPoll();
        EXPECT_EQ(Count("v1"), 1u);
        EXPECT_EQ(Lots().size(), 2 * kShort);
    }
}

TEST_F(LotRoadFaults, PendingEndIsNeverMergedSilentlyIntoTheNextLot)
{
    RunningLot({42});
    sim.SetLineHandler([this](const std::string& line) -> std::optional<std::string> {
        if (line == "v2")
            sim.LateReplyCR(-1);
        return std::nullopt;
    });
    EndOfLot();
    ASSERT_TRUE(main->EndOfLot().AutoEndOfLot);
    sim.SetLineHandler({});
    messages.Clear();
    // The unit starts working again before the lot could be stored: the operator is told.
    sim.SetState(4);
    NextPoll();
    EXPECT_FALSE(main->EndOfLot().AutoEndOfLot);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("La fine lavorazione non è stata completata")));
    EXPECT_EQ(Lots().size(), kShort);
    // The operator ends it with F9.
    sim.AddTotals({8});
    messages.AnswerNext(true);
    PressF9();
    ASSERT_EQ(Lots().size(), 2 * kShort);
    EXPECT_EQ(Total(Record(Lots(), 2), 1), 50);
    EXPECT_EQ(sim.Totals()[0], 0);
}

TEST_F(LotRoadFaults, OperatorEndsAPendingEndWithF9BeforeItsRetry)
{
    RunningLot({42});
    std::atomic<bool> damage{true};
    sim.SetLineHandler([&](const std::string& line) -> std::optional<std::string> {
        if (line == "v2" && damage)
            return std::string("0000004X");
        return std::nullopt;
    });
    EndOfLot();
    ASSERT_TRUE(main->EndOfLot().AutoEndOfLot);
    damage = false;
    sim.ClearLog();
    messages.Clear();
    PressF9();
    // Still the unit's end of lot: its commands, no question.
    EXPECT_EQ(sim.Lines(), (Lines{"v2", "v1", "v2"}));
    EXPECT_EQ(messages.Count(MessageKind::Confirmation), 0);
    EXPECT_FALSE(main->EndOfLot().AutoEndOfLot);
    ASSERT_EQ(Lots().size(), 2 * kShort);
    EXPECT_EQ(Total(Record(Lots(), 2), 1), 42);
    // The retry that was due does not come any more.
    RetryPolls(kAutoEndRetryPolls + 1);
    EXPECT_EQ(Count("v2"), 2u);
    EXPECT_EQ(Count("v1"), 1u);
    EXPECT_EQ(Lots().size(), 2 * kShort);
}

TEST_F(LotRoadFaults, OperatorsEndOfLotWithBothAnswersToTheZeroing)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        Fresh();
        RunningLot({42, 7});
        TypeLotData(*main, {{"Numero", QStringLiteral("L8")}});
        sim.ClearLog();
        messages.AnswerNext(yes);
        PressF9();
        EXPECT_EQ(sim.Lines(), yes ? (Lines{"V2", "V1", "V2"}) : (Lines{"V2"}));
        EXPECT_EQ(messages.Texts(MessageKind::Confirmation),
                  std::vector<QString>{QStringLiteral("I totali verranno azzerati, vuoi continuare ?")});
        EXPECT_TRUE(Errors().empty());
        const QByteArray r = Record(Lots(), 2);
        EXPECT_EQ(Total(r, 1), 42);
        EXPECT_EQ(Total(r, 2), 7);
        EXPECT_EQ(r.mid(23, 6), QByteArray("L8    "));
        EXPECT_EQ(sim.Totals()[0], yes ? 0 : 42);
        EXPECT_EQ(S(Control<QLineEdit>(*forms->ModDati, "Numero")->text()), "");
        // The run state names no lot, owes no zeroing and holds what the unit still counts.
        const QList<QByteArray> run = RunStateLines();
        ASSERT_EQ(run.size(), 21);
        EXPECT_EQ(run[0], QByteArray("   0"));
        EXPECT_EQ(run[1], QByteArray("   3"));
        EXPECT_EQ(run[4], QByteArray(""));
        EXPECT_EQ(run[9].trimmed(), yes ? QByteArray("0") : QByteArray("42"));
        EXPECT_FALSE(main->EndOfLot().AutoEndOfLot);
    }
}

TEST_F(LotRoadFaults, SilentUnitAtEachStepOfTheEndOfLot)
{
    const struct {
        const char* name;
        std::string before;  // the unit falls silent after this line
        bool stored;
        long unitKeeps;
        const char* told;
    } cases[] = {
        {"at the final totals", "A", false, 42, kTotalsNotRead},
        {"at the zeroing", "v2", true, 42, kZeroingNotConfirmed},
        {"at the read after the zeroing", "v1", true, 0, kZeroingNotConfirmed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        RunningLot({42});
        std::atomic<bool> armed{true};
        sim.SetLineHandler([&](const std::string& line) -> std::optional<std::string> {
            if (line == c.before && sim.StatusLine()[0] == '5' && armed.exchange(false))
                sim.SetSilent(true);
            return std::nullopt;
        });
        EndOfLot();
        EXPECT_EQ(Lots().size(), (c.stored ? 2 : 1) * kShort);
        EXPECT_EQ(sim.Totals()[0], c.unitKeeps);
        EXPECT_TRUE(Told(c.told));
        if (c.stored) {
            EXPECT_EQ(Total(Record(Lots(), 2), 1), 42);
            // Told, and not owed at the next start: the operator zeroes by hand. The unit still
            // shows the end of the stored lot: a restart in it does not store it again.
            EXPECT_EQ(RunStateLines().size(), 22);
            EXPECT_EQ(RunStateLines().value(21), QByteArray("archiviata"));
            EXPECT_EQ(RunStateLines()[0], QByteArray("   0"));
            EXPECT_FALSE(main->EndOfLot().AutoEndOfLot);
        } else {
            EXPECT_TRUE(main->EndOfLot().AutoEndOfLot);
            // The unit answers again in its end state: the pending end completes at its retry.
            sim.SetSilent(false);
            RetryPolls(kAutoEndRetryPolls + 1);
            EXPECT_EQ(Lots().size(), 2 * kShort);
            EXPECT_EQ(sim.Totals()[0], 0);
            EXPECT_FALSE(main->EndOfLot().AutoEndOfLot);
        }
    }
}

TEST_F(LotRoadFaults, AbruptStopBetweenTheStepsThenRestartStoresTheLotOnce)
{
    // The files and the unit's totals as an abrupt stop of the console leaves them just before the
    // unit receives a line: a stop between two steps of the end of lot.
    struct Snapshot {
        QByteArray lots;
        QByteArray runState;
        bool hadRunState = false;
        std::array<long, 15> totals{};
    };
    const struct {
        const char* name;
        int resumed;       // the lot of the run state, 0 for a new lot
        std::string line;  // stopped before the unit gets this line ...
        int occurrence;    // ... this time during the end of lot
        const char* owed;  // the zeroing the run state owes then
    } cases[] = {
        {"before the final totals", 0, "v2", 1, nullptr},
        {"after the store, before the zeroing", 0, "v1", 1, "v1"},
        {"after the zeroing, before its read", 0, "v2", 2, "v1"},
        {"resumed lot, before the zeroing", 2, "v1", 1, "v1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Prepare();
        StoreLots(3);
        QFile::remove(dir.File(QStringLiteral("qz7.tmp")));
        if (c.resumed > 0)
            LeaveRunState(c.resumed);
        Start();
        Working(kProgram, {42, 5});
        std::mutex m;
        Snapshot snap;
        bool taken = false;
        int seen = 0;
        sim.SetLineHandler([&](const std::string& line) -> std::optional<std::string> {
            if (line == c.line && sim.StatusLine()[0] == '5' && ++seen == c.occurrence) {
                std::lock_guard lock(m);
                snap.lots = Lots();
                snap.hadRunState = dir.Exists(QStringLiteral("qz7.tmp"));
                snap.runState = RunState();
                snap.totals = sim.Totals();
                taken = true;
            }
            return std::nullopt;
        });
        EndOfLot();
        sim.SetLineHandler({});
        {
            std::lock_guard lock(m);
            ASSERT_TRUE(taken);
        }
        const QByteArray finished = Lots();

        // The stop: the program is gone, the files and the unit stay as they were.
        Fresh();
        ASSERT_TRUE(dir.Write(QStringLiteral("bolle.dat"), snap.lots));
        if (snap.hadRunState) {
            ASSERT_TRUE(dir.Write(QStringLiteral("qz7.tmp"), snap.runState));
            const QList<QByteArray> lines = RunStateLines();
            EXPECT_EQ(lines[0], QByteArray("   0")) << "no pending lot once it is stored";
            EXPECT_EQ(lines.size() == 22 ? lines[21] : QByteArray(), QByteArray(c.owed ? c.owed : ""));
        } else {
            EXPECT_EQ(c.owed, nullptr);
            QFile::remove(dir.File(QStringLiteral("qz7.tmp")));
        }
        sim.SetTotals(snap.totals);
        UnitSim::Machine machine;
        machine.state = 5;
        machine.program = kProgram;
        sim.SetMachine(machine);
        Start();
        NextPoll();
        NextPoll();
        EXPECT_FALSE(main->EndOfLot().ResumeLotPending);

        // Exactly one copy of the lot, where the uninterrupted end put it, and the unit zeroed.
        EXPECT_EQ(Lots().size(), finished.size());
        const int at = c.resumed > 0 ? c.resumed : 4;
        EXPECT_EQ(Total(Record(Lots(), at), 1), 42);
        EXPECT_EQ(Total(Record(Lots(), at), 2), 5);
        for (int n = 1; n <= 3; ++n) {
            if (n != at) {
                EXPECT_EQ(Record(Lots(), n), Record(finished, n));
            }
        }
        EXPECT_EQ(sim.Totals()[0], 0);
        if (c.owed) {
            // The zeroing owed is done; the end state the unit still shows is the stored lot's.
            EXPECT_EQ(RunStateLines().size(), 22);
            EXPECT_EQ(RunStateLines().value(21), QByteArray("archiviata"));
        }
        EXPECT_FALSE(main->EndOfLot().AutoEndOfLot);
        EXPECT_TRUE(Errors().empty());
    }
}

TEST_F(LotRoadFaults, FineBeforeTheUnitHasWorkedKeepsTheRunState)
{
    const struct {
        const char* name;
        int lot;
        bool unitOn;
    } cases[] = {
        {"no lot, unit silent", 0, false},
        {"no lot, unit in stand-by", 0, true},
        {"resumed lot, unit in stand-by", 2, true},
        {"resumed lot, unit silent", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Prepare();
        StoreLots(3);
        TMainTestAccess::State(*main).Lot.LotCode = QStringLiteral("L9");
        TMainTestAccess::State(*main).Lot.LotProducerCode = QStringLiteral("P9");
        TMainTestAccess::State(*main).Lot.LotProducerName = QStringLiteral("Bianchi");
        TMainTestAccess::State(*main).Lot.LotNote = QStringLiteral("tardive");
        TMainTestAccess::State(*main).Lot.LotDeclaredWeight = QStringLiteral("120");
        for (int k = 1; k <= 12; ++k)
            TMainTestAccess::State(*main).Lot.GradeTotals[size_t(k)] = 100 * k;
        TMainTestAccess::State(*main).Lot.LotBenchRejects = TMainTestAccess::State(*main).Lot.LotSortingRejects = 3;
        TMainTestAccess::State(*main).Run.RunLotNumber = c.lot;
        TMainTestAccess::State(*main).Run.RunProgramNumber = kProgram;
        ASSERT_TRUE(SaveRunState(TMainTestAccess::State(*main)));
        TMainTestAccess::State(*main) = TSharedState{};
        const QByteArray runState = RunState();
        const QByteArray lots = Lots();
        UnitSim::Machine m;
        m.state = 1;
        sim.SetMachine(m);
        sim.SetSilent(!c.unitOn);
        Start();
        NextPoll();
        ASSERT_EQ(main->Link().ControlUnitOn, c.unitOn);
        main->Item(QStringLiteral("Fine"))->trigger();
        EXPECT_EQ(RunState(), runState);
        EXPECT_EQ(Lots(), lots);
        // A restart finds the same run state again.
        Fresh();
        Start();
        EXPECT_EQ(main->EndOfLot().ResumeLotPending, c.lot > 0);
        EXPECT_EQ(TMainTestAccess::State(*main).Run.RunProgramNumber, kProgram);
        EXPECT_EQ(S(TMainTestAccess::State(*main).Lot.LotCode), "L9");
    }
}

TEST_F(LotRoadFaults, StoredLotKeepsItsHeaderWhenTheFormHoldsNone)
{
    const struct {
        const char* name;
        int lot;
        const char* header;  // positions 24 to 83 of the stored record
    } cases[] = {
        // The unit kept working the resumed lot across the restart: its header is the stored one.
        {"resumed lot", 2, "L2    P2  Produttore 2        nota 2                        "},
        // A new lot takes the header the run state was left with.
        {"new lot", 0, "L9    P9  Bianchi             tardive                       "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Prepare();
        StoreLots(3);
        TMainTestAccess::State(*main).Lot.LotCode = QStringLiteral("L9");
        TMainTestAccess::State(*main).Lot.LotProducerCode = QStringLiteral("P9");
        TMainTestAccess::State(*main).Lot.LotProducerName = QStringLiteral("Bianchi");
        TMainTestAccess::State(*main).Lot.LotNote = QStringLiteral("tardive");
        TMainTestAccess::State(*main).Run.RunLotNumber = c.lot;
        TMainTestAccess::State(*main).Run.RunProgramNumber = kProgram;
        if (c.lot > 0)
            TMainTestAccess::State(*main).Lot = TLotRecord{};  // the lot of the run state left without a header
        ASSERT_TRUE(SaveRunState(TMainTestAccess::State(*main)));
        TMainTestAccess::State(*main) = TSharedState{};
        Start();
        Working(kProgram, {42});
        ASSERT_EQ(S(Control<QLineEdit>(*forms->ModDati, "Numero")->text()), "");
        EndOfLot();
        const int at = c.lot > 0 ? c.lot : 4;
        const QByteArray r = Record(Lots(), at);
        EXPECT_EQ(Total(r, 1), 42);
        EXPECT_EQ(r.mid(23, 60), QByteArray(c.header));
    }
}

TEST_F(LotRoadFaults, LotIsStoredToTheGramInEveryDisplayMode)
{
    const struct {
        const char* name;
        int inGrams;
        std::array<long, 15> totals;
    } cases[] = {
        {"grams below 1,000,000", 1, {333, 42, 999999 - 375}},
        {"grams shown as kilograms above 1,000,000", 1, {1000333, 42, 7}},
        {"kilogram display", 0, {333, 42, 1250, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Prepare();
        StoreLots(1);
        Start();
        TMainTestAccess::State(*main).Machine.TotalsInGrams = c.inGrams;
        Working(kProgram, c.totals);
        EndOfLot();
        const QByteArray r = Record(Lots(), 2);
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(Total(r, k), c.totals[size_t(k - 1)]) << "grade " << k;
    }
}

}  // namespace
