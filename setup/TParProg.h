#pragma once
// Program parameters "Parametri  Programma": the flags of the machine configuration and the program
// parameters (print font, automatic intervals, exchange folders).
#include "setup/TProgramParams.h"
#include "storage/TMachineConfig.h"

#include <QDialog>
#include <QFont>
#include <QString>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QFontDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TParProg : public QDialog {
    Q_OBJECT
public:
    explicit TParProg(QWidget* parent = nullptr);

    // The four flags and the totals unit from config, "Archiviazione" greyed while a stored lot is
    // continued; FormShow of params; the dialog shown modally. On "Salva" the flags and the unit go
    // back into config (a greyed box keeps its value) and the result is true. The intervals, folders
    // and font changed in the dialog go into params whatever the result.
    bool Execute(TMachineConfig& config, TProgramParams& params, bool resumeLotPending);

    // Hides the barcode and traceability rows, for a machine without them.
    void HideTraceControls();

private:
    // The arrows and their fields, the folder fields and the dialogs' folders from params_.
    void FormShow();
    void UpDown1Click();
    void UpDown2Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

    TProgramParams params_;  // the parameters as the open dialog edits them

    struct Controls {
        QGroupBox* GroupBox1 = nullptr;
        QCheckBox* Archiviazione = nullptr;
        QCheckBox* StpGrammi = nullptr;
        QCheckBox* TxRemoto = nullptr;
        QCheckBox* StampaBolla = nullptr;
        QLabel* Label6 = nullptr;
        QComboBox* TotaliSmb1 = nullptr;
        QPushButton* Button1 = nullptr;
        QPushButton* Button2 = nullptr;
        QLabel* Label1 = nullptr;
        QLineEdit* Delay_refresh = nullptr;
        QSpinBox* UpDown1 = nullptr;
        QLabel* Label2 = nullptr;
        QLineEdit* bardirectory = nullptr;
        QPushButton* Button3 = nullptr;
        QLabel* Label3 = nullptr;
        QLineEdit* delay_update = nullptr;
        QSpinBox* UpDown2 = nullptr;
        QLabel* Label4 = nullptr;
        QLineEdit* Tracciabilita_dir = nullptr;
        QPushButton* Button4 = nullptr;
        QLabel* Label5 = nullptr;
        QLineEdit* tracciabilita_dir_vk = nullptr;
        QPushButton* Button5 = nullptr;
        QFontDialog* FontDialog1 = nullptr;
        QFileDialog* OpenDialog1 = nullptr;
        QFileDialog* SaveDialog1 = nullptr;
    };
    Controls ui_;

    // The folder of the file picked in the dialog started in startDir; none when cancelled.
    std::optional<QString> PickFolder(QFileDialog& dialog, const QString& startDir);
};
