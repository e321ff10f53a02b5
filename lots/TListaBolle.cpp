#include "lots/TListaBolle.h"

#include "platform/CaptionedControl.h"
#include "platform/ListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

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
    Label2 = CaptionedControl<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Numero  Bolle"));
    NumMax = NamedControl<QLineEdit>(this, QStringLiteral("NumMax"));
    Label1 = CaptionedControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Selezionare la Bolla"));
    Part = HiddenBox(this, QStringLiteral("Part"), QStringLiteral("Partita"));
    Scart = HiddenBox(this, QStringLiteral("Scart"), QStringLiteral("Scarto"));
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Azzera Filtri"));
    Label5 = CaptionedControl<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("Produttore"));
    Prodlist = Filter(this, QStringLiteral("Prodlist"));
    Label6 = CaptionedControl<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Programma"));
    ProgList = Filter(this, QStringLiteral("ProgList"));
    Label3 = CaptionedControl<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Data iniz."));
    Date_ini = DatePicker(this, QStringLiteral("Date_ini"));
    Label4 = CaptionedControl<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Data Fin."));
    Date_fin = DatePicker(this, QStringLiteral("Date_fin"));
    ListaBox = NamedControl<ListBox>(this, QStringLiteral("ListaBox"));

    grid->addWidget(Label2, 0, 0);
    grid->addWidget(NumMax, 0, 1);
    grid->addWidget(Button1, 0, 3);
    grid->addWidget(Label5, 1, 0);
    grid->addWidget(Prodlist, 1, 1);
    grid->addWidget(Label6, 1, 2);
    grid->addWidget(ProgList, 1, 3);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Date_ini, 2, 1);
    grid->addWidget(Label4, 2, 2);
    grid->addWidget(Date_fin, 2, 3);
    grid->addWidget(Label1, 3, 0, 1, 4);
    grid->addWidget(ListaBox, 4, 0, 1, 4);
    grid->addWidget(Part, 5, 0);
    grid->addWidget(Scart, 5, 1);

    connect(ListaBox, &ListBox::rowClicked, this, &TListaBolle::ListaBoxClick);
    connect(Button1, &QPushButton::clicked, this, &TListaBolle::Button1Click);
    connect(Prodlist, &QComboBox::activated, this, &TListaBolle::ProdlistClick);
    connect(ProgList, &QComboBox::activated, this, &TListaBolle::ProgListClick);
    for (QDateEdit* picker : {Date_ini, Date_fin})
        connect(picker, &QDateEdit::editingFinished, this, &TListaBolle::Date_iniChange);
}

void TListaBolle::ListaBoxClick()
{
    if (ListaBox->currentRow() >= 0)
        accept();
}

void TListaBolle::Button1Click()
{
    if (WholeList)
        WholeList();
    Prodlist->setCurrentIndex(-1);
    ProgList->setCurrentIndex(-1);
    Prodlist->setEditText(QString());
    ProgList->setEditText(QString());
}

void TListaBolle::ProdlistClick()
{
    Date_iniChange();
}

void TListaBolle::ProgListClick()
{
    Date_iniChange();
}

void TListaBolle::Date_iniChange()
{
    if (FilterChanged)
        FilterChanged();
}
