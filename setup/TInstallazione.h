#pragma once
// Installation settings "Installazione", reached behind the installation password.
#include "setup/TInstallSettings.h"
#include "storage/TMachineConfig.h"

#include <QDialog>
#include <QFont>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TInstallazione : public QDialog {
    Q_OBJECT
public:
    explicit TInstallazione(QWidget* parent = nullptr);

    // Fills every control but tiptara from config and settings (the two three-step magnet items
    // added while boardType is above 1), shows the dialog and removes those items again. On "Salva"
    // the controls' values go back into config and settings and the result is true; closed any
    // other way nothing changes.
    bool Execute(TMachineConfig& config, TInstallSettings& settings, int boardType);

    void Fill(const TMachineConfig& config, const TInstallSettings& settings, int boardType);
    // The values of the controls into config and settings, in the order of the save.
    void Take(TMachineConfig& config, TInstallSettings& settings) const;

    // "Salva": closes with OK when every value fits what its field can carry; otherwise an error
    // box names the field and the dialog stays open.
    void Button1Click();
    // "Stampa": the installation sheet of the controls as they stand, in PrintFont; changes nothing.
    void Button2Click();
    void SpeedButton1Click();

    QComboBox* ComSel1;
    QComboBox* ComSel2;
    QComboBox* LineeSel1;
    QComboBox* UsciteSel2;
    QLineEdit* NumTazze1;
    QComboBox* TipoAttivMagn1;
    QLineEdit* pgest;
    QLineEdit* distfc;
    QLineEdit* rittara;
    // Tare type: 0 per line, 1 per cup, 2..7 incremental in steps of 1..6 g.
    QComboBox* tiptara;
    QLineEdit* DurataMagn;
    QToolButton* SpeedButton1;
    QPushButton* Button1;  // "Salva"
    QPushButton* Button2;  // "Stampa"
    QGroupBox* GroupBox1;  // "Parametri Pesatura"
    QLineEdit* FaseZero;
    QLineEdit* Apertura;
    std::array<QLineEdit*, 7> Ini{};      // [1..6]
    std::array<QLineEdit*, 7> Fin{};      // [1..6]
    std::array<QLineEdit*, 7> Kappa{};    // [1..6]
    std::array<QLineEdit*, 31> Dist{};    // [1..30]
    std::array<QLabel*, 31> DistLabel{};  // [1..30]

    int EncoderDirection = 0;
    QFont PrintFont{QStringLiteral("Arial"), 8};  // the report font, set by the caller

private:
    void ShowEncoderDirection();

    int filledDuration_ = 0;  // the magnet duration the last Fill showed
};
