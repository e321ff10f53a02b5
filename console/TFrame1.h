#pragma once
// The run display of the main window.
#include <QFrame>

class QLabel;
class QTreeWidget;

class TFrame1 : public QFrame {
    Q_OBJECT
public:
    explicit TFrame1(QWidget* parent = nullptr);

    QTreeWidget* barcodeView;
    QTreeWidget* BarcodeCView;
    QLabel* Label56;
    QLabel* Label57;
};
