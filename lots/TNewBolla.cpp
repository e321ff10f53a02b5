/*
 * Shows one lot for editing, recalculates its figures and turns the edits back into a lot record
 * for the store. ShowLot and its relatives write texts into the controls; leaving a figure edit or
 * pressing Enter in it reads the edits into state_.Lot and then recalculates from there. Ticking a
 * correction box goes through CorrClick, which also locks the figure edits. StoreLot converts the
 * texts shown to grams in state_.Lot before the store gets them, so the form's texts are the
 * source of what is saved. Grade arrays are used from 1 to 15.
 */
#include "lots/TNewBolla.h"

#include "lots/LimitedEdit.h"
#include "lots/LotDateTime.h"
#include "lots/LotStore.h"
#include "lots/ProducerTable.h"
#include "platform/CaptionedControl.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "storage/LotFile.h"
#include "storage/NumberHelpers.h"
#include "storage/WeightText.h"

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

// "dd/mm/yy" or "dd/mm/yyyy"; a two-digit year in the current century.
QDate DayMonthYear(const QString& text)
{
    const auto dmy = LotDateTime::ThreeNumbers(text, QLatin1Char('/'));
    if (!dmy)
        return {};
    // The length of the third part decides, not its value: in the years 2000 to 2099 "05/03/24"
    // gets 2000 added and gives 2024, while "05/03/1999" gets 0 added. An impossible day such as
    // 31/02 gives an invalid date, which ShowLot tests for.
    const int century = text.section(QLatin1Char('/'), 2).trimmed().size() <= 2
                            ? QDate::currentDate().year() / 100 * 100
                            : 0;
    return QDate((*dmy)[2] + century, (*dmy)[1], (*dmy)[0]);
}

// Grams from a total text: a text holding '.' is a kilogram display text, converted exactly;
// in kilogram mode every text is. Nothing after the conversion's error box.
std::optional<QString> GramsFromDisplay(const QString& text, bool inGrams)
{
    // A gram text without a point goes back exactly as typed, unparsed, so it can still be empty
    // or no number; the caller's conversions deal with that. "1.250" is read as kilograms even in
    // gram mode and becomes "1250".
    if (inGrams && !text.contains(QLatin1Char('.')))
        return text;
    const auto grams = LotFigures::KilogramsToGrams(text);
    if (!grams) {
        // The operator has been told by the time nothing is returned, so a caller should just stop
        // and not show a second message.
        Messages().Error(QStringLiteral("'%1' non è un numero valido").arg(text));
        return std::nullopt;
    }
    return QString::number(*grams);
}

}  // namespace

// The state is held by reference and must outlive the form. Only controls are built here, without
// lot data. The signals are connected last because the handlers use controls from all over the
// form.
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
    ui_.NProgramma = NamedControl<QLabel>(programBox, QStringLiteral("NProgramma"));
    ui_.Programma = NamedControl<QComboBox>(programBox, QStringLiteral("Programma"));
    ui_.Programma->setMinimumContentsLength(20);
    programRow->addWidget(ui_.NProgramma);
    programRow->addWidget(ui_.Programma, 1);
    header->addWidget(programBox, 1);

    auto* lotBox = new QGroupBox(QStringLiteral("Bolla"), this);
    auto* lotRow = new QHBoxLayout(lotBox);
    ui_.Numero = LimitedEdit(lotBox, QStringLiteral("Numero"), kNumeroLength);
    ui_.Numero->setFixedWidth(ui_.Numero->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWW")) + 12);
    ui_.DataBolla = NamedControl<QDateEdit>(lotBox, QStringLiteral("DataBolla"));
    ui_.DataBolla->setCalendarPopup(true);
    ui_.DataBolla->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui_.TimeBolla = NamedControl<QTimeEdit>(lotBox, QStringLiteral("TimeBolla"));
    lotRow->addWidget(new QLabel(QStringLiteral("Codice Lotto :"), lotBox));
    lotRow->addWidget(ui_.Numero);
    lotRow->addWidget(new QLabel(QStringLiteral("Data Bolla"), lotBox));
    lotRow->addWidget(ui_.DataBolla);
    lotRow->addWidget(ui_.TimeBolla);
    header->addWidget(lotBox);
    header->addWidget(new QLabel(QStringLiteral("Tot Partita"), this));
    ui_.TotalePart = LimitedEdit(this, QStringLiteral("TotalePart"), kTotalePartLength);
    ui_.TotalePart->setFixedWidth(ui_.TotalePart->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    header->addWidget(ui_.TotalePart);
    header->addWidget(new QLabel(QStringLiteral("Kg"), this));
    column->addLayout(header);

    auto* middle = new QHBoxLayout;
    auto* producerBox = new QGroupBox(QStringLiteral("Produttore"), this);
    auto* producerRow = new QHBoxLayout(producerBox);
    ui_.CodProd = LimitedEdit(producerBox, QStringLiteral("CodProd"), kCodProdLength);
    ui_.CodProd->setFixedWidth(ui_.CodProd->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWW")) + 12);
    ui_.NomeProd = LimitedEdit(producerBox, QStringLiteral("NomeProd"), kNomeProdLength);
    ui_.Produttori = NamedControl<QComboBox>(producerBox, QStringLiteral("Produttori"));
    producerRow->addWidget(new QLabel(QStringLiteral("Codice :"), producerBox));
    producerRow->addWidget(ui_.CodProd);
    producerRow->addWidget(ui_.NomeProd, 1);
    producerRow->addWidget(ui_.Produttori, 1);
    middle->addWidget(producerBox, 3);

    auto* noteBox = new QGroupBox(QStringLiteral("Note"), this);
    auto* noteLayout = new QHBoxLayout(noteBox);
    ui_.Note = NamedControl<QPlainTextEdit>(noteBox, QStringLiteral("Note"));
    // One line of text plus room for the frame, without scroll bars; NoteChange limits the text to
    // match.
    ui_.Note->setFixedHeight(ui_.Note->fontMetrics().lineSpacing() + 14);
    ui_.Note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.Note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    noteLayout->addWidget(ui_.Note);
    middle->addWidget(noteBox, 2);
    column->addLayout(middle);

    auto* lower = new QHBoxLayout;
    auto* gradesBox = new QGroupBox(QStringLiteral("Ripartizione Calibri"), this);
    auto* grid = new QGridLayout(gradesBox);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(10);
    const QStringList headings = {QStringLiteral("Calibro"), QStringLiteral("Peso"), QStringLiteral("Totale"),
                                  QString(), QStringLiteral("Percentuale")};
    // The last heading spans two columns, the percentage in column 4 and its "%" sign in column 5.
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
    // Row 0 holds the headings, so grade g sits in grid row g and in slot g of the arrays; slot 0
    // stays null and must not be used.
    for (int g = 1; g <= 15; ++g) {
        ui_.NomeCal[size_t(g)] = NamedControl<QLabel>(gradesBox, QStringLiteral("NomeCal%1").arg(g));
        ui_.PesoCal[size_t(g)] = NamedControl<QLabel>(gradesBox, QStringLiteral("PesoCal%1").arg(g));
        ui_.TotC[size_t(g)] = LimitedEdit(gradesBox, QStringLiteral("TotC%1").arg(g), kFigureMaxLength);
        figureWidth(ui_.TotC[size_t(g)]);
        ui_.TotP[size_t(g)] = NamedControl<QLabel>(gradesBox, QStringLiteral("TotP%1").arg(g));
        ui_.TotP[size_t(g)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLabel* unit = CaptionedControl<QLabel>(gradesBox, unitNames[g - 1], QStringLiteral("gr"));
        // Each unit label joins UnitLabels, fifteen here and four below, so that SetUnitLabels can
        // switch them together.
        ui_.UnitLabels.append(unit);
        grid->addWidget(ui_.NomeCal[size_t(g)], g, 0);
        grid->addWidget(ui_.PesoCal[size_t(g)], g, 1);
        grid->addWidget(ui_.TotC[size_t(g)], g, 2);
        grid->addWidget(unit, g, 3);
        grid->addWidget(ui_.TotP[size_t(g)], g, 4);
        grid->addWidget(percentLabel(), g, 5);
    }
    // One line below the grades. A null percent, as for the total, leaves out both the percentage
    // label and its "%" sign.
    struct Row {
        const char* caption;
        QWidget* value;
        QLabel* percent;
        const char* unitName;
    };
    ui_.Lavorato = NamedControl<QLabel>(gradesBox, QStringLiteral("Lavorato"));
    ui_.LavoratoP = NamedControl<QLabel>(gradesBox, QStringLiteral("LavoratoP"));
    ui_.Pesato = LimitedEdit(gradesBox, QStringLiteral("Pesato"), kFigureMaxLength);
    figureWidth(ui_.Pesato);
    ui_.PesatoP = NamedControl<QLabel>(gradesBox, QStringLiteral("PesatoP"));
    ui_.NonPesato = LimitedEdit(gradesBox, QStringLiteral("NonPesato"), kFigureMaxLength);
    figureWidth(ui_.NonPesato);
    ui_.NonPesatoP = NamedControl<QLabel>(gradesBox, QStringLiteral("NonPesatoP"));
    ui_.Totale = NamedControl<QLabel>(gradesBox, QStringLiteral("Totale"));
    const Row rows[] = {{"Lavorato", ui_.Lavorato, ui_.LavoratoP, "Label45"},
                        {"Scarto Banchi", ui_.Pesato, ui_.PesatoP, "Label46"},
                        {"Scarto Selezione", ui_.NonPesato, ui_.NonPesatoP, "Label47"},
                        {"TOTALE", ui_.Totale, nullptr, "Label54"}};
    // The first row after grades 1 to 15; the four lines take rows 16 to 19.
    int r = 16;
    for (const Row& row : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(row.caption), gradesBox), r, 0, 1, 2);
        grid->addWidget(row.value, r, 2);
        QLabel* unit = CaptionedControl<QLabel>(gradesBox, QString::fromLatin1(row.unitName), QStringLiteral("gr"));
        ui_.UnitLabels.append(unit);
        grid->addWidget(unit, r, 3);
        if (row.percent) {
            row.percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(row.percent, r, 4);
            grid->addWidget(percentLabel(), r, 5);
        }
        ++r;
    }
    for (QLabel* figure : {ui_.Lavorato, ui_.Totale})
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Column 6 holds no control and takes the spare width, which keeps the figures together on the
    // left.
    grid->setColumnStretch(6, 1);
    lower->addWidget(gradesBox, 1);

    auto* side = new QVBoxLayout;
    auto* recalcBox = new QGroupBox(QStringLiteral("Ricalcolo"), this);
    auto* recalcRow = new QVBoxLayout(recalcBox);
    ui_.Corr = CaptionedControl<QCheckBox>(recalcBox, QStringLiteral("Corr"), QStringLiteral("Partita"));
    ui_.Pes = CaptionedControl<QCheckBox>(recalcBox, QStringLiteral("Pes"), QStringLiteral("Scarto"));
    recalcRow->addWidget(ui_.Corr);
    recalcRow->addWidget(ui_.Pes);
    side->addStretch(1);
    side->addWidget(recalcBox);
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("&Salva"));
    // Enter in an edit recalculates (totals) or does nothing: only a click on "Salva" stores.
    ui_.Button1->setAutoDefault(false);
    ui_.Button1->setDefault(false);
    // Accepting only closes the form with its result; nothing is stored until StoreLot is called.
    connect(ui_.Button1, &QPushButton::clicked, this, &QDialog::accept);
    side->addWidget(ui_.Button1);
    lower->addLayout(side);
    column->addLayout(lower);

    // A selection made from code runs no handler: only the operator's choice does.
    connect(ui_.Programma, &QComboBox::activated, this, &TNewBolla::ProgrammaChange);
    connect(ui_.Produttori, &QComboBox::activated, this, &TNewBolla::ProduttoriChange);
    // A box set from code runs its click handler, as a click does.
    connect(ui_.Corr, &QCheckBox::toggled, this, &TNewBolla::CorrClick);
    connect(ui_.Pes, &QCheckBox::toggled, this, &TNewBolla::CorrClick);
    // This signal also comes when the text is set from code, so a note read from an archive passes
    // through NoteChange too.
    connect(ui_.Note, &QPlainTextEdit::textChanged, this, &TNewBolla::NoteChange);
    for (QLineEdit* e : FigureEdits()) {
        // The filter catches the focus leaving an edit and returnPressed catches Enter; both end
        // in TotC1Exit.
        e->installEventFilter(this);
        connect(e, &QLineEdit::returnPressed, this, &TNewBolla::TotC1KeyPress);
    }
}

// The edits that are locked, coloured and watched together. Worked weight and total are labels and
// so are not among them.
QList<QLineEdit*> TNewBolla::FigureEdits() const
{
    QList<QLineEdit*> edits;
    for (int g = 1; g <= 15; ++g)
        edits << ui_.TotC[size_t(g)];
    edits << ui_.Pesato << ui_.NonPesato;
    return edits;
}

bool TNewBolla::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on afterwards, because the edit still needs it to end its own focus
    // handling. Focus also leaves when another window becomes active, so a recalculation can run
    // without any typing.
    if (event->type() == QEvent::FocusOut && FigureEdits().contains(qobject_cast<QLineEdit*>(watched)))
        TotC1Exit();
    return QDialog::eventFilter(watched, event);
}

// Changes the labels only; the figures beside them are not converted and must be set in the same
// unit.
void TNewBolla::SetUnitLabels(bool grams)
{
    for (QLabel* l : ui_.UnitLabels)
        l->setText(LotFigures::UnitLabel(grams));
}

void TNewBolla::SetLotDateTime(const QDateTime& when)
{
    ui_.DataBolla->setDate(when.date());
    ui_.TimeBolla->setTime(when.time());
}

// The text box separates lines with LF alone. TakeLot and NoteChange then remove the CR LF pairs,
// which joins the lines with nothing between them: "ab" over "cd" becomes "abcd".
QString TNewBolla::NoteText() const
{
    return ui_.Note->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Setting the text runs NoteChange before this method returns. If that has to cut, it calls this
// method again with 30 characters, which pass the length test, so the nesting ends there.
void TNewBolla::SetNoteText(const QString& text)
{
    ui_.Note->setPlainText(text);
    ui_.Note->document()->setModified(false);
}

// Unticking a box below emits toggled and runs this handler again, nested, before the next line.
// The nesting ends because a box already clear emits nothing; the outer call then goes on with the
// boxes as they now stand.
void TNewBolla::CorrClick()
{
    // The declared-weight correction needs a weight to aim at: a text that yields no number counts
    // as 0, and the box goes off again.
    if (ui_.Corr->isChecked() && LenientDecimal(ui_.TotalePart->text()).value_or(0) == 0)
        ui_.Corr->setChecked(false);
    // This test uses the lot's figure, not the text in Pesato; a newly typed reject weight gets
    // there through TotC1Exit.
    if (ui_.Pes->isChecked() && state_.Lot.LotBenchRejects.value_or(0) == 0)
        ui_.Pes->setChecked(false);
    // Worked out only after both tests, so a box that was refused does not leave the edits locked.
    locked_ = ui_.Corr->isChecked() || ui_.Pes->isChecked();
    for (QLineEdit* e : FigureEdits()) {
        e->setEnabled(!locked_);
        QPalette palette = e->palette();
        palette.setColor(QPalette::Base, locked_ ? QColor(Qt::yellow) : QColor(Qt::white));
        e->setPalette(palette);
    }
    // True means the bench-reject box was cleared during the recalculation. The edits were locked
    // for it above, so a second pass works out the lock and colours anew.
    if (RecalcLot())
        CorrClick();
}

void TNewBolla::TotC1Exit()
{
    // The edits must be read first: the recalculation starts from state_.Lot and rewrites the
    // edits, so in the other order the typed figure would be lost.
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
    // Line breaks do not count towards the length. A line of 3 characters over one of 28 makes 31,
    // so the note becomes its first 30 characters on a single line; a shorter note keeps its
    // breaks.
    const QString text = NoteText().remove(QStringLiteral("\r\n"));
    if (text.size() > kNoteLength)
        SetNoteText(text.left(kNoteLength));
}

void TNewBolla::ProgrammaChange()
{
    const int row = ui_.Programma->currentIndex();
    const QList<int>& numbers = state_.Programs.ProgramNumbers;
    // Row r of the combo is position r + 1 of the program list, position 0 having no row. With no
    // row, or one beyond the list, the program shown stays.
    if (row < 0 || row + 1 >= numbers.size())
        return;
    const int n = numbers[row + 1];
    // This label, not the combo, is what TakeLot reads as the lot's program code. Program 7 is
    // shown as "07".
    ui_.NProgramma->setText(PadZeros(QString::number(n), 2));
    ShowProgramInLotForm(n);
}

void TNewBolla::ProduttoriChange()
{
    const int row = ui_.Produttori->currentIndex();
    const QStringList& codes = state_.Producers.ProducerCodes;
    // The name follows the combo in any case; the code changes only when the list has a position
    // for the row, row 0 being codes[1].
    ui_.NomeProd->setText(ui_.Produttori->currentText());
    if (row >= 0 && row + 1 < codes.size())
        ui_.CodProd->setText(codes[row + 1]);
}

// Names and bounds are read from state_.Program after the loader has run, since the loader fills
// it; without a loader the program already there is shown.
void TNewBolla::ShowProgramInLotForm(int n)
{
    if (programLoader_)
        programLoader_(n);
    const TProgramRecord& program = state_.Program;
    auto bound = [this](const std::optional<int>& value) -> QString {
        if (!value)
            return QString();
        // Widened to 64 bits before the product, so a large bound times the multiplier does not
        // overflow an int.
        return PadZeros(QString::number(qint64(*value) * weightMultiplier_), 4);
    };
    for (int k = 1; k <= 15; ++k) {
        ui_.NomeCal[size_t(k)]->setText(program.GradeNames[size_t(k)]);
        // Grade k reaches from bound k - 1 to bound k, so slot 0 of GradeWeights is in use as the
        // lower end of grade 1. Bounds 50 and 75 show "0050-0075", or "0500-0750" with a
        // multiplier of 10.
        const QString lo = bound(program.GradeWeights[size_t(k - 1)]);
        const QString hi = bound(program.GradeWeights[size_t(k)]);
        // A program never loaded has no bounds: its bands stay empty.
        ui_.PesoCal[size_t(k)]->setText(lo.isEmpty() || hi.isEmpty() ? QString() : lo + QLatin1Char('-') + hi);
    }
}

// Only kept: bands already on the form change at the next ShowProgramInLotForm.
void TNewBolla::SetWeightMultiplier(int multiplier)
{
    weightMultiplier_ = multiplier;
}

// The grade is used as an index without a check, so it must lie within 1 to 15. The flag counts
// from the next recalculation.
void TNewBolla::SetGradeCorrection(int grade, bool corrected)
{
    gradeCorrection_[size_t(grade)] = corrected;
}

void TNewBolla::SetProgramLoader(std::function<bool(int)> loader)
{
    programLoader_ = std::move(loader);
}

// Setting these texts starts no recalculation: worked weight, total and percentages stay as they
// were until RecalcLot runs. The correction boxes are not touched either.
void TNewBolla::ShowLot(const TLotRecord& lot, const std::optional<int>& program, int programRow, bool fromTable)
{
    ui_.NProgramma->setText(lot.LotProgramCode);
    if (programRow >= 0 && programRow < ui_.Programma->count())
        ui_.Programma->setCurrentIndex(programRow);
    // Choosing a combo row from code does not run ProgrammaChange, so the grade names and bands
    // are brought up to date here.
    if (program)
        ShowProgramInLotForm(*program);

    bool producerFound = false;
    const QStringList& codes = state_.Producers.ProducerCodes;
    // Here i is the position in the producer list and i - 1 the combo row. The search does not
    // stop at a match, so among equal codes the last one is chosen.
    for (int i = 1; i <= ui_.Produttori->count(); ++i) {
        if (i < codes.size() && codes[i] == lot.LotProducerCode) {
            ui_.Produttori->setCurrentIndex(i - 1);
            ui_.NomeProd->setText(ui_.Produttori->currentText());
            producerFound = true;
        }
    }
    // Without a producer list (lots in bolle.dat) the form shows the name the record keeps, so
    // that storing the lot again does not give it the name of the lot shown before.
    if (!producerFound && !fromTable)
        ui_.NomeProd->setText(lot.LotProducerName);

    // A weight as the archive gives it: the table's number, or the file's field.
    const auto shown = [fromTable](const LotWeight& grams) {
        if (fromTable)
            return grams ? QString::number(*grams) : QString();
        return LotRecordLayout::WeightFieldText(grams);
    };
    for (int k = 1; k <= 12; ++k)
        ui_.TotC[size_t(k)]->setText(shown(lot.GradeTotals[size_t(k)]));
    ui_.Pesato->setText(shown(lot.LotBenchRejects));
    ui_.NonPesato->setText(shown(lot.LotSortingRejects));
    ui_.Numero->setText(lot.LotCode);

    const QDate date = DayMonthYear(lot.LotDate);
    // A date that cannot be read leaves the date edit as it is; the time below is handled alike.
    if (date.isValid())
        ui_.DataBolla->setDate(date);
    const QTime time = LotDateTime::TimeOfDay(lot.LotTime);
    if (time.isValid())
        ui_.TimeBolla->setTime(time);

    SetNoteText(lot.LotNote);
    ui_.CodProd->setText(lot.LotProducerCode);
    ui_.TotalePart->setText(lot.LotDeclaredWeight);
}

// Unlike ShowLot, this writes all fifteen grades, shows a missing weight as "0" and takes date and
// time from when instead of the record's texts. Both combos, the producer name and the bands keep
// what they show.
void TNewBolla::ShowConvertedLot(const TLotRecord& lot, const QDateTime& when)
{
    // The figures as the table holds them, grades 13 to 15 as 0.
    auto shown = [](const LotWeight& grams) { return QString::number(grams.value_or(0)); };
    for (int k = 1; k <= 15; ++k)
        ui_.TotC[size_t(k)]->setText(shown(lot.GradeTotals[size_t(k)]));
    ui_.Pesato->setText(shown(lot.LotBenchRejects));
    ui_.NonPesato->setText(shown(lot.LotSortingRejects));
    ui_.Numero->setText(lot.LotCode);
    ui_.DataBolla->setDate(when.date());
    ui_.TimeBolla->setTime(when.time());
    SetNoteText(lot.LotNote);
    ui_.CodProd->setText(lot.LotProducerCode);
    ui_.TotalePart->setText(lot.LotDeclaredWeight);
    ui_.NProgramma->setText(lot.LotProgramCode);
}

// With no row chosen the combo's text is empty, which clears the name; the producer code stays.
void TNewBolla::ClearProducerChoice()
{
    ui_.Produttori->setCurrentIndex(-1);
    ui_.NomeProd->setText(ui_.Produttori->currentText());
}

// The lot is filled as the edits are read, so a false return can leave it partly changed: a bad
// text in grade 5 comes after the program code and grades 1 to 4 have been replaced. The figures
// are those shown, including the effect of a correction that is on.
bool TNewBolla::TakeLot(TLotRecord& lot, bool wholeFigures, std::array<QString, 2>* rejectTexts) const
{
    const bool inGrams = state_.Machine.TotalsInGrams == 1;
    lot.LotProgramCode = ui_.NProgramma->text();

    // The gram texts are kept beside the converted fields because the table checks at the end work
    // on the texts.
    std::array<QString, 16> totals;
    for (int k = 1; k <= 15; ++k) {
        const auto grams = GramsFromDisplay(ui_.TotC[size_t(k)]->text(), inGrams);
        if (!grams)
            return false;
        totals[size_t(k)] = *grams;
        lot.GradeTotals[size_t(k)] = GramsField(*grams);
    }
    // Each conversion runs only if the one before succeeded, so at most one error box appears, and
    // an empty sorting stands for a failure in any of the three.
    const auto worked = GramsFromDisplay(ui_.Lavorato->text(), inGrams);
    const auto bench = worked ? GramsFromDisplay(ui_.Pesato->text(), inGrams) : std::nullopt;
    const auto sorting = bench ? GramsFromDisplay(ui_.NonPesato->text(), inGrams) : std::nullopt;
    if (!sorting)
        return false;
    lot.LotBenchRejects = GramsField(*bench);
    lot.LotSortingRejects = GramsField(*sorting);
    lot.LotWorked = GramsField(*worked);

    lot.LotCode = ui_.Numero->text();
    lot.LotDate = ui_.DataBolla->date().toString(QStringLiteral("dd-MM-yy"));
    lot.LotTime = ui_.TimeBolla->time().toString(QStringLiteral("hh:mm"));
    lot.LotNote = NoteText().remove(QStringLiteral("\r\n"));
    lot.LotProducerCode = ui_.CodProd->text();
    lot.LotProducerName = ui_.NomeProd->text();
    lot.LotDeclaredWeight = ui_.TotalePart->text();
    if (rejectTexts)
        *rejectTexts = {*bench, *sorting};

    // From here on the lot is complete; what follows only decides whether the table can take it
    // and changes no field.
    if (!wholeFigures)
        return true;
    // The table takes whole numbers only, told by the text the operator sees.
    if (!LotStore::TableDeclaredWeight(lot.LotDeclaredWeight))
        return false;
    // Grades and worked weight are checked, the two rejects are not: they reach the caller as
    // texts through rejectTexts.
    for (int k = 1; k <= 15; ++k)
        if (!LotStore::TableWeight(totals[size_t(k)]))
            return false;
    return LotStore::TableWeight(*worked).has_value();
}

// The edits go into state_.Lot itself, so the current lot has changed even if saving then fails.
// The store's kind decides whether the whole-number checks apply, and the grade names come from
// the form's labels.
bool TNewBolla::StoreLot(const LotStore& store, int n)
{
    std::array<QString, 2> rejectTexts;
    if (!TakeLot(state_.Lot, store.InTable(), &rejectTexts))
        return false;
    return store.SaveLot(n, state_.Lot, GradeNames(), &rejectTexts);
}

bool TNewBolla::LoadLot(const LotStore& store, const QString& numberText, int weightMultiplier,
                        std::array<QString, 13>& preload)
{
    // The store fills state_.Lot, which is why ShowLot can run only after it. If nothing was
    // loaded the form is left as it was.
    const auto loaded = store.LoadLot(numberText, weightMultiplier, preload);
    if (!loaded)
        return false;
    ShowLot(state_.Lot, loaded->Program, loaded->ProgramRow, store.InTable());
    // False here differs from the one above: the lot is already on the form, and only its program
    // was not loaded.
    return loaded->ProgramLoaded;
}

// Clears controls only. The current lot in state_, the date and time, both combos, the grade names
// and the correction boxes keep their values, and no recalculation runs.
void TNewBolla::ClearLot()
{
    ui_.NProgramma->setText(QStringLiteral("01"));
    ui_.Numero->clear();
    for (int k = 1; k <= 15; ++k) {
        ui_.TotC[size_t(k)]->setText(QStringLiteral("0"));
        ui_.TotP[size_t(k)]->clear();
    }
    for (QLabel* l : {ui_.Lavorato, ui_.Totale, ui_.LavoratoP, ui_.PesatoP, ui_.NonPesatoP})
        l->setText(QStringLiteral("0"));
    ui_.Pesato->setText(QStringLiteral("0"));
    ui_.NonPesato->setText(QStringLiteral("0"));
    ui_.NomeProd->clear();
    ui_.TotalePart->clear();
    ui_.CodProd->clear();
    SetNoteText(QString());
}

// Uses the four fields that TModDati::Header fills, so a header edited there can be shown here
// without touching the figures.
void TNewBolla::ShowHeader(const TLotRecord& header)
{
    ui_.Numero->setText(header.LotCode);
    ui_.NomeProd->setText(header.LotProducerName);
    ui_.CodProd->setText(header.LotProducerCode);
    SetNoteText(header.LotNote);
}

// Sets the text without recalculating. It has to come before SetCorrections(true, ...), because
// CorrClick unticks the box while the weight is empty or 0.
void TNewBolla::SetDeclaredWeight(const QString& text)
{
    ui_.TotalePart->setText(text);
}

// Sets the code alone; the combo, names and bands do not follow.
void TNewBolla::SetProgramCode(const QString& code)
{
    ui_.NProgramma->setText(code);
}

// Each box that changes runs CorrClick, which may untick it again. A box already in the wanted
// state emits nothing, so with no change there is no recalculation.
void TNewBolla::SetCorrections(bool partita, bool scarto)
{
    ui_.Corr->setChecked(partita);
    ui_.Pes->setChecked(scarto);
}

// A hidden name is still read by TakeLot and stored with the lot.
void TNewBolla::SetProducerNameVisible(bool visible)
{
    ui_.NomeProd->setVisible(visible);
}

void TNewBolla::ShowProgramNames(const QStringList& names)
{
    ui_.Programma->clear();
    ui_.Programma->addItems(names);
    // Choosing the row from code loads no program and leaves the program code label alone.
    if (ui_.Programma->count() > 0)
        ui_.Programma->setCurrentIndex(0);
}

// The combo supplies names only. Codes are looked up by row in state_.Producers, so that list must
// have the combo's order, shifted by one position.
void TNewBolla::FillProducers(Dataset* producers)
{
    if (producers)
        FillProducerCombo(*producers, *ui_.Produttori);
    else
        ui_.Produttori->clear();
}

QString TNewBolla::ChosenProducerName() const
{
    return ui_.Produttori->currentText();
}

std::array<QString, 16> TNewBolla::GradeNames() const
{
    std::array<QString, 16> names;
    for (int k = 1; k <= 15; ++k)
        names[size_t(k)] = ui_.NomeCal[size_t(k)]->text();
    return names;
}

// Writes the labels, not state_.Program. StoreLot takes its names from these labels, so names set
// here are the ones saved.
void TNewBolla::ShowGradeNames(const std::array<QString, 16>& names)
{
    for (int k = 1; k <= 15; ++k)
        ui_.NomeCal[size_t(k)]->setText(names[size_t(k)]);
}

QDate TNewBolla::LotDate() const
{
    return ui_.DataBolla->date();
}

QTime TNewBolla::LotTime() const
{
    return ui_.TimeBolla->time();
}

// Copies the texts as displayed, without parsing or converting. Slot 0 is not filled, and the unit
// is not included.
LotFigures::Shown TNewBolla::ShownFigures() const
{
    LotFigures::Shown f;
    for (int k = 1; k <= 15; ++k) {
        f.Totals[size_t(k)] = ui_.TotC[size_t(k)]->text();
        f.Percents[size_t(k)] = ui_.TotP[size_t(k)]->text();
    }
    f.Lavorato = ui_.Lavorato->text();
    f.LavoratoP = ui_.LavoratoP->text();
    f.Pesato = ui_.Pesato->text();
    f.PesatoP = ui_.PesatoP->text();
    f.NonPesato = ui_.NonPesato->text();
    f.NonPesatoP = ui_.NonPesatoP->text();
    f.Totale = ui_.Totale->text();
    return f;
}

// The texts must already be in the unit of the labels, which stay as they are. state_.Lot is not
// changed, so a later RecalcLot replaces these figures with its own.
void TNewBolla::ShowFigures(const LotFigures::Shown& f)
{
    for (int k = 1; k <= 15; ++k) {
        ui_.TotC[size_t(k)]->setText(f.Totals[size_t(k)]);
        ui_.TotP[size_t(k)]->setText(f.Percents[size_t(k)]);
    }
    ui_.Lavorato->setText(f.Lavorato);
    ui_.LavoratoP->setText(f.LavoratoP);
    ui_.Pesato->setText(f.Pesato);
    ui_.PesatoP->setText(f.PesatoP);
    ui_.NonPesato->setText(f.NonPesato);
    ui_.NonPesatoP->setText(f.NonPesatoP);
    ui_.Totale->setText(f.Totale);
}

// Puts the unit beside the figures, whose texts alone do not tell grams from kilograms.
LotReportFigures TNewBolla::ShownReportFigures() const
{
    return {ShownFigures(), UnitLabel(), LotDate(), LotTime()};
}

QString TNewBolla::UnitLabel() const
{
    // The first label speaks for the rest, since SetUnitLabels gives them one text.
    return ui_.UnitLabels.isEmpty() ? QString() : ui_.UnitLabels.first()->text();
}
