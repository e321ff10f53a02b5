// The oscilloscope through the whole console: the menu command holds loop mode 6 while the form
// is shown, the loop takes the simulated unit's trace frames into the form, its chart and the
// capture file, the unit is not polled meanwhile and is polled again after; "Aggiorna" stores
// the zero phase, which reaches the unit with the next board initialisation.
#include "FormControl.h"
#include "SimLink.h"
#include "TMainTestAccess.h"
#include "UnitOnFixture.h"
#include "platform/ModalForm.h"
#include "setup/TTestOscilloscopio.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <functional>

namespace {

const std::string kESC = "\x1b";
const QString kWarning = QStringLiteral(
    "Attenzione! nel quadro che segue è possibile alterare il funzionamento della macchina, si vuole proseguire?");
// "C" and the configuration string of a folder without c31.cfg.
const std::string kConfigLine = "C4151000020602060206020602060206010001000100010001000100011002020202020202020202020202"
                                "0202020202020202020202020202020202L50";

class OscilloscopeDisplay : public UnitOnFixture {
protected:
    void SetUp() override
    {
        UnitOnFixture::SetUp();
        old_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.Path()));
    }
    void TearDown() override
    {
        QDir::setCurrent(old_);
        UnitOnFixture::TearDown();
    }
    TTestOscilloscopio& form() { return *TMainTestAccess::Forms(*main).TestOscilloscopio; }
    QString Frame(int index)
    {
        return QString::fromStdString(sim.Procedures().Frame('O', sim.Procedures().Argument(), index));
    }
    // The capture-file record of a frame: "T=" + cup, then its first 100 samples.
    static QByteArray Record(const QString& frame)
    {
        QByteArray r = "T=" + frame.mid(1, 4).toLatin1() + "\r\n";
        for (int k = 1; k <= 100; ++k)
            r += frame.mid(13 + 4 * (k - 1), 4).toLatin1() + (k < 100 ? "," : "\r\n");
        return r;
    }
    // Shows the form once through the menu command with the handler, answering the warning Yes.
    void Open(const ModalHandler& handler)
    {
        messages.AnswerNext(true);
        SetModalHandler(handler);
        main->Item(QStringLiteral("Oscilloscopio1"))->trigger();
        SetModalHandler({});
    }

private:
    QString old_;
};

TEST_F(OscilloscopeDisplay, TracesReachTheFormChartAndFileWithoutPollsThenPollingComesBack)
{
    TMainTestAccess::State(*main).Machine.CupsPerLine = 20;
    sim.Procedures().SetCups(20);
    Open([&](QDialog& dialog) {
        EXPECT_EQ(&dialog, &form());
        EXPECT_EQ(main->Link().LoopMode, LoopMode::Oscilloscope);
        EXPECT_EQ(form().Running(), 0);
        EXPECT_EQ(Control<QLineEdit>(form(), QStringLiteral("inizio1"))->text(), QStringLiteral(" 20"));
        EXPECT_EQ(Control<QLineEdit>(form(), QStringLiteral("Fine1"))->text(), QStringLiteral(" 60"));
        // No capture yet: the loop takes nothing.
        Ticks(15);
        Control<QCheckBox>(form(), QStringLiteral("saveflag"))->setChecked(true);
        QTest::mouseClick(Control<QPushButton>(form(), QStringLiteral("Capture")), Qt::LeftButton);
        EXPECT_EQ(form().Running(), 1);
        EXPECT_TRUE(UnitRuns('O'));
        sim.Procedures().EmitFrames(3);
        EXPECT_TRUE(
            TickUntil([&] { return Control<QLabel>(form(), QStringLiteral("Tazza"))->text() == Frame(3).mid(1, 4); }));
        const QString f = Frame(3);
        EXPECT_EQ(Control<QLabel>(form(), QStringLiteral("Minimo"))->text(), f.mid(5, 4));
        EXPECT_EQ(Control<QLabel>(form(), QStringLiteral("Massimo"))->text(), f.mid(9, 4));
        for (int k = 1; k <= 100; ++k)
            EXPECT_EQ(form().Samples()[size_t(k)], f.mid(13 + 4 * (k - 1), 4).toInt()) << k;
        // Three frames of three cups out of twenty.
        EXPECT_EQ(Control<QLineEdit>(form(), QStringLiteral("copertura"))->text(), QStringLiteral("   3 /   20"));
        // The chart shows the last trace split at the stored window 20..60, with no phase shift.
        const QList<QPointF> inside = form().Series(0)->points();
        EXPECT_EQ(int(inside[40].y()), form().Samples()[39]);
        EXPECT_EQ(int(inside[61].y()), 0);
        EXPECT_EQ(int(form().Series(1)->points()[61].y()), form().Samples()[60]);
        int sum = 0;
        for (int k = 20; k <= 60; ++k)
            sum += form().Samples()[size_t(k)];
        EXPECT_EQ(Control<QLabel>(form(), QStringLiteral("media"))->text(), QString::number(sum / 41));
        EXPECT_TRUE(TMainTestAccess::State(*main).LastTraceRecord &&
                    TMainTestAccess::State(*main).LastTraceRecord->Tazza == f.mid(1, 4));
        EXPECT_EQ(File(QStringLiteral("ondal1.osc")), Record(Frame(1)) + Record(Frame(2)) + Record(Frame(3)));
        EXPECT_EQ(Polls(), 0u);
        // Closing the window stops the capture before the command ends.
        form().reject();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    EXPECT_EQ(form().Running(), 0);
    // The stop's ESC follows the start alone: the reader had ended, so no record was taken after.
    EXPECT_EQ(SettledBytes(sim), "O1300\r" + kESC);
    EXPECT_EQ(sim.Procedures().Running(), 0);
    EXPECT_EQ(messages.Texts(MessageKind::Confirmation), std::vector<QString>{kWarning});
    EXPECT_EQ(messages.Entries().size(), 1u);
    NextPoll();
    EXPECT_EQ(Polls(), 1u);
}

TEST_F(OscilloscopeDisplay, ACaptureGoesToTheFileOfItsLineWhenTheLineShownChanges)
{
    Open([&](QDialog&) {
        Control<QSpinBox>(form(), QStringLiteral("UpDown1"))->setValue(2);
        Control<QCheckBox>(form(), QStringLiteral("saveflag"))->setChecked(true);
        QTest::mouseClick(Control<QPushButton>(form(), QStringLiteral("Capture")), Qt::LeftButton);
        EXPECT_TRUE(UnitRuns('O'));
        EXPECT_EQ(sim.Procedures().Argument(), "2300");
        sim.Procedures().EmitFrames(1);
        EXPECT_TRUE(
            TickUntil([&] { return Control<QLabel>(form(), QStringLiteral("Tazza"))->text() == Frame(1).mid(1, 4); }));
        // The line shown changes; the unit still traces line 2.
        Control<QSpinBox>(form(), QStringLiteral("UpDown1"))->setValue(5);
        EXPECT_EQ(Control<QLineEdit>(form(), QStringLiteral("copertura"))->text(), QStringLiteral("   1 /  100"));
        sim.Procedures().EmitFrames(1);
        EXPECT_TRUE(
            TickUntil([&] { return Control<QLabel>(form(), QStringLiteral("Tazza"))->text() == Frame(2).mid(1, 4); }));
        // The pass counts restarted with the line change.
        EXPECT_EQ(Control<QLineEdit>(form(), QStringLiteral("copertura"))->text(), QStringLiteral("   1 /  100"));
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(File(QStringLiteral("ondal2.osc")), Record(Frame(1)) + Record(Frame(2)));
    EXPECT_FALSE(dir.Exists(QStringLiteral("ondal5.osc")));
    // The command stopped the capture the scripted showing left running.
    EXPECT_EQ(form().Running(), 0);
    EXPECT_EQ(SettledBytes(sim), "O2300\r" + kESC);
}

TEST_F(OscilloscopeDisplay, SavingOffWritesNoFileAndAFileThatCannotBeWrittenIsToldOnce)
{
    Open([&](QDialog&) {
        QTest::mouseClick(Control<QPushButton>(form(), QStringLiteral("Capture")), Qt::LeftButton);
        EXPECT_TRUE(UnitRuns('O'));
        sim.Procedures().EmitFrames(1);
        EXPECT_TRUE(
            TickUntil([&] { return Control<QLabel>(form(), QStringLiteral("Tazza"))->text() == Frame(1).mid(1, 4); }));
        EXPECT_FALSE(dir.Exists(QStringLiteral("ondal1.osc")));

        EXPECT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("ondal1.osc")));
        Control<QCheckBox>(form(), QStringLiteral("saveflag"))->setChecked(true);
        sim.Procedures().EmitFrames(2);
        EXPECT_TRUE(
            TickUntil([&] { return Control<QLabel>(form(), QStringLiteral("Tazza"))->text() == Frame(3).mid(1, 4); }));
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Impossibile aprire il file ondal1.osc")});
}

TEST_F(OscilloscopeDisplay, AggiornaStoresThePhaseAndTheBoardHearsItOnlyAfterTheFormCloses)
{
    int showings = 0;
    Open([&](QDialog&) {
        ++showings;
        EXPECT_EQ(main->Link().LoopMode, LoopMode::Oscilloscope);
        if (showings == 1) {
            EXPECT_EQ(form().BasePhase(), 0);
            Control<QSpinBox>(form(), QStringLiteral("UpDown3"))->setValue(12);
            EXPECT_EQ(form().NewPhase(), 12);
            QTest::mouseClick(Control<QPushButton>(form(), QStringLiteral("Update")), Qt::LeftButton);
            return int(QDialog::Accepted);
        }
        // Opened again with the stored phase as its base; the unit has heard nothing yet.
        EXPECT_EQ(form().BasePhase(), 12);
        EXPECT_EQ(Control<QLineEdit>(form(), QStringLiteral("Fase"))->text(), QStringLiteral(" 12"));
        EXPECT_EQ(File(QStringLiteral("c31.cfg")).mid(17, 2), QByteArray("12"));
        EXPECT_TRUE(main->Link().BoardInitPending);
        Ticks(30);
        EXPECT_TRUE(sim.Lines().empty());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(showings, 2);
    EXPECT_EQ(TMainTestAccess::State(*main).Machine.EncoderZeroPhase, 12);
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);

    std::string expected = kConfigLine;
    expected.replace(0, 9, "C41510012");
    NextPoll();
    // The last line's CR is not awaited: the unit may still be taking it.
    const auto sent = [&](const std::string& line) {
        const std::vector<std::string> lines = sim.Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    for (int i = 0; i < 1000 && !sent("Z"); ++i)
        QThread::msleep(5);
    const std::vector<std::string> lines = sim.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "A");
    const auto c = std::find(lines.begin(), lines.end(), expected);
    ASSERT_NE(c, lines.end());
    EXPECT_NE(std::find(c, lines.end(), "Z"), lines.end());
    EXPECT_FALSE(main->Link().BoardInitPending);
    EXPECT_FALSE(main->Link().LineCountChanged);
}

TEST_F(OscilloscopeDisplay, NoAndUnitOffShowNoForm)
{
    bool shown = false;
    SetModalHandler([&](QDialog&) {
        shown = true;
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("Oscilloscopio1"))->trigger();  // answered No
    EXPECT_EQ(messages.Texts(MessageKind::Confirmation), std::vector<QString>{kWarning});
    EXPECT_EQ(messages.Entries().size(), 1u);

    messages.Clear();
    TMainTestAccess::SetControlUnitOn(*main, false);
    messages.AnswerNext(true);
    main->Item(QStringLiteral("Oscilloscopio1"))->trigger();
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("La centralina è spenta, accenderla per favore!")});
    EXPECT_FALSE(shown);
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    EXPECT_TRUE(sim.Lines().empty());
}

}  // namespace
