#pragma once
// Cell-test display "Test Celle": one reading per line, written by the main loop.
#include <QDialog>
#include <QString>
#include <array>

class QLabel;
struct rcTestCelle;

class TTestCelle : public QDialog {
    Q_OBJECT
public:
    explicit TTestCelle(QWidget* parent = nullptr);

    // The six cell values of a reply, line n from field n, weights scaled above multiplier 1.
    void ShowCells(const rcTestCelle& cells, int weightMultiplier);
    // The text shown on line 1 to 6.
    QString CellText(int line) const;

private:
    struct Controls {
        // Lines 1 to 6: Cella1..Cella4, cella5, cella6 (index 0 unused).
        std::array<QLabel*, 7> Cella{};
    };
    Controls ui_;
};
