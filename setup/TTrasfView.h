#pragma once
// Long-reply progress "Trasferimento in corso"; it has no close button.
#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QTimer;
class cQZ98;

class TTrasfView : public QDialog {
    Q_OBJECT
public:
    explicit TTrasfView(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    cQZ98* UnitLinkRef = nullptr;  // nullptr: nothing is read
    QString ReplyBuffer;
    int ExpectedLength = 0;

    // Waits, in link time units, for the first character and for each next one.
    static constexpr int kFirstByteWait = 3000;
    static constexpr int kNextByteWait = 1000;

    // Accepted only for a whole reply of ExpectedLength characters and its CR; otherwise the
    // operator is told and the dialog is rejected.
    void FormShow();
    void ApplicationEvents1Idle();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Abandon(const QString& text);
    QTimer* Idle = nullptr;
    double LastProgressAt = 0;
};
