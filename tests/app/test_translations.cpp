// Qt's own buttons in Italian, as the program body loads them.
#include "app/QtTranslations.h"

#include "FormControl.h"
#include "lots/TListaBolle.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The & marks the keyboard shortcut and is dropped for the comparison. The box must hold the
// button asked for, since its pointer is used unchecked.
QString Caption(QMessageBox& box, QMessageBox::StandardButton which)
{
    return box.button(which)->text().remove(QLatin1Char('&'));
}

TEST(QtTranslations, StandardButtonsReadInItalian)
{
    QTranslator* translator = InstallQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "qtbase_it not found (package qt6-translations-l10n)";
    // Made after the translator is installed, so that its buttons take their captions from it.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Orvane"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(Caption(box, QMessageBox::Yes), QStringLiteral("Sì"));
    EXPECT_EQ(Caption(box, QMessageBox::No), QStringLiteral("No"));
    EXPECT_EQ(Caption(box, QMessageBox::Cancel), QStringLiteral("Annulla"));
    // Taken off the application before deletion, so that later tests run without it.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

// Whatever the machine's locale, the pickers read Italian: "gen" for January, day before month.
TEST(QtTranslations, DatePickersReadInItalian)
{
    const QLocale before;
    // A US default first, so that the Italian texts below cannot come from the machine's own
    // locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    UseItalianLocale();
    // Built after the locale change, because a widget takes the default locale when it is created.
    TListaBolle list;
    // Day and month differ, so a swapped order would show as 01/04; the date is also a Monday.
    Control<QDateEdit>(list, "Date_ini")->setDate(QDate(2027, 1, 4));
    EXPECT_EQ(Control<QDateEdit>(list, "Date_ini")->text(), QStringLiteral("04/01/2027"));
    EXPECT_EQ(Control<QDateEdit>(list, "Date_ini")->locale().monthName(1, QLocale::ShortFormat), QStringLiteral("gen"));
    EXPECT_EQ(Control<QDateEdit>(list, "Date_ini")->calendarWidget()->locale().monthName(1), QStringLiteral("gennaio"));
    EXPECT_EQ(Control<QDateEdit>(list, "Date_ini")->calendarWidget()->locale().dayName(1, QLocale::ShortFormat),
              QStringLiteral("lun"));
    // The checks above are EXPECTs, so a failed one still reaches this restoring line.
    QLocale::setDefault(before);
}

}  // namespace
