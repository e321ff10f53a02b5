#include "programs/TListaProgrammi.h"

#include "platform/CaptionedControl.h"
#include "platform/ListBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

TListaProgrammi::TListaProgrammi(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListaProgrammi"));
    setWindowTitle(QStringLiteral("Lista Programmi"));
    resize(544, 375);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    auto* grid = new QGridLayout(this);
    ui_.Label2 = CaptionedControl<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Numero  Programmi"));
    ui_.NumMax = NamedControl<QLineEdit>(this, QStringLiteral("NumMax"));
    ui_.Label1 = CaptionedControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Selezionare il programma"));
    ui_.ListaBox = NamedControl<ListBox>(this, QStringLiteral("ListaBox"));
    ui_.Part = CaptionedControl<QCheckBox>(this, QStringLiteral("Part"), QStringLiteral("Partita"));
    ui_.Part->hide();
    ui_.Scart = CaptionedControl<QCheckBox>(this, QStringLiteral("Scart"), QStringLiteral("Scarto"));
    ui_.Scart->hide();
    grid->addWidget(ui_.Label2, 0, 0);
    grid->addWidget(ui_.NumMax, 0, 1);
    grid->addWidget(ui_.Label1, 1, 0, 1, 2);
    grid->addWidget(ui_.ListaBox, 2, 0, 1, 2);
    grid->addWidget(ui_.Part, 3, 0);
    grid->addWidget(ui_.Scart, 3, 1);

    // A row chosen by the operator closes the picker; a row set from code does not.
    connect(ui_.ListaBox, &ListBox::rowClicked, this, &TListaProgrammi::ListaBoxClick);
    ui_.ListaBox->installEventFilter(this);
}

void TListaProgrammi::ClearEntries()
{
    ui_.ListaBox->clear();
}

void TListaProgrammi::AddEntry(const QString& entry)
{
    ui_.ListaBox->addItem(entry);
}

void TListaProgrammi::SetEntries(const QStringList& entries)
{
    ui_.ListaBox->setItems(entries);
}

int TListaProgrammi::EntryCount() const
{
    return ui_.ListaBox->count();
}

int TListaProgrammi::CurrentRow() const
{
    return ui_.ListaBox->currentRow();
}

void TListaProgrammi::SetCountText(const QString& text)
{
    ui_.NumMax->setText(text);
}

void TListaProgrammi::FillWith(const std::function<void(ListBox& list, QLineEdit& count)>& fill)
{
    fill(*ui_.ListaBox, *ui_.NumMax);
}

void TListaProgrammi::SetListFont(const QFont& font)
{
    ui_.ListaBox->setFont(font);
}

QString TListaProgrammi::Prompt() const
{
    return ui_.Label1->text();
}

QString TListaProgrammi::CountCaption() const
{
    return ui_.Label2->text();
}

void TListaProgrammi::SetPrompts(const QString& prompt, const QString& countCaption)
{
    ui_.Label1->setText(prompt);
    ui_.Label2->setText(countCaption);
}

void TListaProgrammi::ListaBoxClick()
{
    accept();
}

bool TListaProgrammi::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ui_.ListaBox && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return and Space pick the current entry, as a click on it does.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            if (ui_.ListaBox->currentRow() >= 0)
                ListaBoxClick();
            return true;
        }
        // The list moves its selection after this filter; look once it has.
        const int before = ui_.ListaBox->currentRow();
        QTimer::singleShot(0, this, [this, before] {
            if (ui_.ListaBox->currentRow() != before && ui_.ListaBox->currentRow() >= 0)
                ListaBoxClick();
        });
    }
    return QDialog::eventFilter(watched, e);
}
