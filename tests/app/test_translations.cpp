// Qt's own buttons in Italian, as the program body loads them.
#include "app/QtTranslations.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The box must have been given this button, as button() returns null otherwise. Qt marks the
// shortcut letter with '&', dropped here to compare the bare word.
QString Caption(QMessageBox& box, QMessageBox::StandardButton which)
{
    return box.button(which)->text().remove(QLatin1Char('&'));
}

TEST(QtTranslations, StandardButtonsReadInItalian)
{
    // Installed before the box is made, so that its buttons are created with the Italian texts
    // available.
    QTranslator* translator = InstallQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "qtbase_it not found (package qt6-translations-l10n)";
    QMessageBox box(QMessageBox::Question, QStringLiteral("Orvane"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(Caption(box, QMessageBox::Yes), QStringLiteral("Sì"));
    EXPECT_EQ(Caption(box, QMessageBox::No), QStringLiteral("No"));
    EXPECT_EQ(Caption(box, QMessageBox::Cancel), QStringLiteral("Annulla"));
    // The application outlives this test, so the translator is taken out before it is deleted.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

}  // namespace
