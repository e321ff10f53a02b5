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
    GroupBox1 = group(QStringLiteral("GroupBox1"), QStringLiteral("Test Dinamico"), UscitaDin,
                      QStringLiteral("UscitaDin"), UpDown1, QStringLiteral("UpDown1"), Button1,
                      QStringLiteral("Button1"));
    GroupBox2 = group(QStringLiteral("GroupBox2"), QStringLiteral("Test Statico"), UscitaStat,
                      QStringLiteral("UscitaStat"), UpDown2, QStringLiteral("UpDown2"), Button2,
                      QStringLiteral("Button2"));
    connect(UpDown1, &QSpinBox::valueChanged, this, &TTestMagneti::UpDown1Click);
    connect(UpDown2, &QSpinBox::valueChanged, this, &TTestMagneti::UpDown2Click);
    connect(Button1, &QPushButton::clicked, this, &TTestMagneti::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TTestMagneti::Button2Click);
}

void TTestMagneti::UpDown1Click()
{
    UscitaDin->setText(SpacesToZeros(PadLeft(QString::number(UpDown1->value()), 2)));
}

void TTestMagneti::UpDown2Click()
{
    UscitaStat->setText(SpacesToZeros(PadLeft(QString::number(UpDown2->value()), 2)));
}

void TTestMagneti::Button1Click()
{
    StartTest(1, UscitaDin);
}

void TTestMagneti::Button2Click()
{
    StartTest(2, UscitaStat);
}

void TTestMagneti::StartTest(int mode, const QLabel* exit)
{
    if (!UnitLinkRef || !*UnitLinkRef)
        return;
    // A failed send has shown the link's message; the mode changes all the same.
    if (Mode != mode) {
        (*UnitLinkRef)->SendSimple(QStringLiteral("U"), QStringLiteral("000"));
        Mode = mode;
    }
    (*UnitLinkRef)->SendSimple(QStringLiteral("U"), QString::number(mode) + exit->text().left(2));
}
