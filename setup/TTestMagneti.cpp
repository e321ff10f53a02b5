#include "setup/TTestMagneti.h"

#include "link/cQZ98.h"
#include "platform/CaptionedControl.h"
#include "platform/UpDownArrows.h"
#include "storage/TextHelpers.h"

#include <QFont>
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
    int labels = 0;
    auto group = [&](const QString& name, const QString& title, QLabel*& exit, const QString& exitName,
                     QSpinBox*& upDown, const QString& upDownName, QPushButton*& button, const QString& buttonName) {
        auto* box = NamedControl<QGroupBox>(this, name);
        box->setTitle(title);
        auto* row = new QHBoxLayout(box);
        auto* caption = CaptionedControl<QLabel>(box, QStringLiteral("Label%1").arg(++labels),
                                                 QStringLiteral("Uscita N."));
        exit = CaptionedControl<QLabel>(box, exitName, QStringLiteral("01"));
        exit->setAlignment(Qt::AlignCenter);
        exit->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        QFont font = exit->font();
        font.setPixelSize(24);
        exit->setFont(font);
        exit->setMinimumWidth(exit->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8);
        upDown = NamedControl<UpDownArrows>(box, upDownName);
        upDown->setRange(1, 30);
        upDown->setValue(1);
        button = CaptionedControl<QPushButton>(box, buttonName, QStringLiteral("Inizio"));
        row->addWidget(caption);
        row->addWidget(exit);
        row->addWidget(upDown);
        row->addWidget(button);
        column->addWidget(box);
        return box;
    };
    ui_.GroupBox1 = group(QStringLiteral("GroupBox1"), QStringLiteral("Test Dinamico"), ui_.UscitaDin,
                          QStringLiteral("UscitaDin"), ui_.UpDown1, QStringLiteral("UpDown1"), ui_.Button1,
                          QStringLiteral("Button1"));
    ui_.GroupBox2 = group(QStringLiteral("GroupBox2"), QStringLiteral("Test Statico"), ui_.UscitaStat,
                          QStringLiteral("UscitaStat"), ui_.UpDown2, QStringLiteral("UpDown2"), ui_.Button2,
                          QStringLiteral("Button2"));
    connect(ui_.UpDown1, &QSpinBox::valueChanged, this, &TTestMagneti::UpDown1Click);
    connect(ui_.UpDown2, &QSpinBox::valueChanged, this, &TTestMagneti::UpDown2Click);
    connect(ui_.Button1, &QPushButton::clicked, this, &TTestMagneti::Button1Click);
    connect(ui_.Button2, &QPushButton::clicked, this, &TTestMagneti::Button2Click);
}

void TTestMagneti::Open(std::unique_ptr<cQZ98>* unitLink)
{
    unitLink_ = unitLink;
    mode_ = 0;
}

void TTestMagneti::UpDown1Click()
{
    ui_.UscitaDin->setText(SpacesToZeros(PadLeft(QString::number(ui_.UpDown1->value()), 2)));
}

void TTestMagneti::UpDown2Click()
{
    ui_.UscitaStat->setText(SpacesToZeros(PadLeft(QString::number(ui_.UpDown2->value()), 2)));
}

void TTestMagneti::Button1Click()
{
    StartTest(1, ui_.UscitaDin);
}

void TTestMagneti::Button2Click()
{
    StartTest(2, ui_.UscitaStat);
}

void TTestMagneti::StartTest(int mode, const QLabel* exit)
{
    if (!unitLink_ || !*unitLink_)
        return;
    // A failed send has shown the link's message; the mode changes all the same.
    if (mode_ != mode) {
        (*unitLink_)->SendSimple(QStringLiteral("U"), QStringLiteral("000"));
        mode_ = mode;
    }
    (*unitLink_)->SendSimple(QStringLiteral("U"), QString::number(mode) + exit->text().left(2));
}
