#pragma once
// Program parameters "Parametri  Programma". Its public fields are settings that the rest of the
// program reads: the print font, the two automatic intervals and the three exchange folders.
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
    // continued; FormShow; the dialog shown modally. On "Salva" the flags and the unit go back into
    // config (a greyed box keeps its value) and the result is true. The intervals, folders and font
    // change at once in their fields, whatever the result.
    bool Execute(TMachineConfig& config, bool resumeLotPending);

    // The arrows and their fields, the folder fields and the dialogs' folders from the public fields.
    void FormShow();
    void UpDown1Click();
    void UpDown2Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

    QFont PrintFont;
    int AutoRefreshMinutes = 0;
    int AutoUpdateMinutes = 0;
    QString BarcodeDir;
    QString TraceDir;
    QString SecondTraceDir;

    QGroupBox* GroupBox1;
    QCheckBox* Archiviazione;
    QCheckBox* StpGrammi;
    QCheckBox* TxRemoto;
    QCheckBox* StampaBolla;
    QLabel* Label6;
    QComboBox* TotaliSmb1;
    QPushButton* Button1;
    QPushButton* Button2;
    QLabel* Label1;
    QLineEdit* Delay_refresh;
    QSpinBox* UpDown1;
    QLabel* Label2;
    QLineEdit* bardirectory;
    QPushButton* Button3;
    QLabel* Label3;
    QLineEdit* delay_update;
    QSpinBox* UpDown2;
    QLabel* Label4;
    QLineEdit* Tracciabilita_dir;
    QPushButton* Button4;
    QLabel* Label5;
    QLineEdit* tracciabilita_dir_vk;
    QPushButton* Button5;
    QFontDialog* FontDialog1;
    QFileDialog* OpenDialog1;
    QFileDialog* SaveDialog1;

private:
    // The folder of the file picked in the dialog started in startDir; none when cancelled.
    std::optional<QString> PickFolder(QFileDialog& dialog, const QString& startDir);
};
