/*
 * Reads the tare table of the cups over the link and shows it in a grid. SetLink and SetCups must
 * come first: they supply the link, the progress dialog, the request argument and the rows.
 * Transfer1 then sends the request, lets the progress dialog collect the reply and passes the text
 * to FillTares, with the main loop held off the port meanwhile.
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
    ui_.StringGrid1 = NamedControl<QTableWidget>(this, QStringLiteral("StringGrid1"));
    ui_.StringGrid1->setColumnCount(7);
    ui_.StringGrid1->horizontalHeader()->setDefaultSectionSize(89);
    ui_.StringGrid1->horizontalHeader()->hide();
    ui_.StringGrid1->verticalHeader()->hide();
    ui_.StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Rinfresca"));
    column->addWidget(ui_.StringGrid1);
    column->addWidget(ui_.Button1);
    connect(ui_.Button1, &QPushButton::clicked, this, &Ttabtara::Button1Click);
}

void Ttabtara::SetLink(cQZ98* unitLink, TTrasfView* transfer, std::function<void(bool)> holdLoop)
{
    unitLink_ = unitLink;
    transfer_ = transfer;
    holdLoop_ = std::move(holdLoop);
}

QString Ttabtara::RequestArgument(int cups)
{
    if (cups < 1 || cups > 999)
        return QString();
    // A count of 12 gives "001012".
    return QStringLiteral("001") + QStringLiteral("%1").arg(cups, 3, 10, QChar('0'));
}

void Ttabtara::SetCups(int cups)
{
    cupCount_ = cups;
    // For a count outside the range the argument is empty, and that is what Transfer1 tests to
    // refuse.
    requestArg_ = RequestArgument(cups);
    if (requestArg_.isEmpty())
        return;
    ui_.StringGrid1->setRowCount(cups);
    for (int i = 1; i <= cups; ++i)
        ui_.StringGrid1->setItem(i - 1, 0, new QTableWidgetItem(QString::number(i)));
}

void Ttabtara::FillTares(const QString& reply)
{
    // Each cup takes 24 characters, six tares of 4: for i = 1 and l = 2 the text starts at 32 and
    // goes to row 1, column 3. The grid owns its items and deletes the one replaced.
    for (int i = 0; i < cupCount_ && i < ui_.StringGrid1->rowCount(); ++i)
        for (int l = 0; l < 6; ++l)
            ui_.StringGrid1->setItem(i, l + 1, new QTableWidgetItem(reply.mid(i * 24 + l * 4, 4)));
}

bool Ttabtara::Transfer1()
{
    if (requestArg_.isEmpty() || !unitLink_ || !transfer_) {
        Messages().Error(QStringLiteral("Numero di tazze non valido: la tabella tara non può essere letta"));
        return false;
    }
    // The loop is held before the request goes out, and the release below must be reached whatever
    // the outcome, so no early return belongs in between.
    if (holdLoop_)
        holdLoop_(true);
    bool ok = false;
    if (unitLink_->RequestCupTares(requestArg_)) {
        transfer_->Expect(unitLink_, cupCount_ * 24);
        ok = ShowModal(*transfer_) == QDialog::Accepted;
        // What is left of a faulty reply must not reach the next status poll.
        QString rest;
        // Fifty rounds at most, so a unit that keeps sending cannot hold the program here.
        for (int round = 0; round < 50; ++round) {
            unitLink_->ReadReply(1, rest);
            if (rest.isEmpty())
                break;
        }
        if (ok)
            FillTares(transfer_->Reply());
    }
    if (holdLoop_)
        holdLoop_(false);
    return ok;
}

void Ttabtara::Button1Click()
{
    Transfer1();
}
