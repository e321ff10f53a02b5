#pragma once
// An up-down control: a pair of arrows that steps a value shown by another control beside it, so
// the value is never shown twice.
#include <QSpinBox>

class UpDownArrows : public QSpinBox {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
