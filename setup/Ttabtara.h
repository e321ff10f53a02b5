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

    // The link asked, the progress dialog that collects the reply, and holdLoop, which holds the
    // main loop off the port (true) or hands it back (false).
    void SetLink(cQZ98* unitLink, TTrasfView* transfer, std::function<void(bool)> holdLoop);

    // The request argument for a cup count: "001" and the count in three digits; empty when
    // the count is outside 1 to 999.
    static QString RequestArgument(int cups);
    // The table for cups cups: the count, its request argument and, for a count of 1 to 999, rows numbered
    // 1 to cups, the tares kept; for any other count the rows stay and Transfer1 refuses.
    void SetCups(int cups);
    // Columns 1 to 6 from a reply of 24 characters per cup.
    void FillTares(const QString& reply);
    // Asks for the table and collects it; true when a whole reply was read into the grid.
    // Whatever the outcome, the main loop has the port back and the port's input is drained.
    bool Transfer1();
    void Button1Click();

private:
    struct Controls {
        QTableWidget* StringGrid1 = nullptr;
        QPushButton* Button1 = nullptr;
    };
    Controls ui_;

    cQZ98* unitLink_ = nullptr;
    QString requestArg_;  // RequestArgument(cupCount_)
    int cupCount_ = 0;
    TTrasfView* transfer_ = nullptr;
    std::function<void(bool)> holdLoop_;
};
