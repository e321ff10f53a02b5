/*
 * Lets the operator edit a lot's code, producer and note in four length-limited edits and hands
 * them back as a TLotRecord. ShowHeader fills the edits, Header reads them, and a choice in the
 * producer combo overwrites the name and code edits. Each activation of the window keeps the texts
 * in saved_, so a caller can tell what changed since. The button only accepts the dialog; no
 * archive is written here.
 */
#include "lots/TModDati.h"

#include "lots/LimitedEdit.h"
#include "lots/ProducerTable.h"
#include "platform/CaptionedControl.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The edits' declared maximum lengths; each keeps one character less.
constexpr int kNumeroLength = 7;
constexpr int kCodiceLength = 7;
constexpr int kDescrizioneLength = 21;
constexpr int kNoteLength = 31;

}  // namespace

// The producer list is held by reference, so it must outlive the dialog; produttoriChange sees
// later changes to it.
TModDati::TModDati(const TProducerList& producers, QWidget* parent) : QDialog(parent), producers_(producers)
{
    setObjectName(QStringLiteral("ModDati"));
    setWindowTitle(QStringLiteral("Dati Bolla"));
    auto* form = new QFormLayout(this);
    ui_.Numero = LimitedEdit(this, QStringLiteral("Numero"), kNumeroLength);
    ui_.Codice = LimitedEdit(this, QStringLiteral("Codice"), kCodiceLength);
    ui_.Descrizione = LimitedEdit(this, QStringLiteral("Descrizione"), kDescrizioneLength);
    ui_.produttori = NamedControl<QComboBox>(this, QStringLiteral("produttori"));
    ui_.Note = LimitedEdit(this, QStringLiteral("Note"), kNoteLength);
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("&Salva"));
    connect(ui_.Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Only the operator's choice runs the handler; a row selected from code does not.
    connect(ui_.produttori, &QComboBox::activated, this, &TModDati::produttoriChange);
    form->addRow(QStringLiteral("Codice Lotto:"), ui_.Numero);
    form->addRow(QStringLiteral("Codice :"), ui_.Codice);
    form->addRow(QStringLiteral("Descrizione :"), ui_.Descrizione);
    form->addRow(QStringLiteral("seleziona da database :"), ui_.produttori);
    form->addRow(QStringLiteral("Note :"), ui_.Note);
    form->addRow(ui_.Button1);
}

TLotRecord TModDati::Header() const
{
    TLotRecord header;
    header.LotCode = ui_.Numero->text();
    header.LotProducerCode = ui_.Codice->text();
    header.LotProducerName = ui_.Descrizione->text();
    header.LotNote = ui_.Note->text();
    return header;
}

// Cuts with the edits' own limits, so the result matches what ShowHeader followed by Header would
// give: a producer name of 25 characters keeps its first 20.
TLotRecord TModDati::FitHeader(const TLotRecord& header)
{
    TLotRecord fitted;
    fitted.LotCode = header.LotCode.left(kNumeroLength - 1);
    fitted.LotProducerCode = header.LotProducerCode.left(kCodiceLength - 1);
    fitted.LotProducerName = header.LotProducerName.left(kDescrizioneLength - 1);
    fitted.LotNote = header.LotNote.left(kNoteLength - 1);
    return fitted;
}

void TModDati::ShowHeader(const TLotRecord& header)
{
    ui_.Codice->setText(header.LotProducerCode);
    ui_.Descrizione->setText(header.LotProducerName);
    ui_.Note->setText(header.LotNote);
    ui_.Numero->setText(header.LotCode);
}

TLotRecord TModDati::HeaderAtActivation() const
{
    return saved_;
}

void TModDati::FillProducers(Dataset* producers)
{
    if (producers)
        FillProducerCombo(*producers, *ui_.produttori);
    else
        ui_.produttori->clear();
}

// The kept texts are replaced at each activation, so coming back from another window also takes in
// edits made before leaving.
void TModDati::FormActivate()
{
    saved_ = Header();
}

void TModDati::produttoriChange()
{
    ui_.Descrizione->setText(ui_.produttori->currentText());
    const int row = ui_.produttori->currentIndex();
    const QStringList& codes = producers_.ProducerCodes;
    // Position 0 of the list has no combo row: row 0 takes codes[1], row 4 codes[5]. A row beyond
    // the list leaves Codice as it was.
    if (row >= 0 && row + 1 < codes.size())
        ui_.Codice->setText(codes[row + 1]);
}

bool TModDati::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(e);
}
