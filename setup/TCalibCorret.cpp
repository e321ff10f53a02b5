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
        ui_.Calck[g] = CaptionedControl<QCheckBox>(this, QStringLiteral("Cal%1ck").arg(g),
                                                   QStringLiteral("Caliber %1").arg(g));
        column->addWidget(ui_.Calck[g]);
    }
    auto* buttons = new QHBoxLayout;
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("&Save"));
    ui_.Button2 = CaptionedControl<QPushButton>(this, QStringLiteral("Button2"), QStringLiteral("Cancel"));
    connect(ui_.Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_.Button2, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ui_.Button1);
    buttons->addWidget(ui_.Button2);
    column->addLayout(buttons);
}

bool TCalibCorret::Execute(TGradeCorrection& flags)
{
    for (int g = 1; g <= 15; ++g)
        ui_.Calck[g]->setChecked(flags[g]);
    const bool saved = ShowModal(*this) == QDialog::Accepted;
    for (int g = 1; g <= 15; ++g)
        flags[g] = ui_.Calck[g]->isChecked();
    return saved;
}

bool TCalibCorret::SaveFlags(const QString& iniFileName, const TGradeCorrection& flags, QString* error)
{
    IniFile ini(iniFileName);
    for (int g = 1; g <= 15; ++g)
        ini.WriteString(QStringLiteral("correct"), QStringLiteral("cal%1").arg(g),
                        flags[g] ? QStringLiteral("1") : QStringLiteral("0"));
    if (ini.UpdateFile())
        return true;
    if (error)
        *error = QStringLiteral("Unable to write to %1").arg(iniFileName);
    return false;
}
