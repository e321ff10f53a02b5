#pragma once
// Stored-weight test display "TEST NETTO MEMORIZZATO": cup, tare and net per line.
#include <QDialog>
#include <QString>
#include <array>

class QLabel;
struct rcTestCelle;
struct rcTestMemorizzato;

class TTestMem : public QDialog {
    Q_OBJECT
public:
    explicit TTestMem(QWidget* parent = nullptr);

    // The TARA row before the test: "0000" on every line.
    void ClearTares();
    // The cell tares of an "R" reply: field n as a number (times the multiplier above 0),
    // right-justified in four characters with blanks.
    void ShowTares(const rcTestCelle& tares, int weightMultiplier);
    // One line (1 to 6) of the stored test as the loop takes it: a zero tare ("   0") keeps the
    // tare shown; tare and net scaled above multiplier 1.
    void ShowStoredLine(int line, const rcTestMemorizzato& values, int weightMultiplier);
    // The net shown on line 1 to 6.
    QString NetText(int line) const;

private:
    struct Controls {
        // Lines 1 to 6 (index 0 unused): Ntazza1..Ntazza4, NTazza5, NTazza6; Tara1..6; Netto1..6.
        std::array<QLabel*, 7> Ntazza{};
        std::array<QLabel*, 7> Tara{};
        std::array<QLabel*, 7> Netto{};
    };
    Controls ui_;
};
