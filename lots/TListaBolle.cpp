/*
 * A modal dialog in which the user narrows the lots by producer, program and dates and picks one
 * by clicking its row. It does no filtering itself: a changed filter calls back to the owner,
 * which can read the filter values and put new lines in the list. Pick shows the dialog and turns
 * the outcome into a row number. The same dialog also serves printing, with other captions and two
 * extra check boxes, once print mode is switched on.
 */
#include "lots/TListaBolle.h"

#include "platform/CaptionedControl.h"
#include "platform/ListBox.h"
#include "platform/ModalForm.h"
#include "storage/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Editable so that the box can show a word such as "tutti" while no row is picked; the index is
// then -1.
QComboBox* Filter(QWidget* parent, const QString& name)
{
    auto* combo = NamedControl<QComboBox>(parent, name);
    combo->setEditable(true);
    // A typed text is not a row: the rows stay those of the lists they are filled from.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setEditText(QStringLiteral("tutti"));
    return combo;
}

QDateEdit* DatePicker(QWidget* parent, const QString& name)
{
    auto* picker = NamedControl<QDateEdit>(parent, name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setDate(QDate::currentDate());
    return picker;
}

// Made hidden, though it has its place in the grid from the start; SetPrintMode brings it into
// view.
QCheckBox* HiddenBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = NamedControl<QCheckBox>(parent, name);
    box->setText(text);
    box->hide();
    return box;
}

}  // namespace

TListaBolle::TListaBolle(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListaBolle"));
    setWindowTitle(QStringLiteral("Lista Bolle"));
    auto* grid = new QGridLayout(this);
    ui_.Label2 = CaptionedControl<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Numero  Bolle"));
    ui_.NumMax = NamedControl<QLineEdit>(this, QStringLiteral("NumMax"));
    ui_.Label1 = CaptionedControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Selezionare la Bolla"));
    ui_.Part = HiddenBox(this, QStringLiteral("Part"), QStringLiteral("Partita"));
    ui_.Scart = HiddenBox(this, QStringLiteral("Scart"), QStringLiteral("Scarto"));
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Azzera Filtri"));
    ui_.Label5 = CaptionedControl<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("Produttore"));
    ui_.Prodlist = Filter(this, QStringLiteral("Prodlist"));
    ui_.Label6 = CaptionedControl<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Programma"));
    ui_.ProgList = Filter(this, QStringLiteral("ProgList"));
    ui_.Label3 = CaptionedControl<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Data iniz."));
    ui_.Date_ini = DatePicker(this, QStringLiteral("Date_ini"));
    ui_.Label4 = CaptionedControl<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Data Fin."));
    ui_.Date_fin = DatePicker(this, QStringLiteral("Date_fin"));
    ui_.ListaBox = NamedControl<ListBox>(this, QStringLiteral("ListaBox"));

    grid->addWidget(ui_.Label2, 0, 0);
    grid->addWidget(ui_.NumMax, 0, 1);
    grid->addWidget(ui_.Button1, 0, 3);
    grid->addWidget(ui_.Label5, 1, 0);
    grid->addWidget(ui_.Prodlist, 1, 1);
    grid->addWidget(ui_.Label6, 1, 2);
    grid->addWidget(ui_.ProgList, 1, 3);
    grid->addWidget(ui_.Label3, 2, 0);
    grid->addWidget(ui_.Date_ini, 2, 1);
    grid->addWidget(ui_.Label4, 2, 2);
    grid->addWidget(ui_.Date_fin, 2, 3);
    grid->addWidget(ui_.Label1, 3, 0, 1, 4);
    grid->addWidget(ui_.ListaBox, 4, 0, 1, 4);
    grid->addWidget(ui_.Part, 5, 0);
    grid->addWidget(ui_.Scart, 5, 1);

    // The combos' activated and the dates' editingFinished come from the user's own actions, not
    // from setCurrentIndex or setDate. Code can therefore reset the filters without setting off a
    // refill each time.
    connect(ui_.ListaBox, &ListBox::rowClicked, this, &TListaBolle::ListaBoxClick);
    connect(ui_.Button1, &QPushButton::clicked, this, &TListaBolle::Button1Click);
    connect(ui_.Prodlist, &QComboBox::activated, this, &TListaBolle::ProdlistClick);
    connect(ui_.ProgList, &QComboBox::activated, this, &TListaBolle::ProgListClick);
    for (QDateEdit* picker : {ui_.Date_ini, ui_.Date_fin})
        connect(picker, &QDateEdit::editingFinished, this, &TListaBolle::Date_iniChange);
}

// A click that leaves no current row keeps the dialog open, so a click does not accept without a
// lot.
void TListaBolle::ListaBoxClick()
{
    if (ui_.ListaBox->currentRow() >= 0)
        accept();
}

// The owner's callback runs while the old picks are still in place, and the picks are cleared
// afterwards. The dates are not touched here, and clearing the combos does not call FilterChanged.
void TListaBolle::Button1Click()
{
    if (WholeList)
        WholeList();
    ui_.Prodlist->setCurrentIndex(-1);
    ui_.ProgList->setCurrentIndex(-1);
    ui_.Prodlist->setEditText(QString());
    ui_.ProgList->setEditText(QString());
}

void TListaBolle::ProdlistClick()
{
    Date_iniChange();
}

void TListaBolle::ProgListClick()
{
    Date_iniChange();
}

// Shared by all four filters, both date edits included. The callback is optional, and without one
// a change has no effect on the list.
void TListaBolle::Date_iniChange()
{
    if (FilterChanged)
        FilterChanged();
}

// Qt makes the first row current when rows are added to an empty combo, so ClearPicks is needed
// afterwards if no producer is to be picked.
void TListaBolle::SetProducerRows(const QStringList& rows)
{
    ui_.Prodlist->clear();
    ui_.Prodlist->addItems(rows);
}

void TListaBolle::ClearProgramRows()
{
    ui_.ProgList->clear();
}

void TListaBolle::AddProgramRow(const QString& name)
{
    ui_.ProgList->addItem(name);
}

void TListaBolle::SetDates(const QDate& ini, const QDate& fin)
{
    ui_.Date_ini->setDate(ini);
    ui_.Date_fin->setDate(fin);
}

// Gives row positions, not codes, with -1 for no pick. They mean something only against the lists
// the combos were filled from, so those must not be rebuilt in between.
LotListFilters TListaBolle::Filters() const
{
    return {ui_.Prodlist->currentIndex(), ui_.ProgList->currentIndex(), ui_.Date_ini->date(), ui_.Date_fin->date()};
}

void TListaBolle::ClearPicks(const QString& filterText)
{
    for (QComboBox* filter : {ui_.Prodlist, ui_.ProgList}) {
        filter->setCurrentIndex(-1);
        // Comes after the index is reset, because setting the index to -1 empties the edit text.
        filter->setEditText(filterText);
    }
    ui_.ListaBox->setCurrentRow(-1);
}

void TListaBolle::ShowLots(const QStringList& lines)
{
    ui_.ListaBox->setItems(lines);
    // The count is read back from the list itself, so it matches the lines shown.
    ui_.NumMax->setText(PadLeft(QString::number(ui_.ListaBox->count()), 4));
}

void TListaBolle::StartFill(LotListFill::TableSource table, const TProgramList& programs, TLotList& lotList,
                            const std::optional<LotListFilter>& filter)
{
    LotListFill::Of(*ui_.ListaBox).Start(std::move(table), programs, lotList, *ui_.NumMax, filter);
}

void TListaBolle::FillFromTable(Dataset& lots, const TProgramList& programs, TLotList& lotList)
{
    FillLotListFromTable(lots, programs, lotList, *ui_.ListaBox, *ui_.NumMax);
}

QString TListaBolle::LotLine(int row) const
{
    return ui_.ListaBox->text(row);
}

// Calls must come in pairs, on and then off. Switching on saves the current captions for the way
// back; a second switch on would save the print captions in their place, and switching off first
// would set empty ones.
void TListaBolle::SetPrintMode(bool on)
{
    if (on) {
        caption_ = windowTitle();
        prompt_ = ui_.Label1->text();
        count_ = ui_.Label2->text();
        setWindowTitle(QStringLiteral(" Stampa Bolla "));
        ui_.Label1->setText(QStringLiteral("selezionare la bolla"));
        ui_.Label2->setText(QStringLiteral("Numero Bolle"));
        for (QCheckBox* box : {ui_.Part, ui_.Scart}) {
            // Choices from an earlier print do not carry over. Switching off only hides the boxes,
            // so their state can still be read after that.
            box->setChecked(false);
            box->show();
        }
        return;
    }
    setWindowTitle(caption_);
    ui_.Label1->setText(prompt_);
    ui_.Label2->setText(count_);
    ui_.Part->hide();
    ui_.Scart->hide();
}

bool TListaBolle::PartChecked() const
{
    return ui_.Part->isChecked();
}

bool TListaBolle::ScartChecked() const
{
    return ui_.Scart->isChecked();
}

// Returns -1 when the dialog is closed without a choice, even if a row is current; otherwise the
// row counts from 0.
int TListaBolle::Pick()
{
    if (ShowModal(*this) != QDialog::Accepted)
        return -1;
    return ui_.ListaBox->currentRow();
}
