/*
 * Lets the user edit the four company header lines as one block of text with a capped length.
 * Execute loads the lines, shows the dialog and splits the text back into lines once it is
 * accepted. In between, RichEdit1Change keeps the last text within the cap in accepted_ and puts
 * it back when a change goes over; Execute sets accepted_ before the showing, so there is a text
 * to return to from the first key on.
 */
#include "setup/TImpAzienda.h"

#include "platform/CaptionedControl.h"
#include "platform/ModalForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

TImpAzienda::TImpAzienda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImpAzienda"));
    setWindowTitle(QStringLiteral("Impostazione Azienda"));
    auto* column = new QVBoxLayout(this);
    ui_.Label1 = CaptionedControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Intestazione Azienda"));
    QFont bold = ui_.Label1->font();
    bold.setBold(true);
    ui_.Label1->setFont(bold);
    ui_.RichEdit1 = NamedControl<QPlainTextEdit>(this, QStringLiteral("RichEdit1"));
    // Without wrapping, each row on screen is one line as Execute splits it.
    ui_.RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont memoFont = ui_.RichEdit1->font();
    memoFont.setPixelSize(16);
    ui_.RichEdit1->setFont(memoFont);
    connect(ui_.RichEdit1, &QPlainTextEdit::textChanged, this, &TImpAzienda::RichEdit1Change);
    ui_.Salva = CaptionedControl<QPushButton>(this, QStringLiteral("Salva"), QStringLiteral("&Salva"));
    connect(ui_.Salva, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(ui_.Label1);
    column->addWidget(ui_.RichEdit1);
    column->addWidget(ui_.Salva);
}

void TImpAzienda::RichEdit1Change()
{
    // The memo holds at most kMaxLength characters besides its line breaks, so the four full lines
    // of 24 fit: a change beyond that is undone, the caret where it was.
    const QString text = ui_.RichEdit1->toPlainText();
    if (text.size() - text.count(QLatin1Char('\n')) <= kMaxLength) {
        accepted_ = text;
        return;
    }
    const int position = ui_.RichEdit1->textCursor().position();
    // setPlainText emits textChanged; unblocked, the restore would call this method again.
    const QSignalBlocker block(ui_.RichEdit1);
    ui_.RichEdit1->setPlainText(accepted_);
    QTextCursor cursor = ui_.RichEdit1->textCursor();
    // The restored text may be shorter than the refused one, and the caret cannot stand past its
    // end.
    cursor.setPosition(qMin(position, int(accepted_.size())));
    ui_.RichEdit1->setTextCursor(cursor);
}

bool TImpAzienda::Execute(TCompanyHeader& company)
{
    QStringList lines;
    for (int i = 1; i <= 4; ++i)
        lines << company.CompanyLines[size_t(i)];
    {
        // Blocked so that stored lines above kMaxLength load whole, instead of being replaced by
        // the accepted_ of an earlier showing.
        const QSignalBlocker block(ui_.RichEdit1);
        ui_.RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));
    }
    accepted_ = ui_.RichEdit1->toPlainText();
    QTextCursor cursor = ui_.RichEdit1->textCursor();
    cursor.setPosition(0);
    ui_.RichEdit1->setTextCursor(cursor);
    if (ShowModal(*this) != QDialog::Accepted)
        return false;
    lines = ui_.RichEdit1->toPlainText().split(QLatin1Char('\n'));
    for (int i = 1; i <= 4; ++i)
        company.CompanyLines[size_t(i)] = i <= lines.size() ? lines[i - 1] : QString();
    return true;
}
