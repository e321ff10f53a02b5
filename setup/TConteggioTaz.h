#pragma once
// Cup count "Conteggio Tazze": a marked cup passed twice gives the cups per line.
#include <QDialog>
#include <memory>

class cQZ98;
class QTimer;

class QLabel;
class QLineEdit;
class QPushButton;

class TConteggioTaz : public QDialog {
    Q_OBJECT
public:
    explicit TConteggioTaz(QWidget* parent = nullptr);

    // The main form's link holder while the dialog is open; clear, nothing is read.
    void SetUnitLink(std::unique_ptr<cQZ98>* unitLink) { unitLink_ = unitLink; }
    std::unique_ptr<cQZ98>* UnitLink() const { return unitLink_; }
    // The cups counted; kept from one opening to the next.
    int CountedCups() const { return countedCups_; }

    void FormShow();
    void Button1Click();
    void Button2Click();
    // Reads the unit's count lines while a count runs; called on a short timer while the dialog is
    // shown.
    void ApplicationEvents1Idle();
    // Whether a count is running ("Fine" enabled).
    bool Counting() const;
    // "Inizia" pressed and the unit's answer not yet in: the start goes on from the idle timer.
    bool Starting() const { return starting_; }
    // Leaves a start that is still going on; the unit is not left with half a command or counting.
    void CancelStart();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetStep(int step);
    // One step of the start: the window has its turn again within about 43 ms.
    void ContinueStart();
    cQZ98* Link() const;

    struct Controls {
        QLabel* Label1 = nullptr;
        QLabel* Label3 = nullptr;
        QLabel* Label4 = nullptr;
        QLabel* Label2 = nullptr;
        QLineEdit* Edit1 = nullptr;
        QPushButton* Button1 = nullptr;
        QPushButton* Button2 = nullptr;
        QPushButton* Button3 = nullptr;
    };
    Controls ui_;

    std::unique_ptr<cQZ98>* unitLink_ = nullptr;
    int countedCups_ = 0;
    QTimer* idle_ = nullptr;
    bool starting_ = false;
};
