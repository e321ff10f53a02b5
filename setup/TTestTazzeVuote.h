#pragma once
// Empty-cup test "Test Tazze Vuote": the unit fires at exit 1 every cup whose empty weight
// deviates beyond the limit, and reports it per line.
#include <QDialog>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class cQZ98;
struct rcCOntrolloTazzeVuote;

class TTestTazzeVuote : public QDialog {
    Q_OBJECT
public:
    explicit TTestTazzeVuote(QWidget* parent = nullptr);

    // LimiteGr := the up-down position in grams (times WeightStep() above 0), at least three digits.
    void UpDown1Click();
    // "Inizio": ends a check that runs, waits 0.432 s, then "N" + the limit in unit steps.
    void Button1Click();
    // One report as the loop takes it (only while Running()): line '1' to '6' gets its cup number
    // and value, the value's digits scaled above multiplier 1 behind its sign.
    void ShowEmptyCupRecord(const rcCOntrolloTazzeVuote& record, int weightMultiplier);
    // Before showing: the up-down at 10, then limitText in LimiteGr.
    void ResetLimit(const QString& limitText);

    // The main window's link holder, read at each use.
    void SetUnitLink(std::unique_ptr<cQZ98>* link) { unitLinkRef_ = link; }
    // 1 once a check has been started, 0 otherwise; the loop shows reports only above 0.
    int Running() const { return running_; }
    void SetRunning(int running) { running_ = running; }
    // Grams per control-unit weight step; 0 or less means no scaling.
    void SetWeightStep(int step) { weightStep_ = step; }
    int WeightStep() const { return weightStep_; }

private:
    struct Controls {
        QPlainTextEdit* Memo1 = nullptr;
        QLineEdit* LimiteGr = nullptr;
        QSpinBox* UpDown1 = nullptr;
        QPushButton* Button1 = nullptr;
        std::array<QLabel*, 7> NTazza{};  // NTazza1..NTazza6 (index 0 unused)
        std::array<QLabel*, 7> Valore{};  // Valore1..Valore6
    };
    Controls ui_;
    std::unique_ptr<cQZ98>* unitLinkRef_ = nullptr;
    int running_ = 0;
    int weightStep_ = 0;
};
