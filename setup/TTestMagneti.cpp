#include "TTestMagneti.h"

#include "CaptionedControl.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TTestMagneti::TTestMagneti(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestMagneti"));
    setWindowTitle(QStringLiteral("Test Magneti"));
    auto* column = new QVBoxLayout(this);
    auto group = [&](const QString& name, const QString& title, QLabel*& exit, const QString& exitName,
                     QSpinBox*& upDown, const QString& upDownName, QPushButton*& button,
                     const QString& buttonName) {
        auto* box = NamedControl<QGroupBox>(this, name);
        box->setTitle(title);
        auto* row = new QHBoxLayout(box);
        exit = CaptionedControl<QLabel>(box, exitName, QStringLiteral("01"));
        exit->setAlignment(Qt::AlignCenter);
        exit->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        upDown = NamedControl<QSpinBox>(box, upDownName);
        upDown->setRange(1, 30);
        upDown->setValue(1);
        button = CaptionedControl<QPushButton>(box, buttonName, QStringLiteral("Inizio"));
        row->addWidget(exit);
        row->addWidget(upDown);
        row->addWidget(button);
        column->addWidget(box);
        return box;
    };
    GroupBox1 = group(QStringLiteral("GroupBox1"), QStringLiteral("Test Dinamico"), UscitaDin,
                      QStringLiteral("UscitaDin"), UpDown1, QStringLiteral("UpDown1"), Button1,
                      QStringLiteral("Button1"));
    GroupBox2 = group(QStringLiteral("GroupBox2"), QStringLiteral("Test Statico"), UscitaStat,
                      QStringLiteral("UscitaStat"), UpDown2, QStringLiteral("UpDown2"), Button2,
                      QStringLiteral("Button2"));
}
