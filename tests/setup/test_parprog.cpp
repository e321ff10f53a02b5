// The program parameters dialog: flags and unit on Salva, arrows, folder pickers and font at once.
#include "FormControl.h"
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

// The handler stands in for the modal loop while this object lives. The destructor takes it away
// again, so a lambda that refers to a test's local variables cannot be called after they are gone.
// Declare the script after the variables it captures.
struct ModalScript {
    explicit ModalScript(ModalHandler handler) { SetModalHandler(std::move(handler)); }
    ~ModalScript() { SetModalHandler({}); }
};

// The five values are plain ints in a fixed order, so two swapped arguments would compile
// unnoticed.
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
    TProgramParams params;
    TMachineConfig config = Flags(1, 0, 1, 0, 1);
    // It starts as false and is set inside the script, so the later check also proves that the
    // script ran at all.
    bool shownInGrams = false;
    const ModalScript script([&](QDialog&) {
        shownInGrams = Control<QComboBox>(form, "TotaliSmb1")->currentText() == QStringLiteral("grammi");
        EXPECT_TRUE(Control<QCheckBox>(form, "Archiviazione")->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(form, "StampaBolla")->isChecked());
        // Entry 1 is the kilogram unit: TotalsInGrams goes in as 1 and has to come out as 0.
        Control<QComboBox>(form, "TotaliSmb1")->setCurrentIndex(1);
        Control<QCheckBox>(form, "StampaBolla")->setChecked(true);
        Control<QCheckBox>(form, "TxRemoto")->setChecked(false);
        // The click on Salva sets the dialog's result, and the script hands that on as if the
        // modal loop had ended with it.
        Control<QPushButton>(form, "Button1")->click();
        return form.result();
    });
    ASSERT_TRUE(form.Execute(config, params, false));
    EXPECT_TRUE(shownInGrams);
    // Archiving and the gram weights are not touched in the script and keep 1 and 0, while the two
    // boxes that were changed swap their values.
    EXPECT_EQ(config.ArchivingEnabled, 1);
    EXPECT_EQ(config.PrintLotAtEnd, 1);
    EXPECT_EQ(config.RemoteTransmission, 0);
    EXPECT_EQ(config.PrintGramWeights, 0);
    EXPECT_EQ(config.TotalsInGrams, 0);
}

TEST(ParProg, CancelKeepsTheFlagsAndAGreyedArchivingKeepsItsValue)
{
    TParProg form;
    TProgramParams params;
    TMachineConfig config = Flags(0, 1, 1, 1, 0);
    {
        // The inner block ends this script before the next one is installed. If it lived longer,
        // its destructor would remove the handler of the second.
        const ModalScript script([&](QDialog&) {
            EXPECT_EQ(Control<QComboBox>(form, "TotaliSmb1")->currentText(), QStringLiteral("Kilogrammi"));
            Control<QCheckBox>(form, "StampaBolla")->setChecked(false);
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(form.Execute(config, params, false));
    }
    EXPECT_EQ(config.PrintLotAtEnd, 1);

    // Archiving is set to 1 before the greyed run, so storing a disabled box as 0 would be
    // noticed. The third argument of Execute is what greys it.
    config.ArchivingEnabled = 1;
    const ModalScript script([&](QDialog&) {
        EXPECT_FALSE(Control<QCheckBox>(form, "Archiviazione")->isEnabled());
        Control<QPushButton>(form, "Button1")->click();
        return form.result();
    });
    ASSERT_TRUE(form.Execute(config, params, true));
    EXPECT_EQ(config.ArchivingEnabled, 1);
}

TEST(ParProg, ArrowsShowAndStoreTheirPositionAtOnceWithinTheirRange)
{
    TParProg form;
    EXPECT_EQ(Control<QLineEdit>(form, "Delay_refresh")->text(), QStringLiteral(" 0"));
    QSpinBox* refresh = Control<QSpinBox>(form, "UpDown1");
    QLineEdit* refreshField = Control<QLineEdit>(form, "Delay_refresh");
    TMachineConfig config = Flags(1, 1, 1, 1, 1);
    TProgramParams params;
    // One value stands at the lower end of the range and the other at the upper, so a single step
    // can test each limit: down from 0 stays at 0, and up from 59 stays at 59.
    params.AutoRefreshMinutes = 0;
    params.AutoUpdateMinutes = 59;
    {
        const ModalScript script([&](QDialog&) {
            refresh->stepDown();
            EXPECT_EQ(refreshField->text(), QStringLiteral(" 0"));
            refresh->stepUp();
            EXPECT_EQ(refreshField->text(), QStringLiteral(" 1"));
            Control<QSpinBox>(form, "UpDown2")->stepUp();
            EXPECT_EQ(Control<QLineEdit>(form, "delay_update")->text(), QStringLiteral("59"));
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(form.Execute(config, params, false));
    }
    // The dialog was cancelled, yet the step is kept. Arrows write to the parameters as they move,
    // unlike the flags, which wait for Salva.
    EXPECT_EQ(params.AutoRefreshMinutes, 1);
    EXPECT_EQ(params.AutoUpdateMinutes, 59);

    // A value above the range, as read from the file, stays in its field until an arrow moves.
    params.AutoRefreshMinutes = 75;
    {
        const ModalScript script([&](QDialog&) {
            EXPECT_EQ(refreshField->text(), QStringLiteral("75"));
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(form.Execute(config, params, false));
    }
    EXPECT_EQ(params.AutoRefreshMinutes, 75);
    const ModalScript script([&](QDialog&) {
        refresh->stepDown();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(form.Execute(config, params, false));
    // The spin box cannot hold 75 and stops at its maximum of 59, while the field still shows 75.
    // One step down therefore starts from 59 and gives 58, not 74.
    EXPECT_EQ(params.AutoRefreshMinutes, 58);
}

TEST(ParProg, FolderPickersTakeTheFolderOfThePickedFileAtOnce)
{
    TempDir dir;
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("trace")));
    const QString trace = dir.File(QStringLiteral("trace"));
    TParProg form;
    TProgramParams params;
    params.BarcodeDir = dir.Path();
    // Both trace folders start with the same text, so a pick stored in the wrong one, or a cancel
    // that clears its folder, can be seen.
    params.TraceDir = QStringLiteral("F:\\");
    params.SecondTraceDir = QStringLiteral("F:\\");
    TMachineConfig config = Flags(1, 1, 1, 1, 1);
    QString startedIn;
    // One handler serves the form and the dialogs it opens, told apart by address. The clicks
    // inside the form's branch call this handler again before the outer call has returned.
    const ModalScript script([&](QDialog& shown) {
        if (&shown == &form) {
            Control<QPushButton>(form, "Button4")->click();  // picked
            Control<QPushButton>(form, "Button5")->click();  // cancelled
            return int(QDialog::Rejected);
        }
        auto& files = static_cast<QFileDialog&>(shown);
        // A null text marks the first file dialog, which is accepted. Once the text is set, the
        // next dialog is taken as the second and is cancelled.
        if (startedIn.isNull()) {
            startedIn = files.directory().absolutePath();
            // A file inside the folder is selected, so the expected result is its folder and not
            // the path ending in "/a".
            files.selectFile(trace + QStringLiteral("/a"));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(form.Execute(config, params, false));
    // The form itself was rejected, so the folder must have been stored at the moment of the pick.
    EXPECT_EQ(params.TraceDir, trace);
    EXPECT_EQ(Control<QLineEdit>(form, "Tracciabilita_dir")->text(), trace);
    EXPECT_EQ(params.SecondTraceDir, QStringLiteral("F:\\"));
    EXPECT_EQ(Control<QLineEdit>(form, "tracciabilita_dir_vk")->text(), QStringLiteral("F:\\"));
    EXPECT_EQ(Control<QLineEdit>(form, "bardirectory")->text(), dir.Path());
}

TEST(ParProg, FontDialogChangesThePrintFontOnlyOnOk)
{
    TParProg form;
    TMachineConfig config = Flags(1, 1, 1, 1, 1);
    TProgramParams params;
    QFont arial(QStringLiteral("Arial"), 8);
    arial.setBold(true);
    params.PrintFont = arial;
    // The form clicks "Font Stampe"; the font dialog answers with accept.
    auto pickFont = [&](int accept) {
        // The same handler answers first for the form, where it clicks the font button, and then
        // for the font dialog which that click opens.
        const ModalScript script([&form, accept](QDialog& shown) {
            if (&shown == &form) {
                Control<QPushButton>(form, "Button2")->click();
                return int(QDialog::Rejected);
            }
            auto& dialog = static_cast<QFontDialog&>(shown);
            if (accept == QDialog::Rejected) {
                // The size of 8 shows that the dialog opens on the current print font.
                EXPECT_EQ(dialog.currentFont().pointSize(), 8);
            }
            QFont other = dialog.currentFont();
            // Size 14 is set in the cancelled run too, so a print font still at 8 afterwards
            // proves that the dialog's choice was dropped.
            other.setPointSize(14);
            if (accept == QDialog::Accepted)
                other.setItalic(true);
            dialog.setCurrentFont(other);
            return accept;
        });
        EXPECT_FALSE(form.Execute(config, params, false));
    };
    // The cancelled run comes first because its checks need the font to be at size 8 still.
    pickFont(QDialog::Rejected);
    EXPECT_EQ(params.PrintFont.pointSize(), 8);
    pickFont(QDialog::Accepted);
    EXPECT_EQ(params.PrintFont.pointSize(), 14);
    EXPECT_TRUE(params.PrintFont.italic());
}

}  // namespace
