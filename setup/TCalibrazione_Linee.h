#pragma once
// Line calibration "Calibrazione Linee": the Kappa of each line, set by the unit's automatic
// procedure or edited by hand.
#include <QDialog>
#include <QLabel>
#include <array>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;
class cQZ98;
struct rcCalibrazioneLinee;

// The animation that plays while the automatic procedure runs; its active state is the form's
// only record that a procedure runs.
class TAnimate : public QLabel {
    Q_OBJECT
public:
    explicit TAnimate(QWidget* parent = nullptr);
    bool Active() const { return active_; }
    void Play();
    void Stop();

private:
    void ShowFrame();
    QTimer* timer_;
    bool active_ = false;
    int frame_ = 0;
};

class TCalibrazione_Linee : public QDialog {
    Q_OBJECT
public:
    explicit TCalibrazione_Linee(QWidget* parent = nullptr);

    // "Inizia": the sample weight rounded down to WeightStep(), 150 to 4999 g, "P" + four digits.
    void Button1Click();
    // "Fine", and closing the window: ESC when a procedure runs, then every control enabled.
    void Button2Click();
    void FormClose();
    // "Salva": closes with OK.
    void Button3Click();
    // "+5gr", "+1gr", "-1gr", "-5gr": every Kappa edit shifted within its limits.
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

    // Before showing: the Kappa edits from the stored values (lines 1 to 6), passes and weights empty.
    void FillKappa(const std::array<int, 7>& kappa);
    // After OK: each line whose edit holds a Kappa of 0 to 9999 takes it, the others keep theirs;
    // the result is what is stored and what the Kappa string carries.
    void ReadKappa(std::array<int, 7>& kappa) const;
    // Six four-digit zero-padded fields, lines 1 to 6.
    static QString KappaString(const std::array<int, 7>& kappa);
    // One record as the loop takes it: line 1 to 6 shows its passes, weight (scaled above
    // multiplier 1) and the unit's Kappa, right-justified in four characters.
    void ShowCalibrationRecord(const rcCalibrazioneLinee& record, int weightMultiplier);
    // The sample weight's text.
    void SetSampleWeight(const QString& grams);

    // The main window's link holder, read at each use.
    void SetUnitLink(std::unique_ptr<cQZ98>* link) { unitLinkRef_ = link; }
    // The sample weight is brought down to a multiple of this step.
    void SetWeightStep(int step) { weightStep_ = step; }
    int WeightStep() const { return weightStep_; }

protected:
    void done(int result) override;

private:
    struct Controls {
        QLineEdit* PesoCamp = nullptr;  // sample weight
        QPushButton* Button1 = nullptr;
        QPushButton* Button2 = nullptr;
        TAnimate* Animate1 = nullptr;
        std::array<QLineEdit*, 7> Kappa{};  // Kappa1..Kappa6 (index 0 unused)
        std::array<QLabel*, 7> NPass{};     // NPass1..NPass6
        std::array<QLabel*, 7> Peso{};      // Peso1..Peso6
        QPushButton* Button3 = nullptr;
        QGroupBox* GroupBox1 = nullptr;        // "Correzione errori"
        std::array<QPushButton*, 5> BitBtn{};  // BitBtn1..BitBtn4
    };
    Controls ui_;
    std::unique_ptr<cQZ98>* unitLinkRef_ = nullptr;
    int weightStep_ = 0;

    void SetRunning(bool running);
    void Shift(int delta, bool up);
};
