/*
 * Builds a grid of cup number, tare and net for six lines and fills it from records a caller hands
 * in. ShowTares writes the whole tare row, ShowStoredLine one column, where a blank-padded zero
 * leaves the tare already on display. The labels are the only state, so NetText reads back
 * displayed text.
 */
#include "setup/TTestMem.h"

#include "link/Global.h"
#include "platform/CaptionedControl.h"
#include "setup/TestDisplay.h"
#include "storage/TextHelpers.h"

#include <QGridLayout>
#include <QLabel>

TTestMem::TTestMem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestMem"));
    setWindowTitle(QStringLiteral("TEST NETTO MEMORIZZATO"));
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(4);
    auto make = [&](const QString& name, const char* colour, int row, int line) {
        auto* label = CaptionedControl<QLabel>(this, name, QStringLiteral("0000"));
        StyleDisplay(label, colour, 48);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Six displays of four big digits side by side within a 1024-pixel screen.
        label->setIndent(3);
        grid->addWidget(label, row, line);
        return label;
    };
    const QString rows[] = {QStringLiteral("N. TAZZA"), QStringLiteral("TARA"), QStringLiteral("NETTO")};
    for (int r = 0; r < 3; ++r)
        grid->addWidget(CaptionedControl<QLabel>(this, QStringLiteral("Label%1").arg(r + 7), rows[r]), r + 1, 0);
    for (int i = 1; i <= 6; ++i) {
        auto* heading = CaptionedControl<QLabel>(this, QStringLiteral("Label%1").arg(i), QString::number(i));
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, i);
        // Names 5 and 6 have a capital T; Qt looks names up case-sensitively, so the mixed
        // spelling matters.
        const QString cup = (i <= 4 ? QStringLiteral("Ntazza%1") : QStringLiteral("NTazza%1")).arg(i);
        ui_.Ntazza[size_t(i)] = make(cup, nullptr, 1, i);
        ui_.Tara[size_t(i)] = make(QStringLiteral("Tara%1").arg(i), "lime", 2, i);
        ui_.Netto[size_t(i)] = make(QStringLiteral("Netto%1").arg(i), "yellow", 3, i);
    }
}

void TTestMem::ClearTares()
{
    for (size_t i = 1; i <= 6; ++i)
        ui_.Tara[i]->setText(QStringLiteral("0000"));
}

void TTestMem::ShowTares(const rcTestCelle& tares, int weightMultiplier)
{
    for (size_t i = 1; i <= 6; ++i) {
        int tare = NumberOrZero(tares.Celle[i]);
        // A multiplier of 0 or less leaves the tare as received; 12 times 2 shows as two blanks
        // and 24.
        if (weightMultiplier > 0)
            tare *= weightMultiplier;
        ui_.Tara[i]->setText(PadLeft(QString::number(tare), 4));
    }
}

void TTestMem::ShowStoredLine(int line, const rcTestMemorizzato& values, int weightMultiplier)
{
    if (line < 1 || line > 6)
        return;
    const auto n = size_t(line);
    ui_.Ntazza[n]->setText(values.NTazza);
    // The match is on these exact four characters: a zero written in another way is scaled and
    // shown.
    if (values.Tara != QStringLiteral("   0"))
        ui_.Tara[n]->setText(ScaledWeight(values.Tara, weightMultiplier));
    ui_.Netto[n]->setText(ScaledWeight(values.Netto, weightMultiplier));
}

QString TTestMem::NetText(int line) const
{
    return ui_.Netto.at(size_t(line))->text();
}
