// The boxes that a file fault raises inside the main loop's tick, with nobody at the PC: the polls
// go on behind them, a lot that could not be stored is stored once the fault clears, and a fault met
// again at each retry is shown once. An end of lot that waits in its own question lets the ticks go
// on without a second end of lot starting.
#include "FileSizeLimit.h"
#include "LotRoadFixture.h"
#include "NobodyAtThePc.h"
#include "TMainTestAccess.h"

#include <QDir>
#include <QPushButton>

namespace {

const QString kNotStored = QStringLiteral("La bolla non è stata archiviata e i totali della centralina non sono "
                                          "stati azzerati.");
const QString kZeroQuestion = QStringLiteral("I totali verranno azzerati, vuoi continuare ?");

class TickBoxes : public LotRoadFixture {
protected:
    void Running()
    {
        PrepareFolder("[custom]\r\nxmoltiply=0\r\n");
        StoreLots(3);
        Start();
        TMainTestAccess::State(*main).Machine.PrintLotAtEnd = 0;
        Working(kProgram, {42, 7});
        ASSERT_EQ(main->Link().CurrentProgramNumber, kProgram);
        ASSERT_EQ(File(QStringLiteral("bolle.dat")).size(), 3 * kShort);
    }
    QByteArray Lots() const { return File(QStringLiteral("bolle.dat")); }
    // The new lot stored as the fourth record of bolle.dat, and the unit zeroed.
    bool LotStored() const { return Lots().size() == 4 * kShort && Count("v1") > 0; }

    // The unit ends its lot while the fault lasts, then the fault clears; nobody at the PC.
    void EndOfLotMeets(const std::function<void()>& begin, const std::function<void()>& end, const QString& told)
    {
        Running();
        const QByteArray before = Lots();
        NobodyAtThePc pc(*main, messages);
        begin();
        sim.ClearLog();
        sim.SetState(5);

        // The end of lot fails; the polls go on behind its box, and the end is retried, in vain.
        const int traceCountdown = main->Periodic().TraceCountdown;
        EXPECT_TRUE(pc.RunUntil([&] { return Count("v2") >= 2 && Polls() >= size_t(kAutoEndRetryPolls) + 3; }))
            << "polls " << Polls() << ", v2 " << Count("v2");
        EXPECT_EQ(Count("v1"), 0u);
        EXPECT_EQ(sim.Totals()[0], 42);
        // The traceability timing goes on with the polls.
        EXPECT_GE(traceCountdown - main->Periodic().TraceCountdown, kAutoEndRetryPolls);
        // One box, telling the fault and the lot not stored once each, whatever the retries.
        const QString shown = pc.Notice();
        EXPECT_EQ(shown.count(told), 1) << shown.toStdString();
        EXPECT_EQ(shown.count(kNotStored), 1) << shown.toStdString();

        // The fault clears; nobody has pressed OK: the pending lot is stored once, the unit zeroed.
        end();
        EXPECT_EQ(Lots(), before);
        EXPECT_TRUE(pc.RunUntil([&] { return LotStored(); }));
        const QByteArray after = Lots();
        ASSERT_EQ(after.size(), 4 * kShort);
        EXPECT_EQ(after.left(before.size()), before);
        EXPECT_EQ(after.mid(3 * kShort + 83, 16), QByteArray("      42       7"));
        EXPECT_EQ(Count("v1"), 1u);
        EXPECT_EQ(sim.Totals()[0], 0);
        EXPECT_EQ(pc.Notice(), shown);
        EXPECT_TRUE(pc.waitingBoxes.empty()) << pc.waitingBoxes.front().toStdString();
    }
    // A fresh console on an empty folder.
    void Restart()
    {
        forms.reset();
        main.reset();
        for (const QString& e : QDir(dir.Path()).entryList(QDir::Files | QDir::NoDotAndDotDot))
            QFile::remove(dir.File(e));
        main = std::make_unique<TMain>();
        forms = std::make_unique<AppForms>(*main);
    }
};

TEST_F(TickBoxes, AFileFaultInTheEndOfLotHoldsNoPollAndTheLotIsStoredOnceItClears)
{
    const QString lots = dir.File(QStringLiteral("bolle.dat"));
    const QString kept = dir.File(QStringLiteral("bolle.keep"));
    std::unique_ptr<FileSizeLimit> fullDisk;
    const struct {
        const char* fault;
        std::function<void()> begin;
        std::function<void()> end;
        QString told;  // the fault's own box
    } cases[] = {
        {"full disk", [&] { fullDisk = std::make_unique<FileSizeLimit>(rlim_t(3 * kShort + kShort / 2)); },
         [&] { fullDisk.reset(); }, QStringLiteral("Impossibile scrivere il file %1").arg(lots)},
        {"a folder named bolle.dat",
         [&] {
             ASSERT_TRUE(QFile::rename(lots, kept));
             ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("bolle.dat")));
         },
         [&] {
             ASSERT_TRUE(QDir(dir.Path()).rmdir(QStringLiteral("bolle.dat")));
             ASSERT_TRUE(QFile::rename(kept, lots));
         },
         QStringLiteral("Impossibile aprire il file %1").arg(lots)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        EndOfLotMeets(c.begin, c.end, c.told);
        Restart();
    }
}

TEST_F(TickBoxes, ARunStateThatCannotBeWrittenHoldsNoPoll)
{
    // A folder where qz7.tmp should be: the lot is stored all the same; the box says why the run
    // state was not written, once, though the end of lot writes it twice.
    Running();
    QFile::remove(dir.File(QStringLiteral("qz7.tmp")));
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("qz7.tmp")));
    NobodyAtThePc pc(*main, messages);
    sim.ClearLog();
    sim.SetState(5);
    EXPECT_TRUE(pc.RunUntil([&] { return LotStored() && Polls() >= 5; }));
    EXPECT_EQ(Count("v1"), 1u);
    const QString shown = pc.Notice();
    EXPECT_EQ(shown.count(dir.File(QStringLiteral("qz7.tmp"))), 1) << shown.toStdString();
    EXPECT_TRUE(pc.waitingBoxes.empty()) << pc.waitingBoxes.front().toStdString();
}

TEST_F(TickBoxes, TheOperatorsEndWaitingInItsQuestionStartsNoSecondEnd)
{
    // F9; while its zeroing question waits, the ticks go on and the unit reports the end of lot.
    Running();
    NobodyAtThePc pc(*main, messages);
    int questions = 0;
    size_t pollsAtQuestion = 0;
    QMessageBox* asking = nullptr;
    sim.ClearLog();
    QTimer::singleShot(0, main.get(), [&] { main->Item(QStringLiteral("Partita1"))->trigger(); });
    const auto answer = [&] {
        QMessageBox* box = NobodyAtThePc::WaitingBox();
        if (!box || box->text() != kZeroQuestion)
            return;
        if (box != asking) {
            asking = box;
            ++questions;
            pollsAtQuestion = Polls();
            sim.SetState(5);
        } else if (Polls() >= pollsAtQuestion + 3) {
            box->button(QMessageBox::Yes)->click();  // the operator comes back
        }
    };
    EXPECT_TRUE(pc.RunUntil([&] { return Count("V1") > 0 && Polls() >= pollsAtQuestion + 6; }, answer));
    EXPECT_EQ(questions, 1);
    // One lot stored, zeroed once, by the operator's command; the end state the unit reported is
    // that lot's.
    const QByteArray after = Lots();
    ASSERT_EQ(after.size(), 4 * kShort);
    EXPECT_EQ(after.mid(3 * kShort + 83, 16), QByteArray("      42       7"));
    EXPECT_EQ(Count("V1"), 1u);
    EXPECT_EQ(Count("v1"), 0u);
    EXPECT_EQ(Count("v2"), 0u);
    EXPECT_FALSE(main->EndOfLot().AutoEndOfLot);
    EXPECT_TRUE(pc.waitingBoxes.empty()) << pc.waitingBoxes.front().toStdString();
    // So the run state says so too: a restart in that end state stores nothing.
    EXPECT_EQ(File(QStringLiteral("qz7.tmp")).split('\n').value(21), QByteArray("archiviata\r"));
}

}  // namespace
