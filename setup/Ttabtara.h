#pragma once
// Cup tare table "TABELLA TARA": one row per cup, the tares of lines 1 to 6.
#include <QDialog>
#include <QString>

#include <functional>

class QPushButton;
class QTableWidget;
class TTrasfView;
class cQZ98;

class Ttabtara : public QDialog {
    Q_OBJECT
public:
    explicit Ttabtara(QWidget* parent = nullptr);

    QTableWidget* StringGrid1 = nullptr;
    QPushButton* Button1 = nullptr;

    cQZ98* UnitLinkRef = nullptr;
    QString RequestArg;  // RequestArgument(CupCount)
    int CupCount = 0;
    TTrasfView* Transfer = nullptr;
    // Holds the main loop off the port (true) or hands it back (false).
    std::function<void(bool)> HoldLoop;

    // The request argument for a cup count: "001" and the count in three digits; empty when
    // the count is outside 1 to 999.
    static QString RequestArgument(int cups);
    // The table for cups cups: CupCount, RequestArg and, for a count of 1 to 999, rows numbered
    // 1 to cups, the tares kept; for any other count the rows stay and Transfer1 refuses.
    void SetCups(int cups);
    // Columns 1 to 6 from a reply of 24 characters per cup.
    void FillTares(const QString& reply);
    // Asks for the table and collects it; true when a whole reply was read into the grid.
    // Whatever the outcome, the main loop has the port back and the port's input is drained.
    bool Transfer1();
    void Button1Click();
};
