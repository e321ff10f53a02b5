#include "console/TFrame1.h"

#include "platform/NamedControl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <iterator>

namespace {
QLabel* Label(QWidget* parent, const QString& name, const QString& text = QString(),
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = NamedControl<QLabel>(parent, name);
    l->setText(text);
    l->setAlignment(align);
    return l;
}

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignCenter;
}  // namespace

TFrame1::TFrame1(QWidget* parent) : QFrame(parent)
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Logo2 = Label(this, QStringLiteral("Logo2"));
    Image1 = Label(this, QStringLiteral("Image1"));
    LavorPrec = Label(this, QStringLiteral("LavorPrec"));
    Production = Label(this, QStringLiteral("Production"));
    Costo = Label(this, QStringLiteral("Costo"));
    // The band above the table is as tall as its logos and texts, no taller.
    for (QLabel* l : {Logo2, LavorPrec, Production, Costo, Image1}) {
        l->setSizePolicy(l->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        top->addWidget(l, l == LavorPrec ? 1 : 0);
    }
    outer->addLayout(top);

    // Each heading aligned as the figures of its column, so that it stands over them.
    auto* grid = new QGridLayout;
    const struct {
        const char* text;
        Qt::Alignment align;
    } headings[] = {{"Calibro", kRight}, {"Peso", kCentre}, {"Uscite", Qt::AlignLeft | Qt::AlignVCenter},
                    {"Totale", kRight},  {"", kRight},      {"Percentuale", kRight}};
    for (int c = 0; c < int(std::size(headings)); ++c)
        grid->addWidget(Label(this, QStringLiteral("Heading%1").arg(c + 1), QString::fromLatin1(headings[c].text),
                              headings[c].align),
                        0, c + 1);

    // The unit labels beside the fifteen grade totals, then those of the four totals rows.
    const QStringList gradeUnitNames = {"Label21", "Label22", "Label23", "Label24", "Label25",
                                        "Label26", "Label27", "Label28", "Label29", "Label30",
                                        "Label31", "Label32", "Label59", "Label62", "Label65"};
    for (int g = 1; g <= 15; ++g) {
        grid->addWidget(Label(this, QStringLiteral("Row%1").arg(g), QString::number(g), kRight), g, 0);
        NomeCal[g] = Label(this, QStringLiteral("NomeCal%1").arg(g), QString(), kRight);
        PesoCal[g] = Label(this, QStringLiteral("PesoCal%1").arg(g), QString(), kCentre);
        Uscite[g] = Label(this, QStringLiteral("Uscite%1").arg(g));
        TotC[g] = Label(this, QStringLiteral("TotC%1").arg(g), QString(), kRight);
        TotP[g] = Label(this, QStringLiteral("TotP%1").arg(g), QString(), kRight);
        QLabel* unit = Label(this, gradeUnitNames[g - 1], QStringLiteral("gr"));
        UnitLabels.append(unit);
        grid->addWidget(NomeCal[g], g, 1);
        grid->addWidget(PesoCal[g], g, 2);
        grid->addWidget(Uscite[g], g, 3);
        grid->addWidget(TotC[g], g, 4);
        grid->addWidget(unit, g, 5);
        grid->addWidget(TotP[g], g, 6);
        grid->addWidget(new QLabel(QStringLiteral("%"), this), g, 7);
    }
    struct Row {
        const char* caption;
        QLabel** total;
        QLabel** percent;
        const char* totalName;
        const char* percentName;
        const char* unitName;
    } rows[] = {
        {"Lavorato", &Lavorato, &LavoratoP, "Lavorato", "LavoratoP", "Label45"},
        {"Scarto Banchi", &Pesato, &PesatoP, "Pesato", "PesatoP", "Label46"},
        {"Scarto Selezione", &NonPesato, &NonPesatoP, "NonPesato", "NonPesatoP", "Label47"},
        {"TOTALE", &Totale, nullptr, "Totale", nullptr, "Label51"},
    };
    int r = 16;
    for (const Row& row : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(row.caption), this), r, 1, 1, 3);
        *row.total = Label(this, QString::fromLatin1(row.totalName), QString(), kRight);
        grid->addWidget(*row.total, r, 4);
        QLabel* unit = Label(this, QString::fromLatin1(row.unitName), QStringLiteral("gr"));
        UnitLabels.append(unit);
        grid->addWidget(unit, r, 5);
        if (row.percent) {
            *row.percent = Label(this, QString::fromLatin1(row.percentName), QString(), kRight);
            grid->addWidget(*row.percent, r, 6);
            grid->addWidget(new QLabel(QStringLiteral("%"), this), r, 7);
        }
        ++r;
    }
    // Columns as wide as their texts, and never narrower than the widest figures they show, so the
    // headings stand apart with no program loaded; the room left over stays on the right.
    const QFontMetrics metrics(TotC[1]->font());
    const struct {
        int column;
        const char* widest;
    } widths[] = {{1, "WWWWWW"},
                  {2, "00000-00000"},
                  {3, "16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16"},
                  {4, "  99999999"},
                  {6, "100.00"}};
    for (const auto& w : widths)
        grid->setColumnMinimumWidth(w.column, metrics.horizontalAdvance(QString::fromLatin1(w.widest)));
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(8, 1);
    outer->addLayout(grid, 1);

    auto* cups = new QHBoxLayout;
    Label53 = Label(this, QStringLiteral("Label53"), QStringLiteral("Blocco Alimentaz."));
    Label54 = Label(this, QStringLiteral("Label54"), QStringLiteral("numero tazza"));
    numtazza = NamedControl<QLineEdit>(this, QStringLiteral("numtazza"));
    numtazza->setReadOnly(true);
    Label55 = Label(this, QStringLiteral("Label55"), QStringLiteral("tazze anomale"));
    tazzebad = NamedControl<QLineEdit>(this, QStringLiteral("tazzebad"));
    tazzebad->setReadOnly(true);
    // Cup numbers and counts of a few digits, not the whole width of the window.
    for (QLineEdit* e : {numtazza, tazzebad})
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    for (QWidget* w : {static_cast<QWidget*>(Label53), static_cast<QWidget*>(Label54), static_cast<QWidget*>(numtazza),
                       static_cast<QWidget*>(Label55), static_cast<QWidget*>(tazzebad)})
        cups->addWidget(w);
    cups->addStretch(1);
    outer->addLayout(cups);

    auto* barcodes = new QGridLayout;
    Label56 = Label(this, QStringLiteral("Label56"), QStringLiteral("Precalibrati"));
    Label57 = Label(this, QStringLiteral("Label57"), QStringLiteral("Conferiti"));
    barcodeView = NamedControl<QTreeWidget>(this, QStringLiteral("barcodeView"));
    BarcodeCView = NamedControl<QTreeWidget>(this, QStringLiteral("BarcodeCView"));
    barcodeView->setHeaderHidden(true);
    BarcodeCView->setHeaderHidden(true);
    barcodes->addWidget(Label56, 0, 0);
    barcodes->addWidget(Label57, 0, 1);
    barcodes->addWidget(barcodeView, 1, 0);
    barcodes->addWidget(BarcodeCView, 1, 1);
    outer->addLayout(barcodes, 1);
}

void TFrame1::ClearGradeTable()
{
    for (int g = 1; g <= 15; ++g)
        for (QLabel* l : {NomeCal[g], PesoCal[g], TotC[g], TotP[g], Uscite[g]})
            l->clear();
    for (QLabel* l : {Lavorato, LavoratoP, Pesato, PesatoP, NonPesato, NonPesatoP, Totale})
        l->clear();
}

void TFrame1::SetUnitLabels(bool grams)
{
    for (QLabel* l : UnitLabels)
        l->setText(grams ? QStringLiteral("gr") : QStringLiteral("Kg"));
}
