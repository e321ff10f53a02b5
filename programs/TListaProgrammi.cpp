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
    Label2 = CaptionedControl<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Numero  Programmi"));
    NumMax = NamedControl<QLineEdit>(this, QStringLiteral("NumMax"));
    Label1 = CaptionedControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Selezionare il programma"));
    ListaBox = NamedControl<ListBox>(this, QStringLiteral("ListaBox"));
    Part = CaptionedControl<QCheckBox>(this, QStringLiteral("Part"), QStringLiteral("Partita"));
    Part->hide();
    Scart = CaptionedControl<QCheckBox>(this, QStringLiteral("Scart"), QStringLiteral("Scarto"));
    Scart->hide();
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(NumMax, 0, 1);
    grid->addWidget(Label1, 1, 0, 1, 2);
    grid->addWidget(ListaBox, 2, 0, 1, 2);
    grid->addWidget(Part, 3, 0);
    grid->addWidget(Scart, 3, 1);

    // A row chosen by the operator closes the picker; a row set from code does not.
    connect(ListaBox, &ListBox::rowClicked, this, &TListaProgrammi::ListaBoxClick);
    ListaBox->installEventFilter(this);
}

void TListaProgrammi::ListaBoxClick()
{
    accept();
}

bool TListaProgrammi::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ListaBox && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return and Space pick the current entry, as a click on it does.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            if (ListaBox->currentRow() >= 0)
                ListaBoxClick();
            return true;
        }
        // The list moves its selection after this filter; look once it has.
        const int before = ListaBox->currentRow();
        QTimer::singleShot(0, this, [this, before] {
            if (ListaBox->currentRow() != before && ListaBox->currentRow() >= 0)
                ListaBoxClick();
        });
    }
    return QDialog::eventFilter(watched, e);
}
