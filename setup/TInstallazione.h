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

    // Fills every control but tiptara (ShowTareType) from config and settings (the two three-step magnet items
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
    // "Stampa": the installation sheet of the controls as they stand, in the print font; changes nothing.
    void Button2Click();
    void SpeedButton1Click();

    // The tare type as settings give it; the list keeps the choice between openings otherwise.
    void ShowTareType(const TInstallSettings& settings);
    // The font of the installation sheet.
    void SetPrintFont(const QFont& font);

private:
    struct Controls {
        QComboBox* ComSel1 = nullptr;
        QComboBox* ComSel2 = nullptr;
        QComboBox* LineeSel1 = nullptr;
        QComboBox* UsciteSel2 = nullptr;
        QLineEdit* NumTazze1 = nullptr;
        QComboBox* TipoAttivMagn1 = nullptr;
        QLineEdit* pgest = nullptr;
        QLineEdit* distfc = nullptr;
        QLineEdit* rittara = nullptr;
        // Tare type: 0 per line, 1 per cup, 2..7 incremental in steps of 1..6 g.
        QComboBox* tiptara = nullptr;
        QLineEdit* DurataMagn = nullptr;
        QToolButton* SpeedButton1 = nullptr;
        QPushButton* Button1 = nullptr;  // "Salva"
        QPushButton* Button2 = nullptr;  // "Stampa"
        QGroupBox* GroupBox1 = nullptr;  // "Parametri Pesatura"
        QLineEdit* FaseZero = nullptr;
        QLineEdit* Apertura = nullptr;
        std::array<QLineEdit*, 7> Ini{};      // [1..6]
        std::array<QLineEdit*, 7> Fin{};      // [1..6]
        std::array<QLineEdit*, 7> Kappa{};    // [1..6]
        std::array<QLineEdit*, 31> Dist{};    // [1..30]
        std::array<QLabel*, 31> DistLabel{};  // [1..30]
    };
    Controls ui_;

    int encoderDirection_ = 0;
    QFont printFont_{QStringLiteral("Arial"), 8};  // the report font

    void ShowEncoderDirection();

    int filledDuration_ = 0;  // the magnet duration the last Fill showed
};
