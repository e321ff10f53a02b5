#pragma once
// Long-reply progress "Trasferimento in corso"; it has no close button.
#include <QDialog>

class QLabel;
class QProgressBar;

class TTrasfView : public QDialog {
    Q_OBJECT
public:
    explicit TTrasfView(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};
