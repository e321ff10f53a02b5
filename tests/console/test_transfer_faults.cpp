// Faults of the program transfer and the start of a lot, through the simulated unit: a line that
// fails, a lot whose program cannot be loaded or built, run-state totals the unit cannot take.
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "SimClock.h"
#include "SortingProgram.h"
#include "TMainTestAccess.h"
#include "platform/ListBox.h"
#include "programs/TListaProgrammi.h"
#include "storage/ProgramsFile.h"
#include "storage/TextHelpers.h"

#include <QTest>
#include <functional>

namespace {

using Lines = std::vector<std::string>;

class TransferFaults : public ConsoleFixture {
protected:
    // Program n with the bounds base, base + 10, ... and 999 on top; grade g to exit g.
    void Store(int n, int base)
    {
        TProgramRecord p;
        FillSortingProgram(p, QStringLiteral("P%1").arg(n), base);
        const TProgramRecord kept = TMainTestAccess::State(*main).Program;
        TMainTestAccess::State(*main).Program = p;
        QString error;
        ASSERT_TRUE(SaveProgramToFile(TMainTestAccess::State(*main), n, &error)) << error.toStdString();
        TMainTestAccess::State(*main).Program = kept;
    }
    // qz7.tmp of a console left with lot 0 of the program running, with these grade totals.
    void RunState(int program, const QStringList& totals)
    {
        QByteArray file = "   0\r\n" + PadLeft(QString::number(program), 4).toLatin1() + "\r\n";
        for (const char* text : {"P01", "ROSSI", "L1", "NOTA", "100", "0", "0"})
            file += QByteArray(text) + "\r\n";
        for (int k = 0; k < 12; ++k)
            file += totals.value(k, QStringLiteral("0")).toLatin1() + "\r\n";
        ASSERT_TRUE(dir.Write(QStringLiteral("qz7.tmp"), file));
    }
    void StartIn(int state, int program = 0)
    {
        UnitSim::Machine m;
        m.state = state;
        m.program = program;
        sim.SetMachine(m);
        Start();
        NextPoll();
        sim.ClearLog();
        messages.Clear();
    }
    Lines Starting(char letter) const
    {
        Lines out;
        for (const std::string& l : sim.Lines())
            if (!l.empty() && l[0] == letter)
                out.push_back(l);
        return out;
    }
    std::vector<QString> Errors() const { return messages.Texts(MessageKind::Error); }

    // Every wait for a character the simulator withholds ends at once; the others run in real time.
    SimClock clock{sim};
};

TEST_F(TransferFaults, FailedLinesAreReportedOnceAndTheTransferGoesOnToThePreloads)
{
    Store(7, 80);
    RunState(7, {QStringLiteral("1000"), QStringLiteral("2000")});
    StartIn(2);
    TMainTestAccess::StartLot(*main, 0);
    ASSERT_EQ(main->Transfer().SendMode, SendMode::ProgramThenPreloads);
    sim.DropEchoAt(4, 5);  // every attempt at the F line fails
    Ticks(2);              // F, then the tick without a line
    ASSERT_TRUE(sim.WaitForLines(5, 5000));
    EXPECT_EQ(Errors(), std::vector<QString>{QStringLiteral("Il comando F non è andato a buon fine")});
    for (int t = 0; t < 30; ++t)  // G1 to G15, H1 to H15
        Ticks(1);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::ProgramThenPreloads);
    // The closing tick of the program sends V1; one V line of a grade fails as well.
    ASSERT_TRUE(sim.WaitForLines(5 + 30, 5000));  // the simulator has taken H15's CR
    sim.DropEchoAt(6, 5);
    Ticks(1);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::Preloads);
    Ticks(14);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    ASSERT_TRUE(sim.WaitForLines(5 + 30 + 5 + 11, 5000));

    EXPECT_EQ(Errors(), (std::vector<QString>{QStringLiteral("Il comando F non è andato a buon fine"),
                                              QStringLiteral("Il comando V non è stato trasmesso correttamente")}));
    EXPECT_EQ(Starting('G').size(), 15u);
    EXPECT_EQ(Starting('H').size(), 15u);
    Lines preloads;
    for (const std::string& l : sim.Lines())
        if (l.rfind("V8C", 0) == 0 && l.size() == 13)
            preloads.push_back(l);
    ASSERT_EQ(preloads.size(), 11u);  // V1 failed; V2 to V12 went out
    EXPECT_EQ(preloads[0], "V8C0200002000");
    EXPECT_EQ(preloads[10], "V8C1200000000");
    const QByteArray log = File(QStringLiteral("qz8_6l.log"));
    EXPECT_TRUE(log.contains("| transfer line failed: F07\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("| transfer line failed: V8C01\r\n")) << log.toStdString();
}

TEST_F(TransferFaults, RunStateProgramRemovedWithCancellaSendsNothingAndIsToldOnce)
{
    Store(3, 100);
    Store(7, 80);
    RunState(7, {QStringLiteral("1000")});
    StartIn(1);
    ASSERT_EQ(TMainTestAccess::State(*main).Run.RunProgramNumber, 7);
    // Cancella of program 7 from the picker (rows: 3, 7).
    QTimer::singleShot(0, main.get(), [this] {
        ListBox* list = Control<ListBox>(*forms->ListaProgrammi, QStringLiteral("ListaBox"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(1).center());
    });
    main->Item(QStringLiteral("Cancella1"))->trigger();
    ASSERT_FALSE(LoadProgramFromFile(TMainTestAccess::State(*main), 7));
    TMainTestAccess::LoadProgram(*main, 3);  // the current program is another one

    sim.SetState(4);  // working without a program: the loop starts the run state's lot
    for (int poll = 0; poll < 4; ++poll)
        NextPoll();
    EXPECT_TRUE(Starting('F').empty());
    for (const std::string& l : Starting('V'))
        EXPECT_NE(l.rfind("V8C", 0), 0u) << l;  // no preload either
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].contains(QStringLiteral("programma 7"))) << Errors()[0].toStdString();
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
}

TEST_F(TransferFaults, LotWhoseProgramCannotBeLoadedSendsNothingAndIsToldOnce)
{
    Store(3, 100);
    StartIn(2);
    TMainTestAccess::LoadProgram(*main, 3);
    TMainTestAccess::State(*main).Lot.LotProgramCode = QStringLiteral("07");
    for (int i = 0; i < 3; ++i) {
        TMainTestAccess::StartLot(*main, 0);  // qz7.tmp is missing: the current lot stays
        EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    }
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], QStringLiteral("Il programma 07 della bolla non si può caricare: né il programma né i "
                                          "totali della bolla sono stati trasmessi!"));
    Ticks(3);
    EXPECT_TRUE(Starting('F').empty());
}

TEST_F(TransferFaults, ProgramChosenThatCannotBeLoadedIsNotSentUnderItsNumber)
{
    Store(3, 100);
    StartIn(2);
    TMainTestAccess::LoadProgram(*main, 3);
    TMainTestAccess::SendProgram(*main, 8);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    EXPECT_EQ(Errors(),
              std::vector<QString>{QStringLiteral("Il programma 8 non si può caricare: non è stato trasmesso!")});
    Ticks(3);
    EXPECT_TRUE(Starting('F').empty());
}

TEST_F(TransferFaults, ProgramThatCannotBeBuiltIsToldOnce)
{
    Store(7, 80);
    // 1200 units do not fit the three digits of the F line with a multiplier.
    ASSERT_TRUE(LoadProgramFromFile(TMainTestAccess::State(*main), 7));
    TMainTestAccess::State(*main).Program.GradeWeights[15] = 1200;
    QString error;
    ASSERT_TRUE(SaveProgramToFile(TMainTestAccess::State(*main), 7, &error));
    RunState(7, {});
    StartIn(2);
    EditSettings(*main, [&](TMainSettings& s) { s.WeightMultiplier = 10; });
    for (int i = 0; i < 3; ++i) {
        TMainTestAccess::StartLot(*main, 0);
        EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    }
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].contains(QStringLiteral("PesoCalMax15")));
    // Once the program can be built again the lot goes out, and a later fault is told anew.
    EditSettings(*main, [&](TMainSettings& s) { s.WeightMultiplier = 0; });
    TMainTestAccess::StartLot(*main, 0);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::ProgramThenPreloads);
    TMainTestAccess::SetSendMode(*main, SendMode::None);
    EditSettings(*main, [&](TMainSettings& s) { s.WeightMultiplier = 10; });
    TMainTestAccess::StartLot(*main, 0);
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(TransferFaults, PreloadTotalsTheUnitCannotTakeAreNotSentAndToldOnce)
{
    Store(7, 80);
    RunState(7, {QStringLiteral("1000"), QStringLiteral("12x45"), QStringLiteral("123456789"), QStringLiteral("-5"),
                 QStringLiteral("    2500"), QString(), QStringLiteral("99999999")});
    StartIn(2);
    TMainTestAccess::StartLot(*main, 0);
    ASSERT_EQ(main->Transfer().SendMode, SendMode::ProgramThenPreloads);
    EXPECT_TRUE(main->Transfer().PreloadCmds[2].isEmpty());
    EXPECT_TRUE(main->Transfer().PreloadCmds[3].isEmpty());
    EXPECT_TRUE(main->Transfer().PreloadCmds[4].isEmpty());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].contains(QStringLiteral("calibri 2, 3, 4 ")));
    Ticks(47);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    ASSERT_TRUE(sim.WaitForLines(31 + 9, 5000));
    Lines preloads;
    for (const std::string& l : sim.Lines())
        if (l.rfind("V8C", 0) == 0)
            preloads.push_back(l);
    EXPECT_EQ(preloads, (Lines{"V8C0100001000", "V8C0500002500", "V8C0600000000", "V8C0799999999", "V8C0800000000",
                               "V8C0900000000", "V8C1000000000", "V8C1100000000", "V8C1200000000"}));
    // A second start of the same lot does not tell it again.
    TMainTestAccess::StartLot(*main, 0);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(TransferFaults, HandWrittenProgramGoesOutWithItsExitsAndPackagingWidenedOnTheLeft)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("programmi.qz7"),
                          "[lista]\r\nprog4=MANO\r\n[prog4]\r\npeso_cal1=80\r\npeso_cal2=100\r\n"
                          "uscite_cal1=5,12\r\npeso_conf1=5000\r\ntipo_conf1=P\r\nnum_conf2=5\r\ntipo_conf2=N\r\n"));
    StartIn(2);
    TMainTestAccess::SendProgram(*main, 4);
    ASSERT_EQ(main->Transfer().SendMode, SendMode::Program);
    Ticks(33);
    ASSERT_TRUE(sim.WaitForLines(31, 5000));
    const Lines g = Starting('G');
    const Lines h = Starting('H');
    ASSERT_EQ(g.size(), 15u);
    ASSERT_EQ(h.size(), 15u);
    EXPECT_EQ(g[0], "G010512" + std::string(28, '0'));  // exit 5 as 05, not 50
    EXPECT_EQ(h[0], "H011005000");                      // a package of 5000 g stays 5000
    EXPECT_EQ(h[1], "H022000005");                      // 5 pieces stay 5
    const UnitSim::Program received = sim.ReceivedProgram();
    EXPECT_EQ(received.exits[1][1], 5);
    EXPECT_EQ(received.exits[1][2], 12);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
