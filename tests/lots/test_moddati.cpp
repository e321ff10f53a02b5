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

TEST(ModDati, EditsKeepOneCharacterLessThanTheirMaxLength)
{
    TModDati form{TestState().Producers};
    const struct {
        QLineEdit* edit;
        int kept;
    } cases[] = {{form.Numero, 6}, {form.Codice, 6}, {form.Descrizione, 20}, {form.Note, 30}};
    const QString typed(40, QLatin1Char('x'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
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
    form.Numero->setText(QStringLiteral("L123"));
    form.Codice->setText(QStringLiteral("P01"));
    form.Descrizione->setText(QStringLiteral("Rossi"));
    form.Note->setText(QStringLiteral("bio"));
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Numero->setText(QStringLiteral("changed"));
    EXPECT_EQ(form.SavedNumero, QStringLiteral("L123"));
    EXPECT_EQ(form.SavedCodice, QStringLiteral("P01"));
    EXPECT_EQ(form.SavedDescrizione, QStringLiteral("Rossi"));
    EXPECT_EQ(form.SavedNote, QStringLiteral("bio"));
}

}  // namespace
