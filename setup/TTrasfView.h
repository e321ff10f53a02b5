#pragma once
// Long-reply progress "Trasferimento in corso"; it has no close button.
#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class cQZ98;

class TTrasfView : public QDialog {
    Q_OBJECT
public:
    explicit TTrasfView(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Empty holder: nothing is read.
    std::unique_ptr<cQZ98>* UnitLinkRef = nullptr;
    QString ReplyBuffer;
    int ExpectedLength = 0;
};
