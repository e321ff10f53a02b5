/*
 * Checks how the lot header passes through the TModDati form: the header is shown in four edits,
 * read back from them, and copied when the window becomes active. The edits limit the length of
 * typed text, and the static FitHeader must cut a header to the same lengths without a form. The
 * tests compare the two paths, so a change to an edit's limit has to be matched in FitHeader.
 */
#include "FormControl.h"
#include "lots/TModDati.h"
#include "storage/SharedState.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The program-wide state the forms and the store under test work on.
TSharedState& TestState()
{
    static TSharedState state;
    return state;
}

// Forty characters are typed into each edit and the surplus is dropped: 6 stay in the two codes,
// 20 in the description and 30 in the note.
TEST(ModDati, EditsKeepOneCharacterLessThanTheirMaxLength)
{
    TModDati form{TestState().Producers};
    const struct {
        QLineEdit* edit;
        int kept;
    } cases[] = {{Control<QLineEdit>(form, "Numero"), 6},
                 {Control<QLineEdit>(form, "Codice"), 6},
                 {Control<QLineEdit>(form, "Descrizione"), 20},
                 {Control<QLineEdit>(form, "Note"), 30}};
    const QString typed(40, QLatin1Char('x'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        // Simulated keys count as user input and set the modified flag, whereas setText clears it.
        QTest::keyClicks(c.edit, typed);
        EXPECT_EQ(c.edit->text().size(), c.kept);
        EXPECT_TRUE(c.edit->isModified());
        c.edit->setText(QStringLiteral("ab"));
        EXPECT_FALSE(c.edit->isModified());
    }
}

TEST(ModDati, ActivationKeepsACopyOfTheFourEdits)
{
    TModDati form{TestState().Producers};
    TLotRecord header;
    header.LotCode = QStringLiteral("L123");
    header.LotProducerCode = QStringLiteral("P01");
    header.LotProducerName = QStringLiteral("Rossi");
    header.LotNote = QStringLiteral("bio");
    form.ShowHeader(header);
    form.show();
    form.activateWindow();
    // The copy is made on activation, which arrives through the event loop, so the test must wait
    // for it before changing an edit.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Control<QLineEdit>(form, "Numero")->setText(QStringLiteral("changed"));
    // Holds the text from before the change, as later edits don't reach the copy.
    const TLotRecord saved = form.HeaderAtActivation();
    EXPECT_EQ(saved.LotCode, QStringLiteral("L123"));
    EXPECT_EQ(saved.LotProducerCode, QStringLiteral("P01"));
    EXPECT_EQ(saved.LotProducerName, QStringLiteral("Rossi"));
    EXPECT_EQ(saved.LotNote, QStringLiteral("bio"));
}

TEST(ModDati, FitHeaderCutsAsTheEditsKeep)
{
    TModDati form{TestState().Producers};
    // 45 characters, starting with accented letters, so a cut that counted encoded bytes would end
    // at a different place.
    const QString longText = QStringLiteral("àèìòù") + QString(40, QLatin1Char('x'));
    const struct {
        const char* name;
        QString text;
    } cases[] = {{"empty", QString()},
                 {"short", QStringLiteral("ab")},
                 {"six", QStringLiteral("abcdef")},
                 {"twenty", QString(20, QLatin1Char('y'))},
                 {"long", longText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLotRecord header;
        header.LotCode = c.text;
        header.LotProducerCode = c.text;
        header.LotProducerName = c.text;
        header.LotNote = c.text;
        header.LotProgramCode = QStringLiteral(" 3");
        form.ShowHeader(header);
        const TLotRecord shown = form.Header();
        const TLotRecord fitted = TModDati::FitHeader(header);
        EXPECT_EQ(fitted.LotCode, shown.LotCode);
        EXPECT_EQ(fitted.LotProducerCode, shown.LotProducerCode);
        EXPECT_EQ(fitted.LotProducerName, shown.LotProducerName);
        EXPECT_EQ(fitted.LotNote, shown.LotNote);
        // Program " 3" was set above and must not come through: the result carries the four edited
        // fields and not the program code.
        EXPECT_TRUE(fitted.LotProgramCode.isEmpty());
    }
    TLotRecord note;
    note.LotNote = longText;
    EXPECT_EQ(TModDati::FitHeader(note).LotNote, longText.left(30));
}

}  // namespace
