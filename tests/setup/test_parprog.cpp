// The program parameters dialog: flags and unit on Salva, arrows, folder pickers and font at once.
#include "TempDir.h"
#include "platform/ModalForm.h"
#include "setup/TParProg.h"
#include "storage/MachineConfigFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

struct ModalScript {
    explicit ModalScript(ModalHandler handler) { SetModalHandler(std::move(handler)); }
    ~ModalScript() { SetModalHandler({}); }
};

TMachineConfig Flags(int archiving, int printAtEnd, int remote, int grams, int inGrams)
{
    TMachineConfig c;
    c.ArchivingEnabled = archiving;
    c.PrintLotAtEnd = printAtEnd;
    c.RemoteTransmission = remote;
    c.PrintGramWeights = grams;
    c.TotalsInGrams = inGrams;
    return c;
}

TEST(ParProg, SalvaTakesTheFlagsAndTheUnit)
{
    TParProg form;
    TMachineConfig config = Flags(1, 0, 1, 0, 1);
    bool shownInGrams = false;
    const ModalScript script([&](QDialog&) {
        shownInGrams = form.TotaliSmb1->currentText() == QStringLiteral("grammi");
        EXPECT_TRUE(form.Archiviazione->isChecked());
        EXPECT_FALSE(form.StampaBolla->isChecked());
        form.TotaliSmb1->setCurrentIndex(1);
        form.StampaBolla->setChecked(true);
        form.TxRemoto->setChecked(false);
        form.Button1->click();
        return form.result();
    });
    ASSERT_TRUE(form.Execute(config, false));
    EXPECT_TRUE(shownInGrams);
    EXPECT_EQ(config.ArchivingEnabled, 1);
    EXPECT_EQ(config.PrintLotAtEnd, 1);
    EXPECT_EQ(config.RemoteTransmission, 0);
    EXPECT_EQ(config.PrintGramWeights, 0);
    EXPECT_EQ(config.TotalsInGrams, 0);
}

TEST(ParProg, CancelKeepsTheFlagsAndAGreyedArchivingKeepsItsValue)
{
    TParProg form;
    TMachineConfig config = Flags(0, 1, 1, 1, 0);
    {
        const ModalScript script([&](QDialog&) {
            EXPECT_EQ(form.TotaliSmb1->currentText(), QStringLiteral("Kilogrammi"));
            form.StampaBolla->setChecked(false);
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(form.Execute(config, false));
    }
    EXPECT_EQ(config.PrintLotAtEnd, 1);

    config.ArchivingEnabled = 1;
    const ModalScript script([&](QDialog&) {
        EXPECT_FALSE(form.Archiviazione->isEnabled());
        form.Button1->click();
        return form.result();
    });
    ASSERT_TRUE(form.Execute(config, true));
    EXPECT_EQ(config.ArchivingEnabled, 1);
}

TEST(ParProg, ArrowsShowAndStoreTheirPositionAtOnceWithinTheirRange)
{
    TParProg form;
    EXPECT_EQ(form.Delay_refresh->text(), QStringLiteral(" 0"));
    form.AutoRefreshMinutes = 0;
    form.AutoUpdateMinutes = 59;
    form.FormShow();
    form.UpDown1->stepDown();
    EXPECT_EQ(form.Delay_refresh->text(), QStringLiteral(" 0"));
    form.UpDown1->stepUp();
    EXPECT_EQ(form.Delay_refresh->text(), QStringLiteral(" 1"));
    EXPECT_EQ(form.AutoRefreshMinutes, 1);
    form.UpDown2->stepUp();
    EXPECT_EQ(form.delay_update->text(), QStringLiteral("59"));
    EXPECT_EQ(form.AutoUpdateMinutes, 59);

    // A value above the range, as read from the file, stays in its field until an arrow moves.
    form.AutoRefreshMinutes = 75;
    form.FormShow();
    EXPECT_EQ(form.Delay_refresh->text(), QStringLiteral("75"));
    EXPECT_EQ(form.AutoRefreshMinutes, 75);
    form.UpDown1->stepDown();
    EXPECT_EQ(form.AutoRefreshMinutes, 58);
}

TEST(ParProg, FolderPickersTakeTheFolderOfThePickedFileAtOnce)
{
    TempDir dir;
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("trace")));
    const QString trace = dir.File(QStringLiteral("trace"));
    TParProg form;
    form.BarcodeDir = dir.Path();
    form.TraceDir = QStringLiteral("F:\\");
    form.SecondTraceDir = QStringLiteral("F:\\");
    TMachineConfig config = Flags(1, 1, 1, 1, 1);
    QString startedIn;
    const ModalScript script([&](QDialog& shown) {
        if (&shown == &form) {
            form.Button4->click();  // picked
            form.Button5->click();  // cancelled
            return int(QDialog::Rejected);
        }
        auto& files = static_cast<QFileDialog&>(shown);
        if (startedIn.isNull()) {
            startedIn = files.directory().absolutePath();
            files.selectFile(trace + QStringLiteral("/a"));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(form.Execute(config, false));
    EXPECT_EQ(form.TraceDir, trace);
    EXPECT_EQ(form.Tracciabilita_dir->text(), trace);
    EXPECT_EQ(form.SecondTraceDir, QStringLiteral("F:\\"));
    EXPECT_EQ(form.tracciabilita_dir_vk->text(), QStringLiteral("F:\\"));
    EXPECT_EQ(form.bardirectory->text(), dir.Path());
}

TEST(ParProg, FontDialogChangesThePrintFontOnlyOnOk)
{
    TParProg form;
    QFont arial(QStringLiteral("Arial"), 8);
    arial.setBold(true);
    form.PrintFont = arial;
    {
        const ModalScript script([&](QDialog& shown) {
            auto& dialog = static_cast<QFontDialog&>(shown);
            EXPECT_EQ(dialog.currentFont().pointSize(), 8);
            QFont other = dialog.currentFont();
            other.setPointSize(14);
            dialog.setCurrentFont(other);
            return int(QDialog::Rejected);
        });
        form.Button2->click();
    }
    EXPECT_EQ(form.PrintFont.pointSize(), 8);
    const ModalScript script([&](QDialog& shown) {
        auto& dialog = static_cast<QFontDialog&>(shown);
        QFont other = dialog.currentFont();
        other.setPointSize(14);
        other.setItalic(true);
        dialog.setCurrentFont(other);
        return int(QDialog::Accepted);
    });
    form.Button2->click();
    EXPECT_EQ(form.PrintFont.pointSize(), 14);
    EXPECT_TRUE(form.PrintFont.italic());
}

}  // namespace
