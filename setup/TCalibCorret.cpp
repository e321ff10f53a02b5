#include "setup/TCalibCorret.h"

#include "platform/CaptionedControl.h"
#include "platform/IniFile.h"
#include "platform/ModalForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TCalibCorret::TCalibCorret(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalibCorret"));
    setWindowTitle(QStringLiteral("Caliber to Correct"));
    auto* column = new QVBoxLayout(this);
    for (int g = 1; g <= 15; ++g) {
        Calck[g] = CaptionedControl<QCheckBox>(this, QStringLiteral("Cal%1ck").arg(g),
                                               QStringLiteral("Caliber %1").arg(g));
        column->addWidget(Calck[g]);
    }
    auto* buttons = new QHBoxLayout;
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("&Save"));
    Button2 = CaptionedControl<QPushButton>(this, QStringLiteral("Button2"), QStringLiteral("Cancel"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    column->addLayout(buttons);
}

bool TCalibCorret::Execute()
{
    return ShowModal(*this) == QDialog::Accepted;
}

bool TCalibCorret::SaveFlags(const QString& iniFileName, QString* error) const
{
    IniFile ini(iniFileName);
    for (int g = 1; g <= 15; ++g)
        ini.WriteString(QStringLiteral("correct"), QStringLiteral("cal%1").arg(g),
                        Calck[g]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (ini.UpdateFile())
        return true;
    if (error)
        *error = QStringLiteral("Unable to write to %1").arg(iniFileName);
    return false;
}
