/*
 * Reads the tares of all cups from the control unit and shows them in a grid, one row per cup.
 * SetCups prepares the request and the rows and must come before Transfer1, which sends the
 * request, lets the Transfer dialog collect the reply and hands it to FillTares. The owner
 * supplies the link, the dialog and, if a loop shares the port, HoldLoop.
 */
#include "setup/Ttabtara.h"

#include "link/cQZ98.h"
#include "platform/CaptionedControl.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "setup/TTrasfView.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVBoxLayout>

Ttabtara::Ttabtara(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("tabtara"));
    setWindowTitle(QStringLiteral("TABELLA TARA"));
    auto* column = new QVBoxLayout(this);
    StringGrid1 = NamedControl<QTableWidget>(this, QStringLiteral("StringGrid1"));
    StringGrid1->setColumnCount(7);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(89);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Rinfresca"));
    column->addWidget(StringGrid1);
    column->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, &Ttabtara::Button1Click);
}

QString Ttabtara::RequestArgument(int cups)
{
    if (cups < 1 || cups > 999)
        return QString();
    // 48 cups give "001048".
    return QStringLiteral("001") + QStringLiteral("%1").arg(cups, 3, 10, QChar('0'));
}

void Ttabtara::SetCups(int cups)
{
    CupCount = cups;
    RequestArg = RequestArgument(cups);
    // An invalid count leaves RequestArg empty, and this is what Transfer1 tests before it sends.
    if (RequestArg.isEmpty())
        return;
    StringGrid1->setRowCount(cups);
    for (int i = 1; i <= cups; ++i)
        StringGrid1->setItem(i - 1, 0, new QTableWidgetItem(QString::number(i)));
}

void Ttabtara::FillTares(const QString& reply)
{
    for (int i = 0; i < CupCount && i < StringGrid1->rowCount(); ++i)
        for (int l = 0; l < 6; ++l)
            StringGrid1->setItem(i, l + 1, new QTableWidgetItem(reply.mid(i * 24 + l * 4, 4)));
}

bool Ttabtara::Transfer1()
{
    if (RequestArg.isEmpty() || !UnitLinkRef || !Transfer) {
        Messages().Error(QStringLiteral("Numero di tazze non valido: la tabella tara non può essere letta"));
        return false;
    }
    // The loop is held before the request goes out, as its own reads would take parts of the
    // reply. The refusal above returns earlier and so has nothing to hand back.
    if (HoldLoop)
        HoldLoop(true);
    bool ok = false;
    if (UnitLinkRef->RequestCupTares(RequestArg)) {
        Transfer->UnitLinkRef = UnitLinkRef;
        // The CR is not counted: 48 cups make 1152 characters.
        Transfer->ExpectedLength = CupCount * 24;
        ok = ShowModal(*Transfer) == QDialog::Accepted;
        // What is left of a faulty reply must not reach the next status poll.
        QString rest;
        // The round limit keeps a unit that never stops sending from blocking the program here.
        for (int round = 0; round < 50; ++round) {
            UnitLinkRef->ReadReply(1, rest);
            if (rest.isEmpty())
                break;
        }
        // The collected text is still in the dialog, which empties it only at its next showing.
        if (ok)
            FillTares(Transfer->ReplyBuffer);
    }
    if (HoldLoop)
        HoldLoop(false);
    return ok;
}

void Ttabtara::Button1Click()
{
    Transfer1();
}
