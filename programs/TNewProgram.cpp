#include "programs/TNewProgram.h"

#include "platform/CaptionedControl.h"
#include "platform/Messages.h"
#include "platform/NamedControl.h"
#include "programs/ProgramTexts.h"
#include "storage/NumberHelpers.h"
#include "storage/ProgramsFile.h"
#include "storage/TextHelpers.h"

#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Property holding the column number, 1 to 16, of the edits that act on a whole exit column;
// NewEdit gives all other edits 0.
const char* const kTag = "Tag";
// The maximum length a bound edit was designed with, kept while a longer text set from code has
// raised its maximum length.
const char* const kDesignLength = "DesignLength";

// Exit cells whose design names are spelled with other capitals.
QString OddSpelling(int grade, int slot)
{
    struct Odd {
        int grade;
        int slot;
        const char* name;
    };
    static const Odd odd[] = {{1, 5, "Uscita1E"}, {1, 6, "Uscita1F"}, {1, 8, "Uscita1H"}, {4, 7, "UScita4g"},
                              {8, 6, "UScita8f"}, {9, 5, "Uscita9E"}, {9, 6, "UScita9f"}};
    for (const Odd& o : odd)
        if (o.grade == grade && o.slot == slot)
            return QString::fromLatin1(o.name);
    return QString();
}

// Exit 3 gives "03". A number outside 1 to 16 gives an empty text, which an exit cell then turns
// into "00".
QString ExitCode(int exit)
{
    return exit >= 1 && exit <= 16 ? PadZeros(QString::number(exit), 2) : QString();
}

// A drag cursor showing the exit number.
QPixmap ExitCursor(int exit)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(Qt::yellow);
    painter.setPen(Qt::black);
    // The outline is drawn one pixel beyond the given width and height, so 31 fills the 32-pixel
    // square.
    painter.drawRect(0, 0, 31, 31);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(exit));
    return pixmap;
}

// Changes only the Base colour, the background of an entry field, and keeps the rest of the
// widget's palette.
void Paint(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

}  // namespace

TNewProgram::TNewProgram(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewProgram"));
    setWindowTitle(QStringLiteral("Nuovo programma"));
    resize(1000, 705);
    auto* top = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(CaptionedControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Descrizione")));
    ui_.NomeProgramma = NewEdit(this, QStringLiteral("NomeProgramma"), kProgramNameLength, 13);
    connect(ui_.NomeProgramma, &QLineEdit::textChanged, this, [this] { NomeProgrammaChange(ui_.NomeProgramma); });
    header->addWidget(ui_.NomeProgramma, 1);
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("&Salva"));
    ui_.Button1->setAutoDefault(false);
    connect(ui_.Button1, &QPushButton::clicked, this, &TNewProgram::Button1Click);
    header->addWidget(ui_.Button1);
    top->addLayout(header);

    ui_.PageControl1 = NamedControl<QTabWidget>(this, QStringLiteral("PageControl1"));
    ui_.PesiSheet1 = NamedControl<QWidget>(ui_.PageControl1, QStringLiteral("PesiSheet1"));
    ui_.ConfezioneSheet1 = NamedControl<QWidget>(ui_.PageControl1, QStringLiteral("ConfezioneSheet1"));
    ui_.PageControl1->addTab(ui_.PesiSheet1, QStringLiteral("Pesi e Uscite"));
    ui_.PageControl1->addTab(ui_.ConfezioneSheet1, QStringLiteral("Confezione"));
    ui_.PageControl1->setTabVisible(1, false);
    connect(ui_.PageControl1, &QTabWidget::currentChanged, this, &TNewProgram::PageControl1Change);
    top->addWidget(ui_.PageControl1);
    BuildWeightsSheet();
    BuildPackagingSheet();
    SetHelpContext(2);
    // The fixed-width fields start in their fixed form.
    for (int g = 1; g <= kGrades; ++g) {
        for (int s = 1; s <= kSlots; ++s)
            NomeProgrammaChange2(ui_.Uscita[size_t(g)][size_t(s)]);
        NomeProgrammaChange2(ui_.Pconf[size_t(g)]);
        NomeProgrammaChange2(ui_.Nconf[size_t(g)]);
    }
    for (int s = 1; s <= kSlots; ++s) {
        NomeProgrammaChange2(ui_.GlobColumn[size_t(s)]);
        NomeProgrammaChange2(ui_.ZeroColumn[size_t(s)]);
    }
}

// The editing rules keep one character less than maxLength, so 3 makes a two-digit exit cell and 7
// a six-character field. The spare place lets a typed character in before the text is cut back.
QLineEdit* TNewProgram::NewEdit(QWidget* parent, const QString& name, int maxLength, int pixelSize)
{
    auto* e = NamedControl<QLineEdit>(parent, name);
    e->setMaxLength(maxLength);
    QFont f = e->font();
    f.setBold(true);
    f.setPixelSize(pixelSize);
    e->setFont(f);
    e->setProperty(kTag, 0);
    return e;
}

// Slots 1 to 16 map to the letters a to p, so grade 3, slot 2 is "Uscita3b", unless the table of
// odd spellings has the cell.
QString TNewProgram::ExitCellName(int grade, int slot)
{
    const QString odd = OddSpelling(grade, slot);
    if (!odd.isEmpty())
        return odd;
    return QStringLiteral("Uscita%1%2").arg(grade).arg(QChar(QLatin1Char('a').unicode() + slot - 1));
}

// The first combo has no number and the others lag by one: grade 2 is "Peso1" and grade 15 is
// "Peso14".
QString TNewProgram::PackComboName(int grade)
{
    return grade == 1 ? QStringLiteral("Peso") : QStringLiteral("Peso%1").arg(grade - 1);
}

void TNewProgram::BuildWeightsSheet()
{
    auto* row = new QHBoxLayout(ui_.PesiSheet1);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    row->addLayout(grid);
    grid->setHorizontalSpacing(1);
    grid->addWidget(new QLabel(QStringLiteral("Calibro"), ui_.PesiSheet1), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Peso"), ui_.PesiSheet1), 0, 2, 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Uscite"), ui_.PesiSheet1), 0, 4, 1, kSlots);
    // Each edit as wide as the characters it holds, so that the sheet and the plant picture fit a
    // 1024-pixel screen.
    const auto fit = [](QLineEdit* e, const QString& widest, int pad) {
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(widest) + pad);
    };
    auto* exitsOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), this);
    for (int s = 1; s <= kSlots; ++s) {
        const QString glob = s <= 10 ? QStringLiteral("Uscita_glob%1").arg(s) : QStringLiteral("Edit%1").arg(s - 10);
        const QString zero = s <= 10 ? QStringLiteral("Uscita_zero%1").arg(s) : QStringLiteral("Edit%1").arg(s - 4);
        ui_.GlobColumn[size_t(s)] = NewEdit(ui_.PesiSheet1, glob, 3, 13);
        ui_.ZeroColumn[size_t(s)] = NewEdit(ui_.PesiSheet1, zero, 3, 13);
        for (QLineEdit* e : {ui_.GlobColumn[size_t(s)], ui_.ZeroColumn[size_t(s)]}) {
            fit(e, QStringLiteral("00"), 6);
            e->setProperty(kTag, s);
            connect(e, &QLineEdit::textChanged, this, [this, e] { NomeProgrammaChange2(e); });
            e->installEventFilter(this);
            e->setValidator(exitsOnly);
        }
        Paint(ui_.GlobColumn[size_t(s)], Qt::green);
        Paint(ui_.ZeroColumn[size_t(s)], Qt::cyan);
        ui_.GlobColumn[size_t(s)]->setToolTip(
            QStringLiteral("Imposta la colonna della uscita tutta a quella selezionata."));
        ui_.ZeroColumn[size_t(s)]->setToolTip(QStringLiteral("Azzera la colonna delle uscite se clicki."));
        grid->addWidget(ui_.GlobColumn[size_t(s)], 1, 3 + s);
        grid->addWidget(ui_.ZeroColumn[size_t(s)], 2 + kGrades, 3 + s);
    }
    for (int g = 1; g <= kGrades; ++g) {
        const size_t i = size_t(g);
        auto* number = new QLabel(QString::number(g), ui_.PesiSheet1);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(number, 1 + g, 0);
        ui_.NomeCal[i] = NewEdit(ui_.PesiSheet1, QStringLiteral("NomeCal%1").arg(g), kGradeNameLength, 13);
        connect(ui_.NomeCal[i], &QLineEdit::textChanged, this, [this, i] { NomeProgrammaChange(ui_.NomeCal[i]); });
        ui_.PesoCalMin[i] = NewEdit(ui_.PesiSheet1, QStringLiteral("PesoCalMin%1").arg(g), kBoundLength, 13);
        ui_.PesoCalMax[i] = NewEdit(ui_.PesiSheet1, QStringLiteral("PesoCalMax%1").arg(g), kBoundLength, 13);
        ui_.PesoCalMin[i]->installEventFilter(this);
        ui_.PesoCalMax[i]->installEventFilter(this);
        connect(ui_.PesoCalMin[i], &QLineEdit::textChanged, this, [this, g] { PesoCalMinChange(g); });
        connect(ui_.PesoCalMax[i], &QLineEdit::textChanged, this, [this, g] { PesoCalMaxChange(g); });
        fit(ui_.NomeCal[i], QStringLiteral("XXXXXX"), 10);
        fit(ui_.PesoCalMin[i], QStringLiteral("00000"), 8);
        fit(ui_.PesoCalMax[i], QStringLiteral("00000"), 8);
        grid->addWidget(ui_.NomeCal[i], 1 + g, 1);
        grid->addWidget(ui_.PesoCalMin[i], 1 + g, 2);
        grid->addWidget(ui_.PesoCalMax[i], 1 + g, 3);
        for (int s = 1; s <= kSlots; ++s) {
            QLineEdit* cell = NewEdit(ui_.PesiSheet1, ExitCellName(g, s), kExitCellLength, 16);
            cell->setValidator(exitsOnly);
            fit(cell, QStringLiteral("00"), 6);
            cell->installEventFilter(this);
            connect(cell, &QLineEdit::textChanged, this, [this, cell] { NomeProgrammaChange2(cell); });
            ui_.Uscita[i][size_t(s)] = cell;
            grid->addWidget(cell, 1 + g, 3 + s);
        }
    }
    grid->setRowStretch(3 + kGrades, 1);
    ui_.Image1 = NamedControl<QLabel>(ui_.PesiSheet1, QStringLiteral("Image1"));
    // The plant picture at two thirds of its calibrated size; presses are scaled to the bitmap.
    ui_.Image1->setFixedSize(289, 401);
    ui_.Image1->setScaledContents(true);
    ui_.Image1->setAcceptDrops(true);
    ui_.Image1->installEventFilter(this);
    row->addWidget(ui_.Image1, 0, Qt::AlignTop);
}

void TNewProgram::BuildPackagingSheet()
{
    auto* grid = new QGridLayout(ui_.ConfezioneSheet1);
    grid->addWidget(new QLabel(QStringLiteral("Confezione"), ui_.ConfezioneSheet1), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Calibro"), ui_.ConfezioneSheet1), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Peso"), ui_.ConfezioneSheet1), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Numero"), ui_.ConfezioneSheet1), 0, 3);
    for (int g = 1; g <= kGrades; ++g) {
        const size_t i = size_t(g);
        auto* number = new QLabel(QString::number(g), ui_.ConfezioneSheet1);
        ui_.NomeCalb[i] = NamedControl<QLabel>(ui_.ConfezioneSheet1, QStringLiteral("NomeCalb%1").arg(g));
        ui_.NomeCalb[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        ui_.Pconf[i] = NewEdit(ui_.ConfezioneSheet1, QStringLiteral("Pconf%1").arg(g), kPackValueLength, 13);
        ui_.Nconf[i] = NewEdit(ui_.ConfezioneSheet1, QStringLiteral("Nconf%1").arg(g), kPackValueLength, 13);
        for (QLineEdit* e : {ui_.Pconf[i], ui_.Nconf[i]})
            connect(e, &QLineEdit::textChanged, this, [this, e] { NomeProgrammaChange2(e); });
        ui_.PackCombo[i] = NamedControl<QComboBox>(ui_.ConfezioneSheet1, PackComboName(g));
        ui_.PackCombo[i]->setEditable(true);
        ui_.PackCombo[i]->addItems({QStringLiteral("Peso"), QStringLiteral("Numero"), QStringLiteral("Alternato")});
        ui_.PackCombo[i]->setMaxVisibleItems(4);
        ui_.PackCombo[i]->installEventFilter(this);
        grid->addWidget(number, g, 0);
        grid->addWidget(ui_.NomeCalb[i], g, 1);
        grid->addWidget(ui_.Pconf[i], g, 2);
        grid->addWidget(ui_.Nconf[i], g, 3);
        grid->addWidget(ui_.PackCombo[i], g, 4);
        if (g >= 13)
            for (QWidget* w : std::initializer_list<QWidget*>{number, ui_.NomeCalb[i], ui_.Pconf[i], ui_.Nconf[i],
                                                              ui_.PackCombo[i]}) {
                w->setVisible(false);
                w->setEnabled(false);
            }
    }
}

void TNewProgram::SetHelpContext(int context)
{
    helpContext_ = context;
    for (QWidget* w : {static_cast<QWidget*>(this), ui_.PesiSheet1, ui_.ConfezioneSheet1})
        w->setProperty("HelpContext", context);
}

int TNewProgram::HelpContext() const
{
    return helpContext_;
}

// An object without the property gives 0, the same as an edit that has no column.
int TNewProgram::Tag(const QObject* o)
{
    return o->property(kTag).toInt();
}

// --- editing rules ---

void TNewProgram::NomeProgrammaChange(QLineEdit* edit)
{
    // One place of maxLength is spare: a program name with maxLength 80 holds 79 characters and a
    // grade name with 7 holds 6.
    const int width = edit->maxLength() - 1;
    if (edit->text().size() <= width)
        return;
    // setText moves the caret to the end, so its place is saved first and put back afterwards.
    const int caret = edit->cursorPosition();
    edit->setText(edit->text().left(width));
    edit->setCursorPosition(qMin(caret, width));
}

// Forces a text to exactly maxLength - 1 characters, cutting at the end or filling with zeros on
// the right, and makes blanks zeros. In a two-digit cell "5" becomes "50", and typing 1 in front
// of "05" gives "105" and then "10", so typing overwrites rather than inserts.
void TNewProgram::NomeProgrammaChange2(QLineEdit* edit)
{
    const int width = edit->maxLength() - 1;
    QString t = edit->text();
    if (t.size() > width)
        t.truncate(width);
    else if (t.size() < width)
        t += QString(width - t.size(), QLatin1Char('0'));
    t = SpacesToZeros(t);
    // Ends the recursion: the setText below signals a change and calls this again, this time with
    // a text already in its final form.
    if (t == edit->text())
        return;
    const int caret = edit->cursorPosition();
    edit->setText(t);
    edit->setCursorPosition(qMin(caret, int(t.size())));
}

// Turns blanks into zeros once a bound has reached its design length; shorter texts are left alone
// while they are being typed. If LastEditName already names this edit, the call only clears the
// mark and returns, which absorbs the change made by code.
void TNewProgram::NomeProgrammaChange3(QLineEdit* edit)
{
    if (LastEditName == edit->objectName()) {
        LastEditName.clear();
        return;
    }
    if (edit->text().size() < BoundLength(edit))
        return;
    const int caret = edit->cursorPosition();
    // The mark must stand before SetBoundText, because the change signal runs this method again
    // from inside that call.
    LastEditName = edit->objectName();
    const QString t = SpacesToZeros(edit->text());
    SetBoundText(edit, t);
    edit->setCursorPosition(qMin(caret, int(t.size())));
}

// The length a bound is meant to have. A maxLength above kLongestBoundLength shows that
// SetBoundText has widened the edit, and the property then holds the original length.
int TNewProgram::BoundLength(const QLineEdit* edit)
{
    if (edit->maxLength() > kLongestBoundLength)
        return edit->property(kDesignLength).toInt();
    return edit->maxLength();
}

void TNewProgram::SetBoundText(QLineEdit* edit, const QString& text)
{
    // Text written by code is held whole, as the operator's typing is held to the design length:
    // a bound scaled by a large multiplier has more digits than the edit was designed for.
    const int design = BoundLength(edit);
    // The limit goes up before the text is set, since a line edit cuts text to its maxLength. It
    // goes past kLongestBoundLength even for a slightly longer text, because that is how
    // BoundLength recognises a widened edit.
    if (text.size() > design) {
        edit->setProperty(kDesignLength, design);
        edit->setMaxLength(qMax(int(text.size()), kLongestBoundLength + 1));
        edit->setText(text);
        return;
    }
    // The short text goes in before the limit comes down; the other way round, the old long text
    // would be cut and signalled as a change of its own.
    edit->setText(text);
    if (edit->maxLength() != design)
        edit->setMaxLength(design);
}

// Gives a widened edit its design length back as soon as its text fits, for example after the
// operator has deleted digits from a long scaled bound.
void TNewProgram::FitBoundLength(QLineEdit* edit)
{
    if (edit->maxLength() > kLongestBoundLength && edit->text().size() <= BoundLength(edit))
        edit->setMaxLength(BoundLength(edit));
}

void TNewProgram::PesoCalMaxChange(int grade)
{
    QLineEdit* self = ui_.PesoCalMax[size_t(grade)];
    FitBoundLength(self);
    NomeProgrammaChange3(self);
    if (LinkBands && grade <= 14)
        SetBoundText(ui_.PesoCalMin[size_t(grade + 1)], self->text());
}

void TNewProgram::PesoCalMinChange(int grade)
{
    QLineEdit* self = ui_.PesoCalMin[size_t(grade)];
    FitBoundLength(self);
    NomeProgrammaChange3(self);
    if (LinkBands && grade >= 2 && grade <= 12)
        SetBoundText(ui_.PesoCalMax[size_t(grade - 1)], self->text());
}

// Finishes a bound, minimum or maximum, when it loses the focus: blanks become zeros, the value is
// rounded to WeightStep when one is set, and the result is padded with zeros. A mark left in
// LastEditName for this edit is cleared instead, and the text stays as it is.
void TNewProgram::PesoCalMin1Exit(QLineEdit* edit)
{
    if (LastEditName == edit->objectName()) {
        LastEditName.clear();
        return;
    }
    // With the mark set, the change made below passes NomeProgrammaChange3 untouched, while the
    // link to the neighbouring bound still runs.
    LastEditName = edit->objectName();
    const int w = BoundLength(edit);
    QString t = edit->text();
    if (t.size() < w)
        t.prepend(QLatin1Char('0'));
    else
        t.truncate(w);
    // A bound loaded as " 80" holds a blank inside once the '0' is in front: blanks count as zeros.
    t = SpacesToZeros(t);
    if (WeightStep > 0) {
        QString why;
        const auto v = IntegerValue(t, &why);
        if (!v) {
            Messages().Error(why);
            return;
        }
        // With a step of 10, 87 becomes 90 and 125 becomes 120, as a half goes to the even
        // multiple in the default rounding mode.
        qint64 rounded = qint64(std::nearbyint(double(*v) / WeightStep)) * WeightStep;
        // The limit is 999 steps, so a step of 5 allows at most 4995.
        if (rounded > 999LL * WeightStep)
            rounded = 999LL * WeightStep;
        t = QString::number(rounded);
    }
    // Padded to one less than the design length: with a length of 4, "90" becomes "090".
    t = PadZeros(t, w - 1);
    SetBoundText(edit, t);
}

void TNewProgram::PesoEnter(QComboBox* combo)
{
    Paint(combo, Qt::cyan);
}

void TNewProgram::PesoExit(QComboBox* combo)
{
    Paint(combo, Qt::white);
}

void TNewProgram::PageControl1Change()
{
    for (int g = 1; g <= kGrades; ++g)
        ui_.NomeCalb[size_t(g)]->setText(ui_.NomeCal[size_t(g)]->text());
}

void TNewProgram::FormShow()
{
    LinkBands = true;
    ui_.PageControl1->setCurrentIndex(0);
}

void TNewProgram::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TNewProgram::Button1Click()
{
    if (nameRequired_ && ui_.NomeProgramma->text().trimmed().isEmpty()) {
        Messages().Error(QStringLiteral("Il programma deve avere un nome!"));
        ui_.NomeProgramma->setFocus();
        return;
    }
    if (ui_.PesoCalMin[1]->text().size() < 2)
        SetBoundText(ui_.PesoCalMin[1], QStringLiteral("015"));
    for (int g = 1; g <= kGrades; ++g)
        if (ui_.PesoCalMax[size_t(g)]->text().size() < 2)
            SetBoundText(ui_.PesoCalMax[size_t(g)], QStringLiteral("999"));
    for (int g = 1; g <= kGrades; ++g)
        if (ui_.PesoCalMax[size_t(g)]->text() == QLatin1String("000"))
            SetBoundText(ui_.PesoCalMax[size_t(g)], QStringLiteral("999"));
    accept();
}

// --- filling and reading ---

void TNewProgram::Clear()
{
    ui_.NomeProgramma->clear();
    for (int g = 1; g <= kGrades; ++g)
        ui_.NomeCal[size_t(g)]->clear();
    for (auto* list : {&ui_.PesoCalMin, &ui_.PesoCalMax})
        for (int g = 1; g <= kGrades; ++g)
            SetBoundText((*list)[size_t(g)], QString());
    for (int g = 1; g <= kGrades; ++g)
        ui_.NomeCalb[size_t(g)]->clear();
    for (int g = 1; g <= kGrades; ++g)
        for (int s = 1; s <= kSlots; ++s)
            ui_.Uscita[size_t(g)][size_t(s)]->clear();
    for (auto* list : {&ui_.Pconf, &ui_.Nconf})
        for (int g = 1; g <= kGrades; ++g)
            (*list)[size_t(g)]->clear();
    for (int g = 1; g <= kGrades; ++g)
        ui_.PackCombo[size_t(g)]->setEditText(QStringLiteral("Alternato"));
}

void TNewProgram::ShowRecord(const TProgramRecord& r, int multiplier)
{
    ui_.NomeProgramma->setText(r.ProgramName);
    for (int g = 1; g <= kGrades; ++g) {
        ui_.NomeCal[size_t(g)]->setText(r.GradeNames[size_t(g)]);
        ui_.NomeCalb[size_t(g)]->setText(r.GradeNames[size_t(g)]);
    }
    LinkBands = false;
    auto bound = [multiplier](QLineEdit* edit, const std::optional<int>& value) {
        SetBoundText(edit, ShownBound(value, multiplier));
    };
    for (int g = 1; g <= kGrades; ++g)
        bound(ui_.PesoCalMin[size_t(g)], r.GradeWeights[size_t(g - 1)]);
    for (int g = 1; g <= kGrades; ++g)
        bound(ui_.PesoCalMax[size_t(g)], r.GradeWeights[size_t(g)]);
    LinkBands = true;
    for (int g = 1; g <= kGrades; ++g)
        for (int s = 1; s <= kSlots; ++s)
            ui_.Uscita[size_t(g)][size_t(s)]->setText(r.GradeExits[size_t(g)][size_t(s)]);
    for (int g = 1; g <= kGrades; ++g)
        ui_.Pconf[size_t(g)]->setText(r.PackWeights[size_t(g)]);
    for (int g = 1; g <= kGrades; ++g)
        ui_.Nconf[size_t(g)]->setText(r.PackCounts[size_t(g)]);
    for (int g = 1; g <= kGrades; ++g)
        ui_.PackCombo[size_t(g)]->setEditText(r.PackTypes[size_t(g)]);
}

bool TNewProgram::TakeRecord(TProgramRecord& r, int multiplier, QString* error) const
{
    r.ProgramName = ui_.NomeProgramma->text();
    for (int g = 1; g <= kGrades; ++g)
        r.GradeNames[size_t(g)] = ui_.NomeCal[size_t(g)]->text();
    // Every bound is taken; the first that is no whole number gives the conversion error.
    bool whole = true;
    auto bound = [&](const QString& text) {
        QString why;
        const auto value = IntegerValue(multiplier > 1 ? DivideValue(text, multiplier) : text, &why);
        if (!value && whole) {
            whole = false;
            if (error)
                *error = why;
        }
        return value;
    };
    for (int g = 1; g <= kGrades; ++g)
        r.GradeWeights[size_t(g - 1)] = bound(ui_.PesoCalMin[size_t(g)]->text());
    r.GradeWeights[15] = bound(ui_.PesoCalMax[15]->text());
    for (int g = 1; g <= kGrades; ++g)
        for (int s = 1; s <= kSlots; ++s)
            r.GradeExits[size_t(g)][size_t(s)] = ui_.Uscita[size_t(g)][size_t(s)]->text();
    for (int g = 1; g <= 12; ++g) {
        r.PackWeights[size_t(g)] = ui_.Pconf[size_t(g)]->text();
        r.PackCounts[size_t(g)] = ui_.Nconf[size_t(g)]->text();
        r.PackTypes[size_t(g)] = ui_.PackCombo[size_t(g)]->currentText();
    }
    return whole;
}

void TNewProgram::ApplyWeightMultiplier(int multiplier)
{
    WeightStep = multiplier;
    if (multiplier <= 1)
        return;
    for (int g = 1; g <= 12; ++g) {
        ui_.PesoCalMin[size_t(g)]->setMaxLength(kBoundLength + 1);
        ui_.PesoCalMax[size_t(g)]->setMaxLength(kBoundLength + 1);
    }
}

void TNewProgram::SetPlantPicture(const QPixmap& picture)
{
    ui_.Image1->setPixmap(picture);
}

// --- drag and drop of exits ---

int TNewProgram::ExitAt(int px, int py) const
{
    for (size_t k = 1; k <= 24; ++k)
        if (exits_.ypos[k] < py && py < exits_.yposf[k] && exits_.xpos[k] < px && px < exits_.xposf[k])
            return int(k);
    return 24;
}

void TNewProgram::Image1StartDrag(const QPoint& local)
{
    const QSize bitmap = ui_.Image1->pixmap().size();
    const int py = ui_.Image1->height() > 0 ? bitmap.height() * local.y() / ui_.Image1->height() : 0;
    const int px = ui_.Image1->width() > 0 ? bitmap.width() * local.x() / ui_.Image1->width() : 0;
    SelectedExit = ExitAt(px, py);
}

void TNewProgram::StartExitDrag()
{
    auto* drag = new QDrag(ui_.Image1);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kExitMime), QByteArray::number(SelectedExit));
    drag->setMimeData(data);
    if (SelectedExit >= 1 && SelectedExit <= 16) {
        const QPixmap cursor = ExitCursor(SelectedExit);
        drag->setDragCursor(cursor, Qt::CopyAction);
        drag->setPixmap(cursor);
    }
    drag->exec(Qt::CopyAction);
}

void TNewProgram::Uscita1aDragDrop(QLineEdit* target)
{
    if (!target)
        return;
    const int tag = Tag(target);
    if (tag >= 1 && tag <= kSlots) {
        const QString code = ExitCode(SelectedExit);
        for (int g = 1; g <= kGrades; ++g)
            ui_.Uscita[size_t(g)][size_t(tag)]->setText(code);
        return;
    }
    if (SelectedExit >= 1 && SelectedExit <= 16)
        target->setText(ExitCode(SelectedExit));
}

void TNewProgram::Uscita_zero1Click(QLineEdit* edit)
{
    const int tag = Tag(edit);
    if (tag < 1 || tag > kSlots)
        return;
    for (int g = 1; g <= kGrades; ++g)
        ui_.Uscita[size_t(g)][size_t(tag)]->setText(QStringLiteral("00"));
}

bool TNewProgram::IsBoundEdit(QObject* o) const
{
    for (int g = 1; g <= kGrades; ++g)
        if (o == ui_.PesoCalMin[size_t(g)] || o == ui_.PesoCalMax[size_t(g)])
            return true;
    return false;
}

bool TNewProgram::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == ui_.Image1) {
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Image1StartDrag(static_cast<QMouseEvent*>(event)->position().toPoint());
            StartExitDrag();
            return true;
        }
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->mimeData()->hasFormat(QString::fromLatin1(kExitMime)) && Uscita1aDragOver())
                e->acceptProposedAction();
            return true;
        }
        if (type == QEvent::Drop)
            return true;  // the picture takes no drop
        return false;
    }
    if (auto* combo = qobject_cast<QComboBox*>(watched)) {
        if (type == QEvent::FocusIn)
            PesoEnter(combo);
        else if (type == QEvent::FocusOut)
            PesoExit(combo);
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    if (IsBoundEdit(edit)) {
        if (type == QEvent::FocusOut)
            PesoCalMin1Exit(edit);
        return false;
    }
    const int tag = Tag(edit);
    const bool aqua = tag >= 1 && ui_.ZeroColumn[size_t(tag)] == edit;
    if (aqua) {
        if (type == QEvent::MouseButtonRelease) {
            Uscita_zero1Click(edit);
        }
        if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)
            return true;  // not a drop target
        return false;
    }
    if (type == QEvent::DragEnter || type == QEvent::DragMove) {
        auto* e = static_cast<QDropEvent*>(event);
        if (e->mimeData()->hasFormat(QString::fromLatin1(kExitMime))) {
            if (Uscita1aDragOver())
                e->acceptProposedAction();
            else
                e->ignore();
        } else {
            e->ignore();  // exit cells take exit numbers only
        }
        return true;
    }
    if (type == QEvent::Drop) {
        auto* e = static_cast<QDropEvent*>(event);
        if (e->mimeData()->hasFormat(QString::fromLatin1(kExitMime))) {
            Uscita1aDragDrop(edit);
            e->acceptProposedAction();
        }
        return true;
    }
    return false;
}
