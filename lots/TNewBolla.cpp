#include "lots/TNewBolla.h"

#include "lots/LimitedEdit.h"
#include "platform/CaptionedControl.h"
#include "platform/NumberText.h"
#include "storage/NumberHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The grade and reject edits take every figure of 64 bits whole, in grams or as kilograms with three
// decimals: a figure set from code is never cut.
constexpr int kFigureMaxLength = 22;

}  // namespace

TNewBolla::TNewBolla(TSharedState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("NewBolla"));
    setWindowTitle(QStringLiteral("Nuova Bolla"));
    auto* column = new QVBoxLayout(this);

    // Laid out for a 1024 x 768 screen: the header in two rows, the grades beside the recalculation
    // boxes and "Salva".
    auto* header = new QHBoxLayout;
    auto* programBox = new QGroupBox(QStringLiteral("Programma"), this);
    auto* programRow = new QHBoxLayout(programBox);
    NProgramma = NamedControl<QLabel>(programBox, QStringLiteral("NProgramma"));
    Programma = NamedControl<QComboBox>(programBox, QStringLiteral("Programma"));
    Programma->setMinimumContentsLength(20);
    programRow->addWidget(NProgramma);
    programRow->addWidget(Programma, 1);
    header->addWidget(programBox, 1);

    auto* lotBox = new QGroupBox(QStringLiteral("Bolla"), this);
    auto* lotRow = new QHBoxLayout(lotBox);
    Numero = LimitedEdit(lotBox, QStringLiteral("Numero"), 7);
    Numero->setFixedWidth(Numero->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWW")) + 12);
    DataBolla = NamedControl<QDateEdit>(lotBox, QStringLiteral("DataBolla"));
    DataBolla->setCalendarPopup(true);
    DataBolla->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    TimeBolla = NamedControl<QTimeEdit>(lotBox, QStringLiteral("TimeBolla"));
    lotRow->addWidget(new QLabel(QStringLiteral("Codice Lotto :"), lotBox));
    lotRow->addWidget(Numero);
    lotRow->addWidget(new QLabel(QStringLiteral("Data Bolla"), lotBox));
    lotRow->addWidget(DataBolla);
    lotRow->addWidget(TimeBolla);
    header->addWidget(lotBox);
    header->addWidget(new QLabel(QStringLiteral("Tot Partita"), this));
    TotalePart = LimitedEdit(this, QStringLiteral("TotalePart"), 9);
    TotalePart->setFixedWidth(TotalePart->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    header->addWidget(TotalePart);
    header->addWidget(new QLabel(QStringLiteral("Kg"), this));
    column->addLayout(header);

    auto* middle = new QHBoxLayout;
    auto* producerBox = new QGroupBox(QStringLiteral("Produttore"), this);
    auto* producerRow = new QHBoxLayout(producerBox);
    CodProd = LimitedEdit(producerBox, QStringLiteral("CodProd"), 7);
    CodProd->setFixedWidth(CodProd->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWW")) + 12);
    NomeProd = LimitedEdit(producerBox, QStringLiteral("NomeProd"), 90);
    Produttori = NamedControl<QComboBox>(producerBox, QStringLiteral("Produttori"));
    producerRow->addWidget(new QLabel(QStringLiteral("Codice :"), producerBox));
    producerRow->addWidget(CodProd);
    producerRow->addWidget(NomeProd, 1);
    producerRow->addWidget(Produttori, 1);
    middle->addWidget(producerBox, 3);

    auto* noteBox = new QGroupBox(QStringLiteral("Note"), this);
    auto* noteLayout = new QHBoxLayout(noteBox);
    Note = NamedControl<QPlainTextEdit>(noteBox, QStringLiteral("Note"));
    Note->setFixedHeight(Note->fontMetrics().lineSpacing() + 14);
    Note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    noteLayout->addWidget(Note);
    middle->addWidget(noteBox, 2);
    column->addLayout(middle);

    auto* lower = new QHBoxLayout;
    auto* gradesBox = new QGroupBox(QStringLiteral("Ripartizione Calibri"), this);
    auto* grid = new QGridLayout(gradesBox);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(10);
    const QStringList headings = {QStringLiteral("Calibro"), QStringLiteral("Peso"), QStringLiteral("Totale"),
                                  QString(), QStringLiteral("Percentuale")};
    for (int c = 0; c < headings.size(); ++c)
        grid->addWidget(new QLabel(headings[c], gradesBox), 0, c, 1, c == 4 ? 2 : 1);
    const QStringList unitNames = {"Label24", "Label25", "Label26", "Label27", "Label28",
                                   "Label29", "Label30", "Label31", "Label32", "Label33",
                                   "Label34", "Label35", "Label58", "Label61", "Label64"};
    // A figure edit is as wide as a figure of a billion kilograms in grams; longer ones scroll.
    const auto figureWidth = [](QLineEdit* e) {
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(std::min(e->maxLength(), 13), QLatin1Char('0'))) +
                         14);
    };
    const auto percentLabel = [gradesBox] { return new QLabel(QStringLiteral("%"), gradesBox); };
    for (int g = 1; g <= 15; ++g) {
        NomeCal[size_t(g)] = NamedControl<QLabel>(gradesBox, QStringLiteral("NomeCal%1").arg(g));
        PesoCal[size_t(g)] = NamedControl<QLabel>(gradesBox, QStringLiteral("PesoCal%1").arg(g));
        TotC[size_t(g)] = LimitedEdit(gradesBox, QStringLiteral("TotC%1").arg(g), kFigureMaxLength);
        figureWidth(TotC[size_t(g)]);
        TotP[size_t(g)] = NamedControl<QLabel>(gradesBox, QStringLiteral("TotP%1").arg(g));
        TotP[size_t(g)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLabel* unit = CaptionedControl<QLabel>(gradesBox, unitNames[g - 1], QStringLiteral("gr"));
        UnitLabels.append(unit);
        grid->addWidget(NomeCal[size_t(g)], g, 0);
        grid->addWidget(PesoCal[size_t(g)], g, 1);
        grid->addWidget(TotC[size_t(g)], g, 2);
        grid->addWidget(unit, g, 3);
        grid->addWidget(TotP[size_t(g)], g, 4);
        grid->addWidget(percentLabel(), g, 5);
    }
    struct Row {
        const char* caption;
        QWidget* value;
        QLabel* percent;
        const char* unitName;
    };
    Lavorato = NamedControl<QLabel>(gradesBox, QStringLiteral("Lavorato"));
    LavoratoP = NamedControl<QLabel>(gradesBox, QStringLiteral("LavoratoP"));
    Pesato = LimitedEdit(gradesBox, QStringLiteral("Pesato"), kFigureMaxLength);
    figureWidth(Pesato);
    PesatoP = NamedControl<QLabel>(gradesBox, QStringLiteral("PesatoP"));
    NonPesato = LimitedEdit(gradesBox, QStringLiteral("NonPesato"), kFigureMaxLength);
    figureWidth(NonPesato);
    NonPesatoP = NamedControl<QLabel>(gradesBox, QStringLiteral("NonPesatoP"));
    Totale = NamedControl<QLabel>(gradesBox, QStringLiteral("Totale"));
    const Row rows[] = {{"Lavorato", Lavorato, LavoratoP, "Label45"},
                        {"Scarto Banchi", Pesato, PesatoP, "Label46"},
                        {"Scarto Selezione", NonPesato, NonPesatoP, "Label47"},
                        {"TOTALE", Totale, nullptr, "Label54"}};
    int r = 16;
    for (const Row& row : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(row.caption), gradesBox), r, 0, 1, 2);
        grid->addWidget(row.value, r, 2);
        QLabel* unit = CaptionedControl<QLabel>(gradesBox, QString::fromLatin1(row.unitName), QStringLiteral("gr"));
        UnitLabels.append(unit);
        grid->addWidget(unit, r, 3);
        if (row.percent) {
            row.percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(row.percent, r, 4);
            grid->addWidget(percentLabel(), r, 5);
        }
        ++r;
    }
    for (QLabel* figure : {Lavorato, Totale})
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setColumnStretch(6, 1);
    lower->addWidget(gradesBox, 1);

    auto* side = new QVBoxLayout;
    auto* recalcBox = new QGroupBox(QStringLiteral("Ricalcolo"), this);
    auto* recalcRow = new QVBoxLayout(recalcBox);
    Corr = CaptionedControl<QCheckBox>(recalcBox, QStringLiteral("Corr"), QStringLiteral("Partita"));
    Pes = CaptionedControl<QCheckBox>(recalcBox, QStringLiteral("Pes"), QStringLiteral("Scarto"));
    recalcRow->addWidget(Corr);
    recalcRow->addWidget(Pes);
    side->addStretch(1);
    side->addWidget(recalcBox);
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("&Salva"));
    // Enter in an edit recalculates (totals) or does nothing: only a click on "Salva" stores.
    Button1->setAutoDefault(false);
    Button1->setDefault(false);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    side->addWidget(Button1);
    lower->addLayout(side);
    column->addLayout(lower);

    // A selection made from code runs no handler: only the operator's choice does.
    connect(Programma, &QComboBox::activated, this, &TNewBolla::ProgrammaChange);
    connect(Produttori, &QComboBox::activated, this, &TNewBolla::ProduttoriChange);
    // A box set from code runs its click handler, as a click does.
    connect(Corr, &QCheckBox::toggled, this, &TNewBolla::CorrClick);
    connect(Pes, &QCheckBox::toggled, this, &TNewBolla::CorrClick);
    connect(Note, &QPlainTextEdit::textChanged, this, &TNewBolla::NoteChange);
    for (QLineEdit* e : FigureEdits()) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::returnPressed, this, &TNewBolla::TotC1KeyPress);
    }
}

QList<QLineEdit*> TNewBolla::FigureEdits() const
{
    QList<QLineEdit*> edits;
    for (int g = 1; g <= 15; ++g)
        edits << TotC[size_t(g)];
    edits << Pesato << NonPesato;
    return edits;
}

bool TNewBolla::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && FigureEdits().contains(qobject_cast<QLineEdit*>(watched)))
        TotC1Exit();
    return QDialog::eventFilter(watched, event);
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

QString TNewBolla::NoteText() const
{
    return Note->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TNewBolla::SetNoteText(const QString& text)
{
    Note->setPlainText(text);
    Note->document()->setModified(false);
}

void TNewBolla::CorrClick()
{
    if (Corr->isChecked() && LenientDecimal(TotalePart->text()).value_or(0) == 0)
        Corr->setChecked(false);
    if (Pes->isChecked() && state_.Lot.LotBenchRejects.value_or(0) == 0)
        Pes->setChecked(false);
    Locked = Corr->isChecked() || Pes->isChecked();
    for (QLineEdit* e : FigureEdits()) {
        e->setEnabled(!Locked);
        QPalette palette = e->palette();
        palette.setColor(QPalette::Base, Locked ? QColor(Qt::yellow) : QColor(Qt::white));
        e->setPalette(palette);
    }
    if (RecalcLot())
        CorrClick();
}

void TNewBolla::TotC1Exit()
{
    ReadLotEdits();
    if (RecalcLot())
        CorrClick();
}

void TNewBolla::TotC1KeyPress()
{
    TotC1Exit();
}

void TNewBolla::NoteChange()
{
    const QString text = NoteText().remove(QStringLiteral("\r\n"));
    if (text.size() > 30)
        SetNoteText(text.left(30));
}

void TNewBolla::ProgrammaChange()
{
    const int row = Programma->currentIndex();
    const QList<int>& numbers = state_.Programs.ProgramNumbers;
    if (row < 0 || row + 1 >= numbers.size())
        return;
    const int n = numbers[row + 1];
    NProgramma->setText(PadZeros(QString::number(n), 2));
    ShowProgramInLotForm(n);
}

void TNewBolla::ProduttoriChange()
{
    const int row = Produttori->currentIndex();
    const QStringList& codes = state_.Producers.ProducerCodes;
    NomeProd->setText(Produttori->currentText());
    if (row >= 0 && row + 1 < codes.size())
        CodProd->setText(codes[row + 1]);
}

void TNewBolla::ShowProgramInLotForm(int n)
{
    if (ProgramLoader)
        ProgramLoader(n);
    const TProgramRecord& program = state_.Program;
    auto bound = [this](const std::optional<int>& value) -> QString {
        if (!value)
            return QString();
        return PadZeros(QString::number(qint64(*value) * WeightMultiplier), 4);
    };
    for (int k = 1; k <= 15; ++k) {
        NomeCal[size_t(k)]->setText(program.GradeNames[size_t(k)]);
        const QString lo = bound(program.GradeWeights[size_t(k - 1)]);
        const QString hi = bound(program.GradeWeights[size_t(k)]);
        // A program never loaded has no bounds: its bands stay empty.
        PesoCal[size_t(k)]->setText(lo.isEmpty() || hi.isEmpty() ? QString() : lo + QLatin1Char('-') + hi);
    }
}
