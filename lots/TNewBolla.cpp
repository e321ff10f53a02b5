#include "TNewBolla.h"

#include "NamedControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
QLineEdit* Edit(QWidget* parent, const QString& name, int maxLength)
{
    // The edit holds one character less than its declared maximum length.
    auto* e = NamedControl<QLineEdit>(parent, name);
    e->setMaxLength(maxLength - 1);
    return e;
}

QLabel* Text(QWidget* parent, const QString& name, const QString& text = QString())
{
    auto* l = NamedControl<QLabel>(parent, name);
    l->setText(text);
    return l;
}
}  // namespace

TNewBolla::TNewBolla(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewBolla"));
    setWindowTitle(QStringLiteral("Nuova Bolla"));
    auto* column = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    auto* programBox = new QGroupBox(QStringLiteral("Programma"), this);
    auto* programRow = new QHBoxLayout(programBox);
    NProgramma = Text(programBox, QStringLiteral("NProgramma"));
    Programma = NamedControl<QComboBox>(programBox, QStringLiteral("Programma"));
    programRow->addWidget(NProgramma);
    programRow->addWidget(Programma, 1);
    header->addWidget(programBox);

    auto* lotBox = new QGroupBox(QStringLiteral("Bolla"), this);
    auto* lotRow = new QHBoxLayout(lotBox);
    Numero = Edit(lotBox, QStringLiteral("Numero"), 7);
    DataBolla = NamedControl<QDateEdit>(lotBox, QStringLiteral("DataBolla"));
    DataBolla->setCalendarPopup(true);
    TimeBolla = NamedControl<QTimeEdit>(lotBox, QStringLiteral("TimeBolla"));
    lotRow->addWidget(new QLabel(QStringLiteral("Codice Lotto :"), lotBox));
    lotRow->addWidget(Numero);
    lotRow->addWidget(new QLabel(QStringLiteral("Data Bolla"), lotBox));
    lotRow->addWidget(DataBolla);
    lotRow->addWidget(TimeBolla);
    header->addWidget(lotBox);
    column->addLayout(header);

    auto* producerBox = new QGroupBox(QStringLiteral("Produttore"), this);
    auto* producerRow = new QHBoxLayout(producerBox);
    CodProd = Edit(producerBox, QStringLiteral("CodProd"), 7);
    NomeProd = Edit(producerBox, QStringLiteral("NomeProd"), 90);
    Produttori = NamedControl<QComboBox>(producerBox, QStringLiteral("Produttori"));
    producerRow->addWidget(new QLabel(QStringLiteral("Codice :"), producerBox));
    producerRow->addWidget(CodProd);
    producerRow->addWidget(NomeProd, 1);
    producerRow->addWidget(Produttori, 1);
    column->addWidget(producerBox);

    auto* noteRow = new QHBoxLayout;
    auto* noteBox = new QGroupBox(QStringLiteral("Note"), this);
    auto* noteLayout = new QHBoxLayout(noteBox);
    Note = Edit(noteBox, QStringLiteral("Note"), 30);
    noteLayout->addWidget(Note);
    noteRow->addWidget(noteBox, 1);
    noteRow->addWidget(new QLabel(QStringLiteral("Tot Partita"), this));
    TotalePart = Edit(this, QStringLiteral("TotalePart"), 9);
    noteRow->addWidget(TotalePart);
    noteRow->addWidget(new QLabel(QStringLiteral("Kg"), this));
    column->addLayout(noteRow);

    auto* gradesBox = new QGroupBox(QStringLiteral("Ripartizione Calibri"), this);
    auto* grid = new QGridLayout(gradesBox);
    const QStringList headings = {QStringLiteral("Calibro"), QStringLiteral("Peso"), QStringLiteral("Totale"),
                                  QString(), QStringLiteral("Percentuale")};
    for (int c = 0; c < headings.size(); ++c)
        grid->addWidget(new QLabel(headings[c], gradesBox), 0, c);
    const QStringList unitNames = {"Label24", "Label25", "Label26", "Label27", "Label28", "Label29",
                                   "Label30", "Label31", "Label32", "Label33", "Label34", "Label35",
                                   "Label58", "Label61", "Label64"};
    for (int g = 1; g <= 15; ++g) {
        NomeCal[size_t(g)] = Text(gradesBox, QStringLiteral("NomeCal%1").arg(g));
        PesoCal[size_t(g)] = Text(gradesBox, QStringLiteral("PesoCal%1").arg(g));
        TotC[size_t(g)] = Edit(gradesBox, QStringLiteral("TotC%1").arg(g), 9);
        TotP[size_t(g)] = Text(gradesBox, QStringLiteral("TotP%1").arg(g));
        QLabel* unit = Text(gradesBox, unitNames[g - 1], QStringLiteral("gr"));
        UnitLabels.append(unit);
        grid->addWidget(NomeCal[size_t(g)], g, 0);
        grid->addWidget(PesoCal[size_t(g)], g, 1);
        grid->addWidget(TotC[size_t(g)], g, 2);
        grid->addWidget(unit, g, 3);
        grid->addWidget(TotP[size_t(g)], g, 4);
        grid->addWidget(new QLabel(QStringLiteral("%"), gradesBox), g, 5);
    }
    struct Row {
        const char* caption;
        QWidget* value;
        QLabel* percent;
        const char* unitName;
    };
    Lavorato = Text(gradesBox, QStringLiteral("Lavorato"));
    LavoratoP = Text(gradesBox, QStringLiteral("LavoratoP"));
    Pesato = Edit(gradesBox, QStringLiteral("Pesato"), 9);
    PesatoP = Text(gradesBox, QStringLiteral("PesatoP"));
    NonPesato = Edit(gradesBox, QStringLiteral("NonPesato"), 9);
    NonPesatoP = Text(gradesBox, QStringLiteral("NonPesatoP"));
    Totale = Text(gradesBox, QStringLiteral("Totale"));
    const Row rows[] = {{"Lavorato", Lavorato, LavoratoP, "Label45"},
                        {"Scarto Banchi", Pesato, PesatoP, "Label46"},
                        {"Scarto Selezione", NonPesato, NonPesatoP, "Label47"},
                        {"TOTALE", Totale, nullptr, "Label54"}};
    int r = 16;
    for (const Row& row : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(row.caption), gradesBox), r, 0, 1, 2);
        grid->addWidget(row.value, r, 2);
        QLabel* unit = Text(gradesBox, QString::fromLatin1(row.unitName), QStringLiteral("gr"));
        UnitLabels.append(unit);
        grid->addWidget(unit, r, 3);
        if (row.percent)
            grid->addWidget(row.percent, r, 4);
        ++r;
    }
    column->addWidget(gradesBox);

    auto* bottom = new QHBoxLayout;
    auto* recalcBox = new QGroupBox(QStringLiteral("Ricalcolo"), this);
    auto* recalcRow = new QHBoxLayout(recalcBox);
    Corr = NamedControl<QCheckBox>(recalcBox, QStringLiteral("Corr"));
    Corr->setText(QStringLiteral("Partita"));
    Pes = NamedControl<QCheckBox>(recalcBox, QStringLiteral("Pes"));
    Pes->setText(QStringLiteral("Scarto"));
    recalcRow->addWidget(Corr);
    recalcRow->addWidget(Pes);
    bottom->addWidget(recalcBox);
    Button1 = NamedControl<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Salva"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addStretch(1);
    bottom->addWidget(Button1);
    column->addLayout(bottom);
}

void TNewBolla::SetUnitLabels(bool grams)
{
    for (QLabel* l : UnitLabels)
        l->setText(grams ? QStringLiteral("gr") : QStringLiteral("Kg"));
}

void TNewBolla::SetLotDateTime(const QDateTime& when)
{
    DataBolla->setDate(when.date());
    TimeBolla->setTime(when.time());
}
