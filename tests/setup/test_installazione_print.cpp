// "Stampa" of the installation dialog: the sheet of the controls as they stand, nothing changed.
#include "FileSizeLimit.h"
#include "FormControl.h"
#include "InstallLayout.h"
#include "PdfText.h"
#include "RecordingMessages.h"
#include "TempDir.h"
#include "platform/PrinterCanvas.h"
#include "setup/TInstallazione.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A scratch folder whose installazione.pdf takes what is printed while it lives.
struct PrintedSheet {
    // Members are built in this order, since pdf needs the folder and printTo needs the path; on
    // leaving the scope the folder is the last to go.
    TempDir dir;
    const QString pdf = dir.File(QStringLiteral("installazione.pdf"));
    PdfText::PrintTo printTo{pdf};
};

TEST(InstallazionePrint, StampaPrintsTheControlsAsTheyStandAndChangesNothing)
{
    const PrintedSheet sheet;
    const QString& pdf = sheet.pdf;
    TMachineConfig config = InstallLayout(2, 3, 12, 250);
    for (int i = 1; i <= 6; ++i) {
        config.ReadWindowStart[size_t(i)] = 20 + i;
        config.ReadWindowEnd[size_t(i)] = 60 + i;
        config.LineKappa[size_t(i)] = 1000 + i;
    }
    for (int e = 1; e <= 30; ++e)
        config.ExitDistance[size_t(e)] = e;
    TInstallSettings settings;
    settings.MagnetDuration = 45;
    settings.EncoderDirection = 1;
    TInstallazione form;
    // The form is filled directly and never opened; Stampa works on the controls alone.
    form.Fill(config, settings, 1);
    Control<QLineEdit>(form, "Kappa2")->setText(QStringLiteral("1234"));  // typed, not saved
    Control<QPushButton>(form, "Button2")->click();

    const QStringList lines = PdfText::Lines(pdf);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.contains(QStringLiteral("Porta Comunicazione con centralina = COM2")))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Numero Linee = 3")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Numero Uscite = 12")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Verso Encoder = DESTRA")));
    EXPECT_TRUE(lines.contains(QStringLiteral("inizio L2 = 22 Fine L2 = 62 Kappa L2 = 1234")))
        << lines.join('\n').toStdString();
    EXPECT_EQ(PdfText::Pages(pdf), 1);

    // The dialog keeps what it showed; nothing is taken into the configuration.
    EXPECT_EQ(Control<QLineEdit>(form, "Kappa2")->text(), QStringLiteral("1234"));
    EXPECT_EQ(config.LineKappa[2], 1002);
}

TEST(InstallazionePrint, TheDurationPrintsTheCharactersItsFieldShows)
{
    // The sheet prints what the field displays, not the stored number: 5 prints as 05, 100 takes
    // three digits, and a typed 7 prints as 70 because the empty second position shows 0.
    const struct {
        int stored;
        const char* typed;  // nullptr: as filled
        const char* line;
    } cases[] = {
        {50, nullptr, "Tipo attivazione magneti = 100% 50 %"}, {5, nullptr, "Tipo attivazione magneti = 100% 05 %"},
        {0, nullptr, "Tipo attivazione magneti = 100% 00 %"},  {100, nullptr, "Tipo attivazione magneti = 100% 100 %"},
        {50, "7", "Tipo attivazione magneti = 100% 70 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const PrintedSheet sheet;
        const QString& pdf = sheet.pdf;
        TMachineConfig config;
        // With the other settings at their defaults, type 2 selects the 100% item, which begins
        // the value on each expected line.
        config.MagnetActivationType = 2;
        TInstallSettings settings;
        settings.MagnetDuration = c.stored;
        TInstallazione form;
        form.Fill(config, settings, 1);
        if (c.typed)
            Control<QLineEdit>(form, "DurataMagn")->setText(QString::fromLatin1(c.typed));
        Control<QPushButton>(form, "Button2")->click();
        const QStringList lines = PdfText::Lines(pdf);
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.line))) << lines.join('\n').toStdString();
    }
}

TEST(InstallazionePrint, APrinterThatFailsOnThePageIsToldInABox)
{
    const PrintedSheet sheet;
    const QString& pdf = sheet.pdf;
    RecordingMessages messages;
    TMachineConfig config;
    TInstallSettings settings;
    TInstallazione form;
    form.Fill(config, settings, 1);
    Control<QPushButton>(form, "Button2")->click();
    // The first print succeeds and gives the full size of the file, from which the limit for the
    // failing one is worked out.
    const qint64 whole = QFileInfo(pdf).size();
    ASSERT_GT(whole, 1024);
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
    // Removing the finished file makes the second print write its own from the beginning.
    ASSERT_TRUE(QFile::remove(pdf));
    {
        // Half the full size makes writing fail partway through the sheet. The inner scope lifts
        // the limit again before the messages are compared, so it covers the print and nothing
        // after it.
        const FileSizeLimit full{rlim_t(whole / 2)};
        ASSERT_TRUE(full.Active());
        Control<QPushButton>(form, "Button2")->click();
    }
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Errore della stampante: la stampa non è stata completata!")});
}

// In a QDialog, Enter normally clicks a default button, and push buttons can take that role by
// themselves. Here it must trigger neither Stampa nor Salva, whichever kind of field has the
// focus.
TEST(InstallazionePrint, EnterInAFieldNeitherPrintsNorSaves)
{
    const PrintedSheet sheet;
    const QString& pdf = sheet.pdf;
    TMachineConfig config = InstallLayout(1, 4, 15, 100);
    TInstallSettings settings = DefaultSettings();
    TInstallazione form;
    form.Fill(config, settings, 1);
    form.show();
    // Key events need a window that is really up, so the test waits for it before setting the
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (QWidget* field :
         std::initializer_list<QWidget*>{Control<QLineEdit>(form, "NumTazze1"), Control<QLineEdit>(form, "DurataMagn"),
                                         Control<QLineEdit>(form, "Kappa3"), Control<QLineEdit>(form, "Dist1")}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        // Qt reports the main key and the one on the number pad as different keys, so both are
        // pressed.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(field, key);
        EXPECT_FALSE(QFile::exists(pdf));
        // The result alone would not show a cancel, because Rejected is also 0; the dialog must
        // still be visible too.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.result(), 0);
    }
    // The buttons still do their work when clicked.
    Control<QPushButton>(form, "Button2")->click();
    EXPECT_TRUE(QFile::exists(pdf));
    Control<QPushButton>(form, "Button1")->click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
}

}  // namespace
