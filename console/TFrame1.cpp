/*
 * Lays out the run display and gives the rest of the console access to it through texts, pictures
 * and visibility switches. The constructor creates every control once and keeps pointers in ui_,
 * which the other methods use without tests. The labels themselves hold the figures: ShowFigures
 * writes them and Figures reads the same texts back, with no numeric copy beside them. Weights are
 * not converted here, so the unit labels and the figures have to be kept in step by the caller.
 */
#include "console/TFrame1.h"

#include "platform/NamedControl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <iterator>

namespace {
QLabel* Label(QWidget* parent, const QString& name, const QString& text = QString(),
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = NamedControl<QLabel>(parent, name);
    l->setText(text);
    l->setAlignment(align);
    return l;
}

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignCenter;

// Replaces the whole list: clear() deletes the old items, and the view takes ownership of each new
// one. An empty list leaves the view empty.
void ShowCodes(QTreeWidget* view, const QStringList& codes)
{
    view->clear();
    for (const QString& code : codes)
        view->addTopLevelItem(new QTreeWidgetItem(QStringList{code}));
}
}  // namespace

// The order matters in places: the labels of the top band must exist before the loop that sizes
// them, and TotC[1] before its font is measured for the column widths.
TFrame1::TFrame1(QWidget* parent) : QFrame(parent)
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ui_.Logo2 = Label(this, QStringLiteral("Logo2"));
    ui_.Image1 = Label(this, QStringLiteral("Image1"));
    ui_.LavorPrec = Label(this, QStringLiteral("LavorPrec"));
    ui_.Production = Label(this, QStringLiteral("Production"));
    ui_.Costo = Label(this, QStringLiteral("Costo"));
    // The band above the table is as tall as its logos and texts, no taller.
    for (QLabel* l : {ui_.Logo2, ui_.LavorPrec, ui_.Production, ui_.Costo, ui_.Image1}) {
        // Only the vertical policy changes; the horizontal one is read back and kept.
        l->setSizePolicy(l->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        // LavorPrec alone has a stretch, so it takes the spare width of the band.
        top->addWidget(l, l == ui_.LavorPrec ? 1 : 0);
    }
    outer->addLayout(top);

    // Each heading aligned as the figures of its column, so that it stands over them.
    auto* grid = new QGridLayout;
    // The fifth heading is empty because it stands over the unit labels, which need none.
    const struct {
        const char* text;
        Qt::Alignment align;
    } headings[] = {{"Calibro", kRight}, {"Peso", kCentre}, {"Uscite", Qt::AlignLeft | Qt::AlignVCenter},
                    {"Totale", kRight},  {"", kRight},      {"Percentuale", kRight}};
    // Headings go into columns 1 to 6 of row 0; column 0 is left for the row numbers.
    for (int c = 0; c < int(std::size(headings)); ++c)
        grid->addWidget(Label(this, QStringLiteral("Heading%1").arg(c + 1), QString::fromLatin1(headings[c].text),
                              headings[c].align),
                        0, c + 1);

    // The unit labels beside the fifteen grade totals, then those of the four totals rows.
    const QStringList gradeUnitNames = {"Label21", "Label22", "Label23", "Label24", "Label25",
                                        "Label26", "Label27", "Label28", "Label29", "Label30",
                                        "Label31", "Label32", "Label59", "Label62", "Label65"};
    // With the headings in row 0, the grid row equals the grade number. The list of unit names
    // starts at 0, hence g - 1.
    for (int g = 1; g <= 15; ++g) {
        grid->addWidget(Label(this, QStringLiteral("Row%1").arg(g), QString::number(g), kRight), g, 0);
        ui_.NomeCal[g] = Label(this, QStringLiteral("NomeCal%1").arg(g), QString(), kRight);
        ui_.PesoCal[g] = Label(this, QStringLiteral("PesoCal%1").arg(g), QString(), kCentre);
        ui_.Uscite[g] = Label(this, QStringLiteral("Uscite%1").arg(g));
        ui_.TotC[g] = Label(this, QStringLiteral("TotC%1").arg(g), QString(), kRight);
        ui_.TotP[g] = Label(this, QStringLiteral("TotP%1").arg(g), QString(), kRight);
        QLabel* unit = Label(this, gradeUnitNames[g - 1], QStringLiteral("gr"));
        // The order of appending is the order UnitTexts returns: grade g at index g - 1, then the
        // four totals rows at 15 to 18.
        ui_.UnitLabels.append(unit);
        grid->addWidget(ui_.NomeCal[g], g, 1);
        grid->addWidget(ui_.PesoCal[g], g, 2);
        grid->addWidget(ui_.Uscite[g], g, 3);
        grid->addWidget(ui_.TotC[g], g, 4);
        grid->addWidget(unit, g, 5);
        grid->addWidget(ui_.TotP[g], g, 6);
        grid->addWidget(new QLabel(QStringLiteral("%"), this), g, 7);
    }
    // Each entry holds the addresses of the ui_ members to fill, so that one loop both creates a
    // row's labels and stores them for the other methods.
    struct Row {
        const char* caption;
        QLabel** total;
        QLabel** percent;
        const char* totalName;
        const char* percentName;
        const char* unitName;
    } rows[] = {
        {"Lavorato", &ui_.Lavorato, &ui_.LavoratoP, "Lavorato", "LavoratoP", "Label45"},
        {"Scarto Banchi", &ui_.Pesato, &ui_.PesatoP, "Pesato", "PesatoP", "Label46"},
        {"Scarto Selezione", &ui_.NonPesato, &ui_.NonPesatoP, "NonPesato", "NonPesatoP", "Label47"},
        {"TOTALE", &ui_.Totale, nullptr, "Totale", nullptr, "Label51"},
    };
    // The totals rows follow the fifteen grades, in grid rows 16 to 19.
    int r = 16;
    for (const Row& row : rows) {
        // The caption spans columns 1 to 3, since a totals row has no name, weight range or exits;
        // its total then falls in column 4 under those of the grades.
        grid->addWidget(new QLabel(QString::fromLatin1(row.caption), this), r, 1, 1, 3);
        *row.total = Label(this, QString::fromLatin1(row.totalName), QString(), kRight);
        grid->addWidget(*row.total, r, 4);
        QLabel* unit = Label(this, QString::fromLatin1(row.unitName), QStringLiteral("gr"));
        ui_.UnitLabels.append(unit);
        grid->addWidget(unit, r, 5);
        // The TOTALE row has no percentage: its pointer is null, and columns 6 and 7 stay empty.
        if (row.percent) {
            *row.percent = Label(this, QString::fromLatin1(row.percentName), QString(), kRight);
            grid->addWidget(*row.percent, r, 6);
            grid->addWidget(new QLabel(QStringLiteral("%"), this), r, 7);
        }
        ++r;
    }
    // Columns as wide as their texts, and never narrower than the widest figures they show, so the
    // headings stand apart with no program loaded; the room left over stays on the right.
    const QFontMetrics metrics(ui_.TotC[1]->font());
    // The samples stand for the longest texts: the exits column, for example, has room for sixteen
    // two-digit numbers. The unit and "%" columns are left out because their texts are short and
    // hardly change.
    const struct {
        int column;
        const char* widest;
    } widths[] = {{1, "WWWWWW"},
                  {2, "00000-00000"},
                  {3, "16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16"},
                  {4, "  99999999"},
                  {6, "100.00"}};
    for (const auto& w : widths)
        grid->setColumnMinimumWidth(w.column, metrics.horizontalAdvance(QString::fromLatin1(w.widest)));
    grid->setHorizontalSpacing(12);
    // Column 8 holds no control; as the only one with a stretch it takes the spare width and keeps
    // the table together on the left.
    grid->setColumnStretch(8, 1);
    outer->addLayout(grid, 1);

    auto* cups = new QHBoxLayout;
    ui_.Label53 = Label(this, QStringLiteral("Label53"), QStringLiteral("Blocco Alimentaz."));
    ui_.Label54 = Label(this, QStringLiteral("Label54"), QStringLiteral("numero tazza"));
    ui_.numtazza = NamedControl<QLineEdit>(this, QStringLiteral("numtazza"));
    ui_.numtazza->setReadOnly(true);
    ui_.Label55 = Label(this, QStringLiteral("Label55"), QStringLiteral("tazze anomale"));
    ui_.tazzebad = NamedControl<QLineEdit>(this, QStringLiteral("tazzebad"));
    ui_.tazzebad->setReadOnly(true);
    // Cup numbers and counts of a few digits, not the whole width of the window.
    for (QLineEdit* e : {ui_.numtazza, ui_.tazzebad})
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    // The casts give the list a single element type, which a braced list in a range loop needs.
    for (QWidget* w :
         {static_cast<QWidget*>(ui_.Label53), static_cast<QWidget*>(ui_.Label54), static_cast<QWidget*>(ui_.numtazza),
          static_cast<QWidget*>(ui_.Label55), static_cast<QWidget*>(ui_.tazzebad)})
        cups->addWidget(w);
    cups->addStretch(1);
    outer->addLayout(cups);

    auto* barcodes = new QGridLayout;
    ui_.Label56 = Label(this, QStringLiteral("Label56"), QStringLiteral("Precalibrati"));
    ui_.Label57 = Label(this, QStringLiteral("Label57"), QStringLiteral("Conferiti"));
    ui_.barcodeView = NamedControl<QTreeWidget>(this, QStringLiteral("barcodeView"));
    ui_.BarcodeCView = NamedControl<QTreeWidget>(this, QStringLiteral("BarcodeCView"));
    ui_.barcodeView->setHeaderHidden(true);
    ui_.BarcodeCView->setHeaderHidden(true);
    barcodes->addWidget(ui_.Label56, 0, 0);
    barcodes->addWidget(ui_.Label57, 0, 1);
    barcodes->addWidget(ui_.barcodeView, 1, 0);
    barcodes->addWidget(ui_.BarcodeCView, 1, 1);
    // The table and the barcode views both have stretch 1, so they share the spare height, while
    // the band and the cup row take none.
    outer->addLayout(barcodes, 1);
}

// The row numbers, captions and unit labels are left as they are.
void TFrame1::ClearGradeTable()
{
    for (int g = 1; g <= 15; ++g)
        for (QLabel* l : {ui_.NomeCal[g], ui_.PesoCal[g], ui_.TotC[g], ui_.TotP[g], ui_.Uscite[g]})
            l->clear();
    for (QLabel* l : {ui_.Lavorato, ui_.LavoratoP, ui_.Pesato, ui_.PesatoP, ui_.NonPesato, ui_.NonPesatoP, ui_.Totale})
        l->clear();
}

// Changes the labels only. Figures already on display keep their text, so after a change of unit
// they must be shown again in the new one.
void TFrame1::SetUnitLabels(bool grams)
{
    for (QLabel* l : ui_.UnitLabels)
        l->setText(grams ? QStringLiteral("gr") : QStringLiteral("Kg"));
}

QStringList TFrame1::UnitTexts() const
{
    QStringList texts;
    for (const QLabel* l : ui_.UnitLabels)
        texts << l->text();
    return texts;
}

// The grade must be 1 to 15: index 0 of the arrays holds a null pointer, and no check is made
// here. The same holds for GradeName and GradeWeights.
void TFrame1::ShowGradeRow(int grade, const QString& name, const QString& weights, const QString& exits)
{
    ui_.NomeCal[size_t(grade)]->setText(name);
    ui_.PesoCal[size_t(grade)]->setText(weights);
    ui_.Uscite[size_t(grade)]->setText(exits);
}

QString TFrame1::GradeName(int grade) const
{
    return ui_.NomeCal[size_t(grade)]->text();
}

QString TFrame1::GradeWeights(int grade) const
{
    return ui_.PesoCal[size_t(grade)]->text();
}

// The texts are shown exactly as given, padding included, so the caller decides the unit, the
// decimals and the width.
void TFrame1::ShowFigures(const GradeTableTexts& texts)
{
    for (size_t g = 1; g <= 15; ++g) {
        ui_.TotC[g]->setText(texts.Totals[g]);
        ui_.TotP[g]->setText(texts.Percents[g]);
    }
    ui_.Lavorato->setText(texts.Worked);
    ui_.LavoratoP->setText(texts.WorkedPercent);
    ui_.Pesato->setText(texts.BenchRejects);
    ui_.PesatoP->setText(texts.BenchPercent);
    ui_.NonPesato->setText(texts.SortingRejects);
    ui_.NonPesatoP->setText(texts.SortingPercent);
    ui_.Totale->setText(texts.GrandTotal);
}

// Returns what is on screen, not a computed value. TakeRunDisplayFigures relies on this: a '.' in
// a weight text tells it that kilograms are shown and that the unit's grams must be used. Index 0
// of both arrays stays empty.
GradeTableTexts TFrame1::Figures() const
{
    GradeTableTexts texts;
    for (size_t g = 1; g <= 15; ++g) {
        texts.Totals[g] = ui_.TotC[g]->text();
        texts.Percents[g] = ui_.TotP[g]->text();
    }
    texts.Worked = ui_.Lavorato->text();
    texts.WorkedPercent = ui_.LavoratoP->text();
    texts.BenchRejects = ui_.Pesato->text();
    texts.BenchPercent = ui_.PesatoP->text();
    texts.SortingRejects = ui_.NonPesato->text();
    texts.SortingPercent = ui_.NonPesatoP->text();
    texts.GrandTotal = ui_.Totale->text();
    return texts;
}

void TFrame1::ShowPreviousLot(const QString& text)
{
    ui_.LavorPrec->setText(text);
}

void TFrame1::ShowProduction(const QString& text)
{
    ui_.Production->setText(text);
}

QString TFrame1::ProductionText() const
{
    return ui_.Production->text();
}

// Hiding keeps the text, so ProductionText still returns it while the label is out of sight.
void TFrame1::SetProductionShown(bool shown)
{
    ui_.Production->setVisible(shown);
}

void TFrame1::ClearCost()
{
    ui_.Costo->clear();
}

void TFrame1::ShowLogo(const QPixmap& picture)
{
    ui_.Logo2->setPixmap(picture);
}

void TFrame1::ShowCustomerPicture(const QPixmap& picture)
{
    ui_.Image1->setPixmap(picture);
}

void TFrame1::ShowCups(const QString& cup, const QString& badCups)
{
    ui_.tazzebad->setText(badCups);
    ui_.numtazza->setText(cup);
}

// Each field is shown or hidden together with its caption, so that neither stands alone.
void TFrame1::SetCupFieldsShown(bool cupNumber, bool badCups)
{
    ui_.Label54->setVisible(cupNumber);
    ui_.numtazza->setVisible(cupNumber);
    ui_.Label55->setVisible(badCups);
    ui_.tazzebad->setVisible(badCups);
}

void TFrame1::SetFeedBlockShown(bool shown)
{
    ui_.Label53->setVisible(shown);
}

// Fills the view under "Precalibrati"; ShowCodesC fills the one under "Conferiti".
void TFrame1::ShowCodesP(const QStringList& codes)
{
    ShowCodes(ui_.barcodeView, codes);
}

void TFrame1::ShowCodesC(const QStringList& codes)
{
    ShowCodes(ui_.BarcodeCView, codes);
}

void TFrame1::SetBarcodeCaptionStyle(const QString& styleSheet)
{
    ui_.Label56->setStyleSheet(styleSheet);
    ui_.Label57->setStyleSheet(styleSheet);
}

// One view answers for both, because HideBarcodeViews hides them together. isVisible() also
// depends on the parents: it is false while the window itself is not shown, even if the views were
// never hidden.
bool TFrame1::BarcodeViewsShown() const
{
    return ui_.barcodeView->isVisible();
}

// The captions go with their views. No method of this class shows them again.
void TFrame1::HideBarcodeViews()
{
    for (QWidget* w : {static_cast<QWidget*>(ui_.barcodeView), static_cast<QWidget*>(ui_.BarcodeCView),
                       static_cast<QWidget*>(ui_.Label56), static_cast<QWidget*>(ui_.Label57)})
        w->hide();
}
