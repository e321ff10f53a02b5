// The company header and labour-cost dialogs: what "Salva" takes, what the files then hold.
#include "FormControl.h"
#include "RecordingMessages.h"
#include "TempDir.h"
#include "platform/ModalForm.h"
#include "setup/TImpAzienda.h"
#include "setup/TImpCosti.h"
#include "storage/CompanyHeaderFile.h"
#include "storage/CostFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The handler lives as long as this object. Those below capture locals by reference, so the object
// has to be declared after them.
struct ModalScript {
    explicit ModalScript(ModalHandler handler) { SetModalHandler(std::move(handler)); }
    ~ModalScript() { SetModalHandler({}); }
};

// The four lines sit at indices 1 to 4, and index 0 stays empty.
TCompanyHeader Header(const char* a, const char* b, const char* c, const char* d)
{
    TCompanyHeader h;
    h.CompanyLines = {QString(), QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c),
                      QString::fromUtf8(d)};
    return h;
}

TEST(ImpAzienda, SalvaTakesTheMemoLinesAndTheFileKeepsTheirFirst24Characters)
{
    TempDir dir;
    RecordingMessages messages;
    TImpAzienda form;
    TCompanyHeader company = Header("  Ditta                 ", "  Indirizzo             ", " cap   citta            ",
                                    " telefono               ");
    // Filled inside the handler, because the text and caret of interest are those at the moment of
    // opening, before the script types over them.
    QString shown;
    int caret = -1;
    const ModalScript script([&](QDialog&) {
        shown = Control<QPlainTextEdit>(form, "RichEdit1")->toPlainText();
        caret = Control<QPlainTextEdit>(form, "RichEdit1")->textCursor().position();
        // The first line has 34 characters, ten more than the file can hold, and there are three
        // lines instead of four.
        Control<QPlainTextEdit>(form, "RichEdit1")
            ->setPlainText(QStringLiteral("Frutta Rossi S.p.A. di Mario Rossi\nVia Po 1\nTorino"));
        Control<QPushButton>(form, "Salva")->click();
        return form.result();
    });
    ASSERT_TRUE(form.Execute(company));
    EXPECT_EQ(shown, QStringLiteral("  Ditta                 \n  Indirizzo             \n cap   citta            \n"
                                    " telefono               "));
    EXPECT_EQ(caret, 0);
    // Whole in memory; three lines leave the fourth empty.
    EXPECT_EQ(company.CompanyLines[1], QStringLiteral("Frutta Rossi S.p.A. di Mario Rossi"));
    EXPECT_EQ(company.CompanyLines[3], QStringLiteral("Torino"));
    EXPECT_EQ(company.CompanyLines[4], QString());
    QString error;
    ASSERT_TRUE(SaveCompanyHeader(dir.Path(), company, &error)) << error.toStdString();
    // Four fields of 24 characters without separators, 96 bytes in all. The first is cut after "di
    // M", the next two are filled with blanks, and the empty fourth is 24 blanks.
    EXPECT_EQ(
        dir.Read(QStringLiteral("qz8_l6.az")),
        QByteArray("Frutta Rossi S.p.A. di MVia Po 1                Torino                                          "));
    EXPECT_TRUE(messages.Entries().empty());
}

TEST(ImpAzienda, ClosingWithoutSalvaChangesNothingAndTheNextOpeningRefills)
{
    TImpAzienda form;
    TCompanyHeader company = Header("A", "B", "C", "D");
    {
        // Returns the rejected result without pressing any button, as when the window is just
        // closed.
        const ModalScript script([&](QDialog&) {
            Control<QPlainTextEdit>(form, "RichEdit1")->setPlainText(QStringLiteral("typed"));
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(form.Execute(company));
    }
    EXPECT_EQ(company.CompanyLines[1], QStringLiteral("A"));
    QString shown;
    // The same form is opened again, so "typed" would still be there if Execute did not refill the
    // memo from the company.
    const ModalScript script([&](QDialog&) {
        shown = Control<QPlainTextEdit>(form, "RichEdit1")->toPlainText();
        return int(QDialog::Rejected);
    });
    form.Execute(company);
    EXPECT_EQ(shown, QStringLiteral("A\nB\nC\nD"));
}

TEST(ImpAzienda, TypingStopsAt96CharactersBesidesTheLineBreaks)
{
    TImpAzienda form;
    // Four full lines make 4 * 24 = 96 characters, 99 with the three line breaks. The limit must
    // leave the breaks out of its count, or this text would not fit.
    const QString full = QString(24, QLatin1Char('x'));
    Control<QPlainTextEdit>(form, "RichEdit1")
        ->setPlainText(QStringList{full, full, full, full}.join(QLatin1Char('\n')));
    // With the caret at the end, an accepted "y" would show up as the 97th character.
    Control<QPlainTextEdit>(form, "RichEdit1")->moveCursor(QTextCursor::End);
    Control<QPlainTextEdit>(form, "RichEdit1")->insertPlainText(QStringLiteral("y"));
    EXPECT_EQ(Control<QPlainTextEdit>(form, "RichEdit1")->toPlainText(),
              QStringList({full, full, full, full}).join(QLatin1Char('\n')));
}

// The cost dialog shown and typed into by the operator.
class ImpCostiTyping : public ::testing::Test {
protected:
    // The edits drive each other only while they have the focus, and focus needs an active window.
    // Without the wait the typing tests would depend on timing.
    void SetUp() override
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Selecting everything first makes the keys replace the old text. An empty text types nothing
    // and so leaves the old one in place.
    void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    TImpCosti form;
};

TEST_F(ImpCostiTyping, EachTwinFollowsTheEditTypedIn)
{
    // 12000 / 1936.27 = 6.1975, shown as 6.20. Typing that back gives 6.20 * 1936.27 = 12004.87,
    // hence 12005: a trip there and back does not return the first figure.
    Type(Control<QLineEdit>(form, "CostoL1"), QStringLiteral("12000"));
    EXPECT_EQ(Control<QLineEdit>(form, "CostoE1")->text(), QStringLiteral("6.20"));
    Type(Control<QLineEdit>(form, "CostoE1"), QStringLiteral("6.20"));
    EXPECT_EQ(Control<QLineEdit>(form, "CostoL1")->text(), QStringLiteral("12005"));
    // 2 persons at 12005 lire make 24010, set to the right in seven characters.
    Type(Control<QLineEdit>(form, "NPers1"), QStringLiteral("2"));
    EXPECT_EQ(Control<QLabel>(form, "CostoCompL")->text(), QStringLiteral("  24010"));

    // A decimal lire text drives neither its twin nor the totals while typed; a text that is no
    // number leaves both as they were.
    Type(Control<QLineEdit>(form, "CostoL1"), QStringLiteral("12000.5"));
    // The keys up to 12000 are whole numbers and set 6.20 once more; the point and the 5 after
    // them change nothing.
    EXPECT_EQ(Control<QLineEdit>(form, "CostoE1")->text(), QStringLiteral("6.20"));
    Type(Control<QLineEdit>(form, "CostoE2"), QStringLiteral("abc"));
    EXPECT_EQ(Control<QLineEdit>(form, "CostoL2")->text(), QString());
    // A change made by code, without the focus, drives nothing.
    Control<QLineEdit>(form, "CostoL3")->setText(QStringLiteral("1936"));
    EXPECT_EQ(Control<QLineEdit>(form, "CostoE3")->text(), QString());
}

TEST(ImpCosti, TakingTheCostsGivesTheRunningCost)
{
    TImpCosti form;
    TCostRecord stored;
    // Index 0 is unused. The texts come as stored, filled with blanks or zeros, and still count as
    // numbers.
    stored.CostPersons = {QString(), QStringLiteral(" 2"), QStringLiteral(" 1"), QStringLiteral(" 0")};
    stored.CostLireHour = {QString(), QStringLiteral(" 12000"), QStringLiteral(" 15000"), QStringLiteral("000000")};
    form.SetCosts(stored);
    form.RecalcCosts();
    form.ShowEuroCosts();
    // 2 * 12000 + 1 * 15000 = 39000 lire an hour, and 39000 / 60 = 650 a minute. In euro that is
    // 39000 / 1936.27 = 20.142 an hour and 0.336 a minute.
    EXPECT_EQ(Control<QLabel>(form, "CostoCompL")->text(), QStringLiteral("  39000"));
    EXPECT_EQ(Control<QLabel>(form, "CostoMinutoL")->text(), QStringLiteral("    650"));
    EXPECT_EQ(Control<QLabel>(form, "CostoCompE")->text(), QStringLiteral("20.142"));
    EXPECT_EQ(Control<QLabel>(form, "CostoMinutoE")->text(), QStringLiteral("0.336"));
    EXPECT_EQ(Control<QLineEdit>(form, "CostoE1")->text(), QStringLiteral("6.20"));
    TTakenCosts taken = form.TakeCosts();
    EXPECT_EQ(taken.CostPerMinute, 650);
    EXPECT_EQ(taken.RunCostLire, 650);
    EXPECT_EQ(taken.CategoryPersons[1], 2);
    EXPECT_EQ(taken.CategoryLireHour[2], 15000);

    // "3x" counts as 0 persons in the total, yet its text is kept as typed for the file. The first
    // category alone remains: 24000 / 60 = 400.
    Control<QLineEdit>(form, "NPers2")->setText(QStringLiteral("3x"));
    form.RecalcCosts();
    taken = form.TakeCosts();
    EXPECT_EQ(taken.CategoryPersons[2], 0);
    EXPECT_EQ(form.CostTexts().CostPersons[2], QStringLiteral("3x"));
    EXPECT_EQ(taken.RunCostLire, 400);

    // Every category at 0 persons: no labour cost.
    for (QLineEdit* e :
         {Control<QLineEdit>(form, "NPers1"), Control<QLineEdit>(form, "NPers2"), Control<QLineEdit>(form, "NPers3")})
        e->setText(QStringLiteral("0"));
    form.RecalcCosts();
    EXPECT_EQ(Control<QLabel>(form, "CostoCompL")->text(), QStringLiteral("      0"));
    EXPECT_EQ(Control<QLabel>(form, "CostoMinutoE")->text(), QStringLiteral("0.000"));
    EXPECT_EQ(form.TakeCosts().RunCostLire, 0);
}

// The limits follow from the file, which gives persons two characters and the hourly cost six.
TEST(ImpCosti, SalvaRefusesAFigureItsFieldCannotHold)
{
    struct Case {
        const char* edit;
        const char* text;
        const char* message;  // empty: accepted
    };
    // The value is judged, not the length: "  999999" has eight characters and passes, while "-1"
    // has two and is refused. "3x" passes too, being no number at all and counting as 0.
    const Case cases[] = {
        {"NPers1", "100", "N. Persone della Categoria 1: valore non ammesso, inserire un numero da 0 a 99"},
        {"NPers3", "-1", "N. Persone della Categoria 3: valore non ammesso, inserire un numero da 0 a 99"},
        {"CostoL2", "1000000", "Costo Orario della Categoria 2: valore non ammesso, inserire un numero da 0 a 999999"},
        {"CostoL1", "12000.5", "Costo Orario della Categoria 1: valore non ammesso, inserire un numero da 0 a 999999"},
        {"NPers2", "3x", ""},
        {"CostoL3", "  999999", ""},
        {"NPers1", "99", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingMessages messages;
        TImpCosti form;
        // Every edit starts with a valid figure, so a refusal can come only from the edit under
        // test, set afterwards.
        for (QLineEdit* e : {Control<QLineEdit>(form, "NPers1"), Control<QLineEdit>(form, "NPers2"),
                             Control<QLineEdit>(form, "NPers3"), Control<QLineEdit>(form, "CostoL1"),
                             Control<QLineEdit>(form, "CostoL2"), Control<QLineEdit>(form, "CostoL3")})
            e->setText(QStringLiteral("1"));
        Control<QLineEdit>(form, c.edit)->setText(QString::fromLatin1(c.text));
        const ModalScript script([&](QDialog&) {
            Control<QPushButton>(form, "Button1")->click();
            return form.result();
        });
        const bool accepted = form.Execute();
        // A refusal must give its one message and a false result; acceptance must give no message
        // at all.
        if (*c.message) {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{QString::fromUtf8(c.message)});
        } else {
            EXPECT_TRUE(accepted);
            EXPECT_TRUE(messages.Entries().empty());
        }
    }
}

TEST(ImpCosti, SaveCreatesTheCostFileOnANewInstallation)
{
    TempDir dir;
    TImpCosti form;
    Control<QLineEdit>(form, "NPers1")->setText(QStringLiteral("3"));
    Control<QLineEdit>(form, "CostoL1")->setText(QStringLiteral("15000"));
    Control<QLineEdit>(form, "NPers2")->setText(QStringLiteral("3x"));
    Control<QLineEdit>(form, "CostoL2")->setText(QStringLiteral("0"));
    Control<QLineEdit>(form, "NPers3")->setText(QString());
    Control<QLineEdit>(form, "CostoL3")->setText(QStringLiteral("999999"));
    QString error;
    ASSERT_TRUE(TImpCosti::SaveCosts(dir.Path(), form.CostTexts(), &error)) << error.toStdString();
    // Persons in two characters and cost in six, three times over, make 24 bytes. Each text is set
    // to the right, so 15000 becomes " 15000", and the empty persons field becomes two blanks.
    EXPECT_EQ(dir.Read(QStringLiteral("c31.cst")), QByteArray(" 3 150003x     0  999999"));

    // An existing file keeps its bytes beyond the record.
    ASSERT_TRUE(dir.Write(QStringLiteral("c31.cst"), QByteArray(24, 'x') + "tail"));
    ASSERT_TRUE(TImpCosti::SaveCosts(dir.Path(), form.CostTexts(), &error));
    EXPECT_EQ(dir.Read(QStringLiteral("c31.cst")), QByteArray(" 3 150003x     0  999999tail"));

    // A folder that cannot take the file: the reason, and no file left behind.
    EXPECT_FALSE(TImpCosti::SaveCosts(dir.File(QStringLiteral("missing")), form.CostTexts(), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
