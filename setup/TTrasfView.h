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

    // The link the next showing reads (nullptr: nothing is read) and the reply's length before
    // its CR.
    void Expect(cQZ98* unitLink, int length);
    // What the last showing read.
    const QString& Reply() const { return replyBuffer_; }

    // Waits, in link time units, for the first character and for each next one.
    static constexpr int kFirstByteWait = 3000;
    static constexpr int kNextByteWait = 1000;

    // Accepted only for a whole reply of the expected length and its CR; otherwise the
    // operator is told and the dialog is rejected.
    void FormShow();
    void ApplicationEvents1Idle();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Abandon(const QString& text);

    struct Controls {
        QLabel* Label1 = nullptr;
        QProgressBar* ProgressBar1 = nullptr;
    };
    Controls ui_;

    cQZ98* unitLink_ = nullptr;
    QString replyBuffer_;
    int expectedLength_ = 0;
    QTimer* Idle = nullptr;
    double LastProgressAt = 0;
};
