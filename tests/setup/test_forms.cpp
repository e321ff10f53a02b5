/*
 * Drives the setup dialogs through their child controls, found by object name, and checks what
 * they show, return or send. Most tests set texts or values, call the form's method or press its
 * button, and read the result back from labels, palettes or edits. The tests that send add a
 * simulated unit: the fixture opens a link to it, lends that link to the form, and the lines the
 * unit received are compared with the expected ones. There the link has to be open before a button
 * is pressed, and it is closed before the base fixture is torn down.
 */
#include "FormControl.h"
#include "SimLink.h"
#include "link/Global.h"
#include "link/cQZ98.h"
#include "setup/TContrCal.h"
#include "setup/TImpCosti.h"
#include "setup/TTestCelle.h"
#include "setup/TTestEncoder.h"
#include "setup/TTestMem.h"
#include "setup/TTestOscilloscopio.h"
#include "setup/Tpasswd.h"
#include "storage/TMachineConfig.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// One row of input texts for the three categories and the four texts the labels must then show, in
// lire and euro, per hour and per minute.
struct CostCase {
    const char* persons[3];
    const char* lire[3];
    const char* compL;
    const char* compE;
    const char* minutoL;
    const char* minutoE;
};

// Texts set by code do not start a calculation, so RecalcCosts has to be called after this.
void Fill(TImpCosti& form, const CostCase& c)
{
    QLineEdit* persons[3] = {Control<QLineEdit>(form, "NPers1"), Control<QLineEdit>(form, "NPers2"),
                             Control<QLineEdit>(form, "NPers3")};
    QLineEdit* lire[3] = {Control<QLineEdit>(form, "CostoL1"), Control<QLineEdit>(form, "CostoL2"),
                          Control<QLineEdit>(form, "CostoL3")};
    for (int i = 0; i < 3; ++i) {
        persons[i]->setText(QString::fromLatin1(c.persons[i]));
        lire[i]->setText(QString::fromLatin1(c.lire[i]));
    }
}

TEST(ImpCosti, RecalcCostsShowsTotalsPerHourAndMinute)
{
    // The total is the sum of persons times lire. In the third row only 1 * 1936.27 counts, shown
    // as 1936 lire and 1.000 euro. In the last, 2 * 99 * 999999 = 197999802, and a sixtieth of it,
    // 3299996.7, is rounded to 3299997.
    const CostCase cases[] = {
        {{"2", "1", "0"}, {"12000", "15000", "9000"}, "  39000", "20.142", "    650", "0.336"},
        // A category with a text that is not a number adds nothing.
        {{"2", "3x", "1"}, {"12000", "15000", "6000"}, "  30000", "15.494", "    500", "0.258"},
        {{"1", "1", "1"}, {"abc", "", "1936.27"}, "   1936", "1.000", "     32", "0.017"},
        // A decimal lire text counts as its number.
        {{"4", "0", "0"}, {"12000.5", "0", "0"}, "  48002", "24.791", "    800", "0.413"},
        {{"", "", ""}, {"", "", ""}, "      0", "0.000", "      0", "0.000"},
        // Wider than seven characters: not cut.
        {{"99", "99", "0"}, {"999999", "999999", "0"}, "197999802", "102258.364", "3299997", "1704.306"},
    };
    // One form serves all rows, so a total left from the row before would be caught.
    TImpCosti form;
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.compL);
        Fill(form, c);
        form.RecalcCosts();
        EXPECT_EQ(Control<QLabel>(form, "CostoCompL")->text(), QString::fromLatin1(c.compL));
        EXPECT_EQ(Control<QLabel>(form, "CostoCompE")->text(), QString::fromLatin1(c.compE));
        EXPECT_EQ(Control<QLabel>(form, "CostoMinutoL")->text(), QString::fromLatin1(c.minutoL));
        EXPECT_EQ(Control<QLabel>(form, "CostoMinutoE")->text(), QString::fromLatin1(c.minutoE));
    }
}

TEST(ImpCosti, ShowEuroCostsConvertsWholeLireAndLeavesTheRest)
{
    // The old texts are markers: one that is still there shows that its field was left alone.
    TImpCosti form;
    Control<QLineEdit>(form, "CostoE1")->setText(QStringLiteral("old1"));
    Control<QLineEdit>(form, "CostoE2")->setText(QStringLiteral("old2"));
    Control<QLineEdit>(form, "CostoE3")->setText(QStringLiteral("old3"));
    Control<QLineEdit>(form, "CostoL1")->setText(QStringLiteral("12000"));
    // ShowEuroCosts skips this text, although RecalcCosts counts such a decimal as its number.
    Control<QLineEdit>(form, "CostoL2")->setText(QStringLiteral("12000.5"));  // not a whole number
    Control<QLineEdit>(form, "CostoL3")->setText(QStringLiteral("1000"));
    form.ShowEuroCosts();
    EXPECT_EQ(Control<QLineEdit>(form, "CostoE1")->text(), QStringLiteral("6.20"));
    EXPECT_EQ(Control<QLineEdit>(form, "CostoE2")->text(), QStringLiteral("old2"));
    // 1000 / 1936.27 = 0.516, rounded to 0.52.
    EXPECT_EQ(Control<QLineEdit>(form, "CostoE3")->text(), QStringLiteral("0.52"));

    Control<QLineEdit>(form, "CostoL1")->setText(QStringLiteral("1"));
    Control<QLineEdit>(form, "CostoL2")->setText(QStringLiteral("193627"));
    // A text that is no number keeps the euro figure of the first round, 0.52. A single lira,
    // about 0.0005 euro, is converted all the same and shows as 0.00.
    Control<QLineEdit>(form, "CostoL3")->setText(QStringLiteral("x"));
    form.ShowEuroCosts();
    EXPECT_EQ(Control<QLineEdit>(form, "CostoE1")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(Control<QLineEdit>(form, "CostoE2")->text(), QStringLiteral("100.00"));
    EXPECT_EQ(Control<QLineEdit>(form, "CostoE3")->text(), QStringLiteral("0.52"));
}

TEST(ContrCal, ShowExitInUseColoursTheExitField)
{
    TContrCal form;
    // Indexed by exit number up to 16, so exits 17 and 30 below lie past its end and have to count
    // as not in use.
    std::array<bool, 17> exitsInUse{};
    exitsInUse[5] = true;
    exitsInUse[16] = true;
    form.Fill(30, exitsInUse);
    // Exit 5 comes again at the end to show that the field turns red again after having gone back
    // to white.
    struct {
        int exit;
        bool red;
    } cases[] = {{5, true}, {16, true}, {1, false}, {4, false}, {17, false}, {30, false}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit);
        Control<QSpinBox>(form, QStringLiteral("UpDown_Usc"))->setValue(c.exit);
        form.ShowExitInUse();
        const QPalette palette = Control<QLabel>(form, QStringLiteral("Num_Usc"))->palette();
        EXPECT_EQ(palette.color(QPalette::Window), c.red ? QColor(Qt::red) : QColor(Qt::white));
        // The text colour changes along with the background, so the number stays readable on red.
        EXPECT_EQ(palette.color(QPalette::WindowText), c.red ? QColor(Qt::white) : QColor(Qt::black));
    }
}

// The form gets the address of the link pointer, not the link, so it notices when the link is
// reset later. The pointer is declared before the form and outlives it.
class ContrCalSend : public SimLinkTest {
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        link = std::make_unique<cQZ98>(1, 19200);
        ASSERT_TRUE(link->Open());
        form.SetUnitLink(&link);
    }
    void TearDown() override
    {
        // Closes the link while the base fixture is still set up.
        link.reset();
        SimLinkTest::TearDown();
    }
    std::unique_ptr<cQZ98> link;
    TContrCal form;
};

TEST_F(ContrCalSend, IniziaSendsGradeExitAndPiecesWithBlanksAsZeros)
{
    // The line is "I", two digits of grade, two of exit and four of pieces. " 3", " 5" and "  10"
    // give I 03 05 0010, each blank sent as a zero.
    const struct {
        const char* cal;
        const char* usc;
        const char* pezzi;
        const char* line;
    } cases[] = {
        {" 1", " 1", "  10", "I01010010"},
        {"12", "30", "3000", "I12303000"},
        {" 3", " 5", "  10", "I03050010"},
    };
    size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Control<QLabel>(form, QStringLiteral("Num_Cal"))->setText(QString::fromLatin1(c.cal));
        Control<QLabel>(form, QStringLiteral("Num_Usc"))->setText(QString::fromLatin1(c.usc));
        Control<QLabel>(form, QStringLiteral("Num_Pezzi"))->setText(QString::fromLatin1(c.pezzi));
        QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
        ++sent;
        // The unit's log is not cleared between cases, so the wait is for the running total, and
        // the last line then belongs to this case.
        ASSERT_TRUE(sim.WaitForLines(sent, 2000));
        EXPECT_EQ(sim.Lines().back(), c.line);
        EXPECT_EQ(messages.Texts(MessageKind::Information).back(), QStringLiteral("Messaggio inviato!"));
    }
    EXPECT_EQ(messages.Count(MessageKind::Information), 3);
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

TEST_F(ContrCalSend, NoLinkSendsNothingAndReportsNothing)
{
    // Resets the link after the form was given its address, so the press finds an empty pointer.
    link.reset();
    Control<QLabel>(form, QStringLiteral("Num_Cal"))->setText(QStringLiteral(" 1"));
    Control<QLabel>(form, QStringLiteral("Num_Usc"))->setText(QStringLiteral(" 1"));
    Control<QLabel>(form, QStringLiteral("Num_Pezzi"))->setText(QStringLiteral("  10"));
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
    // The wait is expected to run out: 200 ms pass without a line reaching the unit.
    EXPECT_FALSE(sim.WaitForLines(1, 200));
    EXPECT_EQ(messages.Count(MessageKind::Information), 0);
}

TEST(Passwd, EntraAcceptsOnlyATypedPassword)
{
    Tpasswd form;
    for (const auto& [typed, result] : {std::pair{"", QDialog::Rejected}, {"x", QDialog::Accepted}}) {
        SCOPED_TRACE(typed);
        Control<QLineEdit>(form, "passwd")->setText(QString::fromLatin1(typed));
        // Queued before exec because exec blocks; the click happens once the dialog's own event
        // loop runs.
        QTimer::singleShot(0, &form,
                           [&form] { QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton); });
        EXPECT_EQ(form.exec(), result);
    }
    EXPECT_EQ(Control<QLineEdit>(form, "passwd")->echoMode(), QLineEdit::Password);
}

// The word template before findChild is needed because the type of form depends on a parameter.
// Control is a type here and hides the helper function of that name.
template <typename Form, typename Control>
void ExpectNamed(const Form& form, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        EXPECT_NE(form.template findChild<Control*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST(TestDisplays, NumberedControlsCarryTheirNames)
{
    TTestCelle celle;
    // The spelling differs within a row, as in Cella4 and cella5. Lookup by name minds the case,
    // so these spellings must be kept.
    ExpectNamed<TTestCelle, QLabel>(celle, {"Cella1", "Cella2", "Cella3", "Cella4", "cella5", "cella6"});
    EXPECT_EQ(celle.findChild<QLabel*>(QStringLiteral("Cella5")), nullptr);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(celle.CellText(i), QStringLiteral("0000"));

    TTestMem mem;
    ExpectNamed<TTestMem, QLabel>(mem, {"Ntazza1", "Ntazza2", "Ntazza3", "Ntazza4", "NTazza5", "NTazza6"});
    ExpectNamed<TTestMem, QLabel>(mem, {"Tara1", "Tara2", "Tara3", "Tara4", "Tara5", "Tara6"});
    ExpectNamed<TTestMem, QLabel>(mem, {"Netto1", "Netto2", "Netto3", "Netto4", "Netto5", "Netto6"});
    // The line a value is shown on is the control of that line's name.
    mem.ShowStoredLine(5, {QStringLiteral("5"), QStringLiteral("  17"), QStringLiteral("   0"), QStringLiteral(" 250")},
                       1);
    // The second of the four texts goes to the cup label and the fourth to the net label, both on
    // the line given by the first argument.
    EXPECT_EQ(Control<QLabel>(mem, QStringLiteral("NTazza5"))->text(), QStringLiteral("  17"));
    mem.ShowStoredLine(6, {QStringLiteral("6"), QStringLiteral("  18"), QStringLiteral("   0"), QStringLiteral(" 321")},
                       1);
    EXPECT_EQ(Control<QLabel>(mem, QStringLiteral("Netto6"))->text(), QStringLiteral(" 321"));
    EXPECT_EQ(mem.NetText(6), QStringLiteral(" 321"));

    TTestEncoder encoder;
    ExpectNamed<TTestEncoder, QLabel>(encoder,
                                      {"NGiro", "Valore", "Errore1", "Errore2", "Errore3", "Errore4", "Errore5"});
    EXPECT_EQ(Control<QLabel>(encoder, QStringLiteral("NGiro"))->text(), QStringLiteral("000"));
    EXPECT_EQ(Control<QLabel>(encoder, QStringLiteral("Errore5"))->text(), QStringLiteral("0000"));

    TTestOscilloscopio osc;
    ExpectNamed<TTestOscilloscopio, QLineEdit>(
        osc, {"inizio1", "Inizio2", "Inizio6", "Fine1", "Fine6", "copertura", "Fase"});
    ExpectNamed<TTestOscilloscopio, QLabel>(osc, {"Linea", "Limite", "Tazza", "Minimo", "Massimo"});
    TMachineConfig config;
    // A start of 10 is shown filled with a blank to three characters.
    config.ReadWindowStart[1] = 10;
    osc.Fill(config);
    EXPECT_EQ(Control<QLineEdit>(osc, QStringLiteral("inizio1"))->text(), QStringLiteral(" 10"));
}

}  // namespace
