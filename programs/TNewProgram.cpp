#include "programs/TNewProgram.h"

#include "platform/CaptionedControl.h"
#include "platform/Messages.h"
#include "platform/NamedControl.h"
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
    painter.drawRect(0, 0, 31, 31);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(exit));
    return pixmap;
}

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
    NomeProgramma = NewEdit(this, QStringLiteral("NomeProgramma"), 80, 13);
    connect(NomeProgramma, &QLineEdit::textChanged, this, [this] { NomeProgrammaChange(NomeProgramma); });
    header->addWidget(NomeProgramma, 1);
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("&Salva"));
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TNewProgram::Button1Click);
    header->addWidget(Button1);
    top->addLayout(header);

    PageControl1 = NamedControl<QTabWidget>(this, QStringLiteral("PageControl1"));
    PesiSheet1 = NamedControl<QWidget>(PageControl1, QStringLiteral("PesiSheet1"));
    ConfezioneSheet1 = NamedControl<QWidget>(PageControl1, QStringLiteral("ConfezioneSheet1"));
    PageControl1->addTab(PesiSheet1, QStringLiteral("Pesi e Uscite"));
    PageControl1->addTab(ConfezioneSheet1, QStringLiteral("Confezione"));
    PageControl1->setTabVisible(1, false);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TNewProgram::PageControl1Change);
    top->addWidget(PageControl1);
    BuildWeightsSheet();
    BuildPackagingSheet();
    SetHelpContext(2);
    // The fixed-width fields start in their fixed form.
    for (int g = 1; g <= kGrades; ++g) {
        for (int s = 1; s <= kSlots; ++s)
            NomeProgrammaChange2(Uscita[size_t(g)][size_t(s)]);
        NomeProgrammaChange2(Pconf[size_t(g)]);
        NomeProgrammaChange2(Nconf[size_t(g)]);
    }
    for (int s = 1; s <= kSlots; ++s) {
        NomeProgrammaChange2(GlobColumn[size_t(s)]);
        NomeProgrammaChange2(ZeroColumn[size_t(s)]);
    }
}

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

QString TNewProgram::ExitCellName(int grade, int slot)
{
    const QString odd = OddSpelling(grade, slot);
    if (!odd.isEmpty())
        return odd;
    return QStringLiteral("Uscita%1%2").arg(grade).arg(QChar(QLatin1Char('a').unicode() + slot - 1));
}

QString TNewProgram::PackComboName(int grade)
{
    return grade == 1 ? QStringLiteral("Peso") : QStringLiteral("Peso%1").arg(grade - 1);
}

void TNewProgram::BuildWeightsSheet()
{
    auto* row = new QHBoxLayout(PesiSheet1);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    row->addLayout(grid);
    grid->setHorizontalSpacing(1);
    grid->addWidget(new QLabel(QStringLiteral("Calibro"), PesiSheet1), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Peso"), PesiSheet1), 0, 2, 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Uscite"), PesiSheet1), 0, 4, 1, kSlots);
    // Each edit as wide as the characters it holds, so that the sheet and the plant picture fit a
    // 1024-pixel screen.
    const auto fit = [](QLineEdit* e, const QString& widest, int pad) {
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(widest) + pad);
    };
    auto* exitsOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), this);
    for (int s = 1; s <= kSlots; ++s) {
        const QString glob = s <= 10 ? QStringLiteral("Uscita_glob%1").arg(s) : QStringLiteral("Edit%1").arg(s - 10);
        const QString zero = s <= 10 ? QStringLiteral("Uscita_zero%1").arg(s) : QStringLiteral("Edit%1").arg(s - 4);
        GlobColumn[size_t(s)] = NewEdit(PesiSheet1, glob, 3, 13);
        ZeroColumn[size_t(s)] = NewEdit(PesiSheet1, zero, 3, 13);
        for (QLineEdit* e : {GlobColumn[size_t(s)], ZeroColumn[size_t(s)]}) {
            fit(e, QStringLiteral("00"), 6);
            e->setProperty(kTag, s);
            connect(e, &QLineEdit::textChanged, this, [this, e] { NomeProgrammaChange2(e); });
            e->installEventFilter(this);
            e->setValidator(exitsOnly);
        }
        Paint(GlobColumn[size_t(s)], Qt::green);
        Paint(ZeroColumn[size_t(s)], Qt::cyan);
        GlobColumn[size_t(s)]->setToolTip(
            QStringLiteral("Imposta la colonna della uscita tutta a quella selezionata."));
        ZeroColumn[size_t(s)]->setToolTip(QStringLiteral("Azzera la colonna delle uscite se clicki."));
        grid->addWidget(GlobColumn[size_t(s)], 1, 3 + s);
        grid->addWidget(ZeroColumn[size_t(s)], 2 + kGrades, 3 + s);
    }
    for (int g = 1; g <= kGrades; ++g) {
        const size_t i = size_t(g);
        auto* number = new QLabel(QString::number(g), PesiSheet1);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(number, 1 + g, 0);
        NomeCal[i] = NewEdit(PesiSheet1, QStringLiteral("NomeCal%1").arg(g), 7, 13);
        connect(NomeCal[i], &QLineEdit::textChanged, this, [this, i] { NomeProgrammaChange(NomeCal[i]); });
        PesoCalMin[i] = NewEdit(PesiSheet1, QStringLiteral("PesoCalMin%1").arg(g), kBoundLength, 13);
        PesoCalMax[i] = NewEdit(PesiSheet1, QStringLiteral("PesoCalMax%1").arg(g), kBoundLength, 13);
        PesoCalMin[i]->installEventFilter(this);
        PesoCalMax[i]->installEventFilter(this);
        connect(PesoCalMin[i], &QLineEdit::textChanged, this, [this, g] { PesoCalMinChange(g); });
        connect(PesoCalMax[i], &QLineEdit::textChanged, this, [this, g] { PesoCalMaxChange(g); });
        fit(NomeCal[i], QStringLiteral("XXXXXX"), 10);
        fit(PesoCalMin[i], QStringLiteral("00000"), 8);
        fit(PesoCalMax[i], QStringLiteral("00000"), 8);
        grid->addWidget(NomeCal[i], 1 + g, 1);
        grid->addWidget(PesoCalMin[i], 1 + g, 2);
        grid->addWidget(PesoCalMax[i], 1 + g, 3);
        for (int s = 1; s <= kSlots; ++s) {
            QLineEdit* cell = NewEdit(PesiSheet1, ExitCellName(g, s), 3, 16);
            cell->setValidator(exitsOnly);
            fit(cell, QStringLiteral("00"), 6);
            cell->installEventFilter(this);
            connect(cell, &QLineEdit::textChanged, this, [this, cell] { NomeProgrammaChange2(cell); });
            Uscita[i][size_t(s)] = cell;
            grid->addWidget(cell, 1 + g, 3 + s);
        }
    }
    grid->setRowStretch(3 + kGrades, 1);
    Image1 = NamedControl<QLabel>(PesiSheet1, QStringLiteral("Image1"));
    // The plant picture at two thirds of its calibrated size; presses are scaled to the bitmap.
    Image1->setFixedSize(289, 401);
    Image1->setScaledContents(true);
    Image1->setAcceptDrops(true);
    Image1->installEventFilter(this);
    row->addWidget(Image1, 0, Qt::AlignTop);
}

void TNewProgram::BuildPackagingSheet()
{
    auto* grid = new QGridLayout(ConfezioneSheet1);
    grid->addWidget(new QLabel(QStringLiteral("Confezione"), ConfezioneSheet1), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Calibro"), ConfezioneSheet1), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Peso"), ConfezioneSheet1), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Numero"), ConfezioneSheet1), 0, 3);
    for (int g = 1; g <= kGrades; ++g) {
        const size_t i = size_t(g);
        auto* number = new QLabel(QString::number(g), ConfezioneSheet1);
        NomeCalb[i] = NamedControl<QLabel>(ConfezioneSheet1, QStringLiteral("NomeCalb%1").arg(g));
        NomeCalb[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Pconf[i] = NewEdit(ConfezioneSheet1, QStringLiteral("Pconf%1").arg(g), 7, 13);
        Nconf[i] = NewEdit(ConfezioneSheet1, QStringLiteral("Nconf%1").arg(g), 7, 13);
        for (QLineEdit* e : {Pconf[i], Nconf[i]})
            connect(e, &QLineEdit::textChanged, this, [this, e] { NomeProgrammaChange2(e); });
        PackCombo[i] = NamedControl<QComboBox>(ConfezioneSheet1, PackComboName(g));
        PackCombo[i]->setEditable(true);
        PackCombo[i]->addItems({QStringLiteral("Peso"), QStringLiteral("Numero"), QStringLiteral("Alternato")});
        PackCombo[i]->setMaxVisibleItems(4);
        PackCombo[i]->installEventFilter(this);
        grid->addWidget(number, g, 0);
        grid->addWidget(NomeCalb[i], g, 1);
        grid->addWidget(Pconf[i], g, 2);
        grid->addWidget(Nconf[i], g, 3);
        grid->addWidget(PackCombo[i], g, 4);
        if (g >= 13)
            for (QWidget* w : std::initializer_list<QWidget*>{number, NomeCalb[i], Pconf[i], Nconf[i], PackCombo[i]}) {
                w->setVisible(false);
                w->setEnabled(false);
            }
    }
}

void TNewProgram::SetHelpContext(int context)
{
    helpContext_ = context;
    for (QWidget* w : {static_cast<QWidget*>(this), PesiSheet1, ConfezioneSheet1})
        w->setProperty("HelpContext", context);
}

int TNewProgram::HelpContext() const
{
    return helpContext_;
}

int TNewProgram::Tag(const QObject* o)
{
    return o->property(kTag).toInt();
}

// --- editing rules ---

void TNewProgram::NomeProgrammaChange(QLineEdit* edit)
{
    const int width = edit->maxLength() - 1;
    if (edit->text().size() <= width)
        return;
    const int caret = edit->cursorPosition();
    edit->setText(edit->text().left(width));
    edit->setCursorPosition(qMin(caret, width));
}

void TNewProgram::NomeProgrammaChange2(QLineEdit* edit)
{
    const int width = edit->maxLength() - 1;
    QString t = edit->text();
    if (t.size() > width)
        t.truncate(width);
    else if (t.size() < width)
        t += QString(width - t.size(), QLatin1Char('0'));
    t = SpacesToZeros(t);
    if (t == edit->text())
        return;
    const int caret = edit->cursorPosition();
    edit->setText(t);
    edit->setCursorPosition(qMin(caret, int(t.size())));
}

void TNewProgram::NomeProgrammaChange3(QLineEdit* edit)
{
    if (LastEditName == edit->objectName()) {
        LastEditName.clear();
        return;
    }
    if (edit->text().size() < BoundLength(edit))
        return;
    const int caret = edit->cursorPosition();
    LastEditName = edit->objectName();
    const QString t = SpacesToZeros(edit->text());
    SetBoundText(edit, t);
    edit->setCursorPosition(qMin(caret, int(t.size())));
}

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
    if (text.size() > design) {
        edit->setProperty(kDesignLength, design);
        edit->setMaxLength(qMax(int(text.size()), kLongestBoundLength + 1));
        edit->setText(text);
        return;
    }
    edit->setText(text);
    if (edit->maxLength() != design)
        edit->setMaxLength(design);
}

void TNewProgram::FitBoundLength(QLineEdit* edit)
{
    if (edit->maxLength() > kLongestBoundLength && edit->text().size() <= BoundLength(edit))
        edit->setMaxLength(BoundLength(edit));
}

void TNewProgram::PesoCalMaxChange(int grade)
{
    QLineEdit* self = PesoCalMax[size_t(grade)];
    FitBoundLength(self);
    NomeProgrammaChange3(self);
    if (LinkBands && grade <= 14)
        SetBoundText(PesoCalMin[size_t(grade + 1)], self->text());
}

void TNewProgram::PesoCalMinChange(int grade)
{
    QLineEdit* self = PesoCalMin[size_t(grade)];
    FitBoundLength(self);
    NomeProgrammaChange3(self);
    if (LinkBands && grade >= 2 && grade <= 12)
        SetBoundText(PesoCalMax[size_t(grade - 1)], self->text());
}

void TNewProgram::PesoCalMin1Exit(QLineEdit* edit)
{
    if (LastEditName == edit->objectName()) {
        LastEditName.clear();
        return;
    }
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
        qint64 rounded = qint64(std::nearbyint(double(*v) / WeightStep)) * WeightStep;
        if (rounded > 999LL * WeightStep)
            rounded = 999LL * WeightStep;
        t = QString::number(rounded);
    }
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
        NomeCalb[size_t(g)]->setText(NomeCal[size_t(g)]->text());
}

void TNewProgram::FormShow()
{
    LinkBands = true;
    PageControl1->setCurrentIndex(0);
}

void TNewProgram::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TNewProgram::Button1Click()
{
    if (NameRequired && NomeProgramma->text().trimmed().isEmpty()) {
        Messages().Error(QStringLiteral("Il programma deve avere un nome!"));
        NomeProgramma->setFocus();
        return;
    }
    if (PesoCalMin[1]->text().size() < 2)
        SetBoundText(PesoCalMin[1], QStringLiteral("015"));
    for (int g = 1; g <= kGrades; ++g)
        if (PesoCalMax[size_t(g)]->text().size() < 2)
            SetBoundText(PesoCalMax[size_t(g)], QStringLiteral("999"));
    for (int g = 1; g <= kGrades; ++g)
        if (PesoCalMax[size_t(g)]->text() == QLatin1String("000"))
            SetBoundText(PesoCalMax[size_t(g)], QStringLiteral("999"));
    accept();
}

// --- filling and reading ---

void TNewProgram::Clear()
{
    NomeProgramma->clear();
    for (int g = 1; g <= kGrades; ++g)
        NomeCal[size_t(g)]->clear();
    for (auto* list : {&PesoCalMin, &PesoCalMax})
        for (int g = 1; g <= kGrades; ++g)
            SetBoundText((*list)[size_t(g)], QString());
    for (int g = 1; g <= kGrades; ++g)
        NomeCalb[size_t(g)]->clear();
    for (int g = 1; g <= kGrades; ++g)
        for (int s = 1; s <= kSlots; ++s)
            Uscita[size_t(g)][size_t(s)]->clear();
    for (auto* list : {&Pconf, &Nconf})
        for (int g = 1; g <= kGrades; ++g)
            (*list)[size_t(g)]->clear();
    for (int g = 1; g <= kGrades; ++g)
        PackCombo[size_t(g)]->setEditText(QStringLiteral("Alternato"));
}

void TNewProgram::ShowRecord(const TProgramRecord& r, int multiplier)
{
    NomeProgramma->setText(r.ProgramName);
    for (int g = 1; g <= kGrades; ++g) {
        NomeCal[size_t(g)]->setText(r.GradeNames[size_t(g)]);
        NomeCalb[size_t(g)]->setText(r.GradeNames[size_t(g)]);
    }
    LinkBands = false;
    auto bound = [this, multiplier](QLineEdit* edit, const std::optional<int>& value) {
        const QString stored = BoundText(value);
        SetBoundText(edit, multiplier > 1 ? ScaleValue(stored, multiplier) : stored);
    };
    for (int g = 1; g <= kGrades; ++g)
        bound(PesoCalMin[size_t(g)], r.GradeWeights[size_t(g - 1)]);
    for (int g = 1; g <= kGrades; ++g)
        bound(PesoCalMax[size_t(g)], r.GradeWeights[size_t(g)]);
    LinkBands = true;
    for (int g = 1; g <= kGrades; ++g)
        for (int s = 1; s <= kSlots; ++s)
            Uscita[size_t(g)][size_t(s)]->setText(r.GradeExits[size_t(g)][size_t(s)]);
    for (int g = 1; g <= kGrades; ++g)
        Pconf[size_t(g)]->setText(r.PackWeights[size_t(g)]);
    for (int g = 1; g <= kGrades; ++g)
        Nconf[size_t(g)]->setText(r.PackCounts[size_t(g)]);
    for (int g = 1; g <= kGrades; ++g)
        PackCombo[size_t(g)]->setEditText(r.PackTypes[size_t(g)]);
}

bool TNewProgram::TakeRecord(TProgramRecord& r, int multiplier, QString* error) const
{
    r.ProgramName = NomeProgramma->text();
    for (int g = 1; g <= kGrades; ++g)
        r.GradeNames[size_t(g)] = NomeCal[size_t(g)]->text();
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
        r.GradeWeights[size_t(g - 1)] = bound(PesoCalMin[size_t(g)]->text());
    r.GradeWeights[15] = bound(PesoCalMax[15]->text());
    for (int g = 1; g <= kGrades; ++g)
        for (int s = 1; s <= kSlots; ++s)
            r.GradeExits[size_t(g)][size_t(s)] = Uscita[size_t(g)][size_t(s)]->text();
    for (int g = 1; g <= 12; ++g) {
        r.PackWeights[size_t(g)] = Pconf[size_t(g)]->text();
        r.PackCounts[size_t(g)] = Nconf[size_t(g)]->text();
        r.PackTypes[size_t(g)] = PackCombo[size_t(g)]->currentText();
    }
    return whole;
}

void TNewProgram::CopySettings(const TNewProgram& other)
{
    WeightStep = other.WeightStep;
    for (int g = 1; g <= kGrades; ++g) {
        PesoCalMin[size_t(g)]->setMaxLength(BoundLength(other.PesoCalMin[size_t(g)]));
        PesoCalMax[size_t(g)]->setMaxLength(BoundLength(other.PesoCalMax[size_t(g)]));
    }
}

// --- drag and drop of exits ---

int TNewProgram::ExitAt(int px, int py) const
{
    for (size_t k = 1; k <= 24; ++k)
        if (ypos[k] < py && py < yposf[k] && xpos[k] < px && px < xposf[k])
            return int(k);
    return 24;
}

void TNewProgram::Image1StartDrag(const QPoint& local)
{
    const QSize bitmap = Image1->pixmap().size();
    const int py = Image1->height() > 0 ? bitmap.height() * local.y() / Image1->height() : 0;
    const int px = Image1->width() > 0 ? bitmap.width() * local.x() / Image1->width() : 0;
    SelectedExit = ExitAt(px, py);
}

void TNewProgram::StartExitDrag()
{
    auto* drag = new QDrag(Image1);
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
            Uscita[size_t(g)][size_t(tag)]->setText(code);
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
        Uscita[size_t(g)][size_t(tag)]->setText(QStringLiteral("00"));
}

bool TNewProgram::IsBoundEdit(QObject* o) const
{
    for (int g = 1; g <= kGrades; ++g)
        if (o == PesoCalMin[size_t(g)] || o == PesoCalMax[size_t(g)])
            return true;
    return false;
}

bool TNewProgram::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == Image1) {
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
    const bool aqua = tag >= 1 && ZeroColumn[size_t(tag)] == edit;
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
