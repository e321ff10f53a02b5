/*
 * Graphs a trace of 100 samples in two colours, inside and outside a reading window, and lets an
 * encoder phase be tried by rotating the last trace. CaptureClick starts or stops the trace over
 * the unit link; records then come in through ShowTraceRecord, which stores the samples without
 * drawing them. DrawChosenPhase or a move of the phase up-down draws them through DrawTrace. The
 * samples, the window and the two phases are the state these steps share. Fill sets the base phase
 * and the edits, so it has to run before a showing.
 */
#include "setup/TTestOscilloscopio.h"

#include "link/Global.h"
#include "link/cQZ98.h"
#include "platform/CaptionedControl.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/ProgramDir.h"
#include "platform/Shell.h"
#include "platform/UpDownArrows.h"
#include "storage/OscCaptureFile.h"
#include "storage/SafeFile.h"
#include "storage/TMachineConfig.h"
#include "storage/TextHelpers.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QValueAxis>
#include <algorithm>
#include <tuple>

namespace {

// Samples and pass counts are indexed from 1, so samples_ needs kPoints + 1 entries and
// passCounts_ kCups + 1; change the arrays in the header together with these.
constexpr int kPoints = 100;
constexpr int kCups = 500;

QSpinBox* UpDown(QWidget* parent, const QString& name, int low, int high, int position)
{
    auto* upDown = NamedControl<UpDownArrows>(parent, name);
    // The range comes first because a spin box clamps a new value to its current range: with the
    // default top of 99, a start of 300 would be cut.
    upDown->setRange(low, high);
    upDown->setValue(position);
    return upDown;
}

// Point positions 0 to 100, all 0.
QList<QPointF> ZeroPoints()
{
    QList<QPointF> points;
    points.reserve(kPoints + 1);
    for (int p = 0; p <= kPoints; ++p)
        points.append(QPointF(p, 0));
    return points;
}

}  // namespace

TTestOscilloscopio::TTestOscilloscopio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestOscilloscopio"));
    setWindowTitle(QStringLiteral("Funzione Oscilloscopio"));
    auto* grid = new QGridLayout(this);
    // Labels are numbered in the order of the calls, so a label added in the middle renames all
    // later ones.
    int labels = 0;
    auto label = [&](const QString& text) {
        return CaptionedControl<QLabel>(this, QStringLiteral("Label%1").arg(++labels), text);
    };

    // The chart takes ownership of the series and axes added to it, and the chart view takes
    // ownership of the chart; the members are plain pointers into that tree.
    auto* chart = new QChart;
    chart->legend()->hide();
    const QColor colours[2] = {QColor(0, 128, 0), QColor(255, 0, 0)};
    for (size_t n = 0; n < 2; ++n) {
        series_[n] = new QLineSeries(chart);
        series_[n]->setObjectName(n == 0 ? QStringLiteral("InWindow") : QStringLiteral("OutOfWindow"));
        series_[n]->setPointsVisible(false);
        series_[n]->setColor(colours[n]);
        chart->addSeries(series_[n]);
    }
    valueAxis_ = new QValueAxis(chart);
    valueAxis_->setLabelFormat(QStringLiteral("%d"));
    auto* pointAxis = new QCategoryAxis(chart);
    pointAxis->setObjectName(QStringLiteral("PointAxis"));
    // Puts each label at its own value; by default a category axis centres the label within the
    // category's span.
    pointAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    pointAxis->setRange(0, kPoints);
    chart->addAxis(valueAxis_, Qt::AlignLeft);
    chart->addAxis(pointAxis, Qt::AlignBottom);
    // A series can be attached to an axis only once both belong to the same chart, hence this loop
    // after the addSeries and addAxis calls.
    for (QLineSeries* s : series_) {
        s->attachAxis(valueAxis_);
        s->attachAxis(pointAxis);
    }
    ui_.Chartfx1 = new QChartView(chart, this);
    ui_.Chartfx1->setObjectName(QStringLiteral("Chartfx1"));
    ui_.Chartfx1->setMinimumSize(640, 320);
    grid->addWidget(ui_.Chartfx1, 0, 0, 1, 6);

    ui_.Capture = CaptionedControl<QPushButton>(this, QStringLiteral("Capture"), QStringLiteral("Cattura"));
    grid->addWidget(ui_.Capture, 1, 0);
    grid->addWidget(label(QStringLiteral("Linea in esame")), 1, 1);
    // Label and up-down get the same start value by hand, since no signal is connected yet to copy
    // one to the other. The same holds for Limite and UpDown2.
    ui_.Linea = CaptionedControl<QLabel>(this, QStringLiteral("Linea"), QStringLiteral("1"));
    ui_.UpDown1 = UpDown(this, QStringLiteral("UpDown1"), 1, 6, 1);
    grid->addWidget(ui_.Linea, 1, 2);
    grid->addWidget(ui_.UpDown1, 1, 3);
    grid->addWidget(label(QStringLiteral("Soglia lnnesco")), 2, 1);
    ui_.Limite = CaptionedControl<QLabel>(this, QStringLiteral("Limite"), QStringLiteral("300"));
    ui_.UpDown2 = UpDown(this, QStringLiteral("UpDown2"), 100, 1000, 300);
    grid->addWidget(ui_.Limite, 2, 2);
    grid->addWidget(ui_.UpDown2, 2, 3);

    auto* windows = new QGridLayout;
    windows->addWidget(label(QStringLiteral("Inizio")), 0, 1);
    windows->addWidget(label(QStringLiteral("Fine")), 0, 2);
    for (int i = 1; i <= 6; ++i) {
        // The first start edit is spelt in lower case.
        const QString start = (i == 1 ? QStringLiteral("inizio%1") : QStringLiteral("Inizio%1")).arg(i);
        ui_.Inizio[size_t(i)] = NamedControl<QLineEdit>(this, start);
        ui_.Fine[size_t(i)] = NamedControl<QLineEdit>(this, QStringLiteral("Fine%1").arg(i));
        windows->addWidget(label(QStringLiteral("L %1").arg(i)), i, 0);
        windows->addWidget(ui_.Inizio[size_t(i)], i, 1);
        windows->addWidget(ui_.Fine[size_t(i)], i, 2);
    }
    grid->addLayout(windows, 3, 0, 7, 2);

    auto* phase = NamedControl<QGroupBox>(this, QStringLiteral("GroupBox1"));
    phase->setTitle(QStringLiteral("Regolazione Fase"));
    auto* phaseGrid = new QGridLayout(phase);
    ui_.Fase = NamedControl<QLineEdit>(phase, QStringLiteral("Fase"));
    ui_.Fase->setText(QStringLiteral("  0"));
    ui_.UpDown3 = UpDown(phase, QStringLiteral("UpDown3"), 0, 99, 0);
    ui_.Update = CaptionedControl<QPushButton>(phase, QStringLiteral("Update"), QStringLiteral("&Aggiorna"));
    phaseGrid->addWidget(label(QStringLiteral("Fase Zero")), 0, 0);
    phaseGrid->addWidget(ui_.Fase, 0, 1);
    phaseGrid->addWidget(ui_.UpDown3, 0, 2);
    phaseGrid->addWidget(ui_.Update, 1, 0, 1, 3);
    grid->addWidget(phase, 3, 2, 3, 2);

    int row = 1;
    // Each entry gives the member to fill, its object name and its caption. The first entry names
    // the tuple type for the rest, and row moves on after both widgets are placed, which yields
    // rows 1 to 6.
    for (auto [field, name, caption] : {std::tuple{&ui_.Tazza, "Tazza", "Tazza"},
                                        {&ui_.Minimo, "Minimo", "minimo"},
                                        {&ui_.Massimo, "Massimo", "massimo"},
                                        {&ui_.media, "media", "media"},
                                        {&ui_.pmassimo, "pmassimo", "P.massimo"},
                                        {&ui_.pminimo, "pminimo", "P.minimo"}}) {
        grid->addWidget(label(QString::fromLatin1(caption)), row, 4);
        *field = NamedControl<QLabel>(this, QString::fromLatin1(name));
        (*field)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        (*field)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(*field, row++, 5);
    }
    ui_.media->setText(QStringLiteral("0000"));

    ui_.saveflag = CaptionedControl<QCheckBox>(this, QStringLiteral("saveflag"), QStringLiteral("Salva su File"));
    ui_.copertura = NamedControl<QLineEdit>(this, QStringLiteral("copertura"));
    grid->addWidget(ui_.saveflag, 7, 4);
    grid->addWidget(ui_.copertura, 7, 5);

    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Zoom"));
    ui_.Button2 = CaptionedControl<QPushButton>(this, QStringLiteral("Button2"), QStringLiteral("Globale"));
    ui_.Button3 = CaptionedControl<QPushButton>(this, QStringLiteral("Button3"), QStringLiteral("Azzera passaggi."));
    ui_.Button4 = CaptionedControl<QPushButton>(this, QStringLiteral("Button4"), QStringLiteral("Analisi Onde"));
    grid->addWidget(ui_.Button1, 8, 4);
    grid->addWidget(ui_.Button2, 8, 5);
    grid->addWidget(ui_.Button3, 9, 4);
    grid->addWidget(ui_.Button4, 9, 5);

    // The number of every fifth point, two characters at least.
    for (int p = 5; p <= kPoints; p += 5)
        pointAxis->append(PadLeft(QString::number(p), 2), p);
    ClearChart();
    SetValueAxis(0, 1023);

    // Connected last, so the start values set above run no slot while controls are still missing.
    connect(ui_.Capture, &QPushButton::clicked, this, &TTestOscilloscopio::CaptureClick);
    connect(ui_.UpDown1, &QSpinBox::valueChanged, this, &TTestOscilloscopio::UpDown1Click);
    connect(ui_.UpDown2, &QSpinBox::valueChanged, this, &TTestOscilloscopio::UpDown2Click);
    connect(ui_.UpDown3, &QSpinBox::valueChanged, this, &TTestOscilloscopio::UpDown3Click);
    connect(ui_.Update, &QPushButton::clicked, this, &TTestOscilloscopio::UpdateClick);
    connect(ui_.Button1, &QPushButton::clicked, this, &TTestOscilloscopio::Button1Click);
    connect(ui_.Button2, &QPushButton::clicked, this, &TTestOscilloscopio::Button2Click);
    connect(ui_.Button3, &QPushButton::clicked, this, &TTestOscilloscopio::Button3Click);
    connect(ui_.Button4, &QPushButton::clicked, this, &TTestOscilloscopio::Button4Click);
}

cQZ98* TTestOscilloscopio::Link() const
{
    // Null both when no holder was set and when the holder is empty, so callers need one test. The
    // link stays owned by the holder.
    return unitLink_ ? unitLink_->get() : nullptr;
}

void TTestOscilloscopio::ClearChart()
{
    // Only the drawing is emptied. samples_ keeps the last trace, and the next move of UpDown3
    // draws it again.
    const QList<QPointF> zeros = ZeroPoints();
    for (QLineSeries* s : series_)
        s->replace(zeros);
}

void TTestOscilloscopio::SetValueAxis(double low, double high)
{
    valueAxis_->setRange(low, high);
}

void TTestOscilloscopio::Fill(const TMachineConfig& config)
{
    for (size_t i = 1; i <= 6; ++i) {
        ui_.Inizio[i]->setText(PadLeft(QString::number(config.ReadWindowStart[i]), 3));
        ui_.Fine[i]->setText(PadLeft(QString::number(config.ReadWindowEnd[i]), 3));
    }
    {
        // Set from code: the phase is not tried, nothing is drawn.
        const QSignalBlocker quiet(ui_.UpDown3);
        ui_.UpDown3->setValue(config.EncoderZeroPhase);
    }
    basePhase_ = config.EncoderZeroPhase;
    ui_.Fase->setText(PadLeft(QString::number(ui_.UpDown3->value()), 3));
    windowStart_ = config.ReadWindowStart[1];
    windowEnd_ = config.ReadWindowEnd[1];
    captureLine_.clear();
    ClearChart();
    ui_.Capture->setText(QStringLiteral("Cattura"));
    newPhase_ = ui_.UpDown3->value();
}

void TTestOscilloscopio::FormShow()
{
    SetValueAxis(0, 1023);
}

void TTestOscilloscopio::showEvent(QShowEvent* event)
{
    // Runs for every show event, so a zoom set with Button1Click is gone when the form is shown
    // again.
    FormShow();
    QDialog::showEvent(event);
}

void TTestOscilloscopio::CaptureClick()
{
    if (running_ == 1) {
        StopCapture();
        return;
    }
    ClearChart();
    const int line = WholeNumber(ui_.Linea->text()).value_or(1);
    if (line >= 1 && line <= 6) {
        // The edits are read at the start of a capture, so typing during a trace changes nothing
        // until the next start. Text that is no whole number counts as 1.
        windowStart_ = WholeNumber(ui_.Inizio[size_t(line)]->text()).value_or(1);
        windowEnd_ = WholeNumber(ui_.Fine[size_t(line)]->text()).value_or(1);
    }
    cQZ98* link = Link();
    // A start that failed has shown the link's own box; the form stays idle.
    if (!link || !link->StartTrace(ui_.Linea->text() + ui_.Limite->text()))
        return;
    // Reached only after a successful start. 0 and 9999 lie at the opposite ends, so that the
    // first mean replaces both, unless it equals one of them.
    highestMean_ = 0;
    lowestMean_ = 9999;
    ui_.pmassimo->setText(QStringLiteral("   "));
    ui_.pminimo->setText(QStringLiteral("   "));
    captureLine_ = ui_.Linea->text();
    running_ = 1;
    ui_.Capture->setText(QStringLiteral("Ferma"));
}

void TTestOscilloscopio::StopCapture()
{
    // The form goes idle before the link is asked, so a missing link or a refused stop still
    // leaves it idle and leads just to the message.
    running_ = 0;
    captureLine_.clear();
    ui_.Capture->setText(QStringLiteral("Cattura"));
    cQZ98* link = Link();
    if (!link || !link->StopTrace())
        Messages().Information(QStringLiteral("Fine funzione oscilloscopio... non eseguita!"));
}

void TTestOscilloscopio::UpDown1Click()
{
    ui_.Linea->setText(QString::number(ui_.UpDown1->value()));
    // The counts belong to one line's cups, so they start again with another line. The coverage
    // text follows with the next record, and a running capture keeps its own line in captureLine_.
    passCounts_.fill(0);
}

void TTestOscilloscopio::UpDown2Click()
{
    ui_.Limite->setText(SpacesToZeros(PadLeft(QString::number(ui_.UpDown2->value()), 3)));
}

void TTestOscilloscopio::UpDown3Click()
{
    const int position = ui_.UpDown3->value();
    ui_.Fase->setText(PadLeft(QString::number(position), 3));
    // The shift is measured from the phase the samples were taken with: base 12 and position 15
    // draw with shift 3. Steps do not add up, as each starts again from samples_.
    DrawTrace(position - basePhase_);
    newPhase_ = position;
}

void TTestOscilloscopio::UpdateClick()
{
    // accept() ends in done(), so a running capture is stopped here too; newPhase_ stays readable
    // for the caller.
    accept();
}

void TTestOscilloscopio::Button1Click()
{
    const double low = WholeNumber(ui_.Minimo->text()).value_or(0);
    const double high = WholeNumber(ui_.Massimo->text()).value_or(1024);
    // The margin is added above the top alone: 200 and 700 give an axis from 200 to 800. Without
    // readable numbers the limits start from 0 and 1024.
    SetValueAxis(low, high + (high - low) * 20 / 100);
}

void TTestOscilloscopio::Button2Click()
{
    SetValueAxis(0, 1024);
}

void TTestOscilloscopio::FormClose()
{
    if (running_ == 1)
        StopCapture();
}

void TTestOscilloscopio::done(int result)
{
    // accept(), reject(), Escape and the window's close button all pass through done(), which
    // makes this the one place that stops a capture on closing.
    FormClose();
    QDialog::done(result);
}

void TTestOscilloscopio::Button3Click()
{
    QString error;
    // The file is chosen by the up-down's line, even if a capture runs on another one. The pass
    // counts in memory are not touched.
    if (!RemoveFile(OscFileName(QString::number(ui_.UpDown1->value())), &error))
        Messages().Error(error);
}

void TTestOscilloscopio::Button4Click()
{
    const QString program = ProgramDir() + QStringLiteral("/testalgo");
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        Messages().Error(QStringLiteral("Il programma di analisi onde non è stato trovato: manca %1").arg(program));
        return;
    }
    // The program runs detached: the form does not wait for it and learns only whether it started.
    // Its working directory is the current one, not the program folder.
    if (!Shell().StartDetached(program, {}, QDir::currentPath()))
        Messages().Error(QStringLiteral("Il programma di analisi onde %1 non è partito.").arg(program));
}

void TTestOscilloscopio::DrawTrace(int shift)
{
    QList<QPointF> inside;
    QList<QPointF> outside;
    inside.reserve(kPoints + 1);
    outside.reserve(kPoints + 1);
    inside.append(QPointF(0, 0));
    outside.append(QPointF(0, 0));
    qint64 sum = 0;
    int count = 0;
    for (int i = 1; i <= kPoints; ++i) {
        // Turns the trace as a ring. With shift 3, point 1 reads sample 3, point 98 reads sample
        // 100, and point 99 gives 101, which wraps to sample 1. Index 0 holds no sample, so a
        // result of 0 reads sample 1.
        int j = i + shift - 1;
        if (j > kPoints)
            j -= kPoints;
        if (j < 0)
            j += kPoints;
        if (j == 0)
            j = 1;
        // A shift beyond one turn still names a sample.
        if (j < 1 || j > kPoints)
            j = ((j - 1) % kPoints + kPoints) % kPoints + 1;
        const int sample = samples_[size_t(j)];
        const bool inWindow = windowStart_ <= i && i <= windowEnd_;
        inside.append(QPointF(i, inWindow ? sample : 0));
        if (inWindow) {
            // The mean takes the sample at i, not at j, so trying a phase moves the curve but
            // leaves the mean and its extremes as they were.
            sum += samples_[size_t(i)];
            ++count;
        }
        // Both edges of the window count as outside as well, so the two curves meet there: with a
        // window of 30 to 60, points 30 and 60 carry the sample in both series.
        outside.append(QPointF(i, i <= windowStart_ || i >= windowEnd_ ? sample : 0));
    }
    inside[0].setY(inside[1].y());
    outside[0].setY(outside[1].y());
    series_[0]->replace(inside);
    series_[1]->replace(outside);

    // A window that holds no point has no mean: nothing to show or to keep.
    if (count == 0) {
        ui_.media->clear();
        return;
    }
    // Integer division drops the fraction: a sum of 1001 over 2 points gives 500.
    const int mean = int(sum / count);
    ui_.media->setText(QString::number(mean));
    // Two separate tests, because the first mean after a start normally sets both extremes. They
    // carry over from trace to trace until CaptureClick resets them.
    if (mean > highestMean_)
        highestMean_ = mean;
    if (mean < lowestMean_)
        lowestMean_ = mean;
    ui_.pmassimo->setText(highestMean_ == 0 ? QStringLiteral("   ") : QString::number(highestMean_));
    ui_.pminimo->setText(lowestMean_ == 9999 ? QStringLiteral("   ") : QString::number(lowestMean_));
}

void TTestOscilloscopio::ShowTraceRecord(const rcTracciaGrafica& record, int cupsPerLine)
{
    const int cup = WholeNumber(record.Tazza).value_or(1);
    // A cup number beyond the array is not counted, though its record is still shown and its
    // samples stored. Unreadable cup text counts as cup 1.
    if (cup >= 1 && cup <= kCups)
        ++passCounts_[size_t(cup)];
    const int cups = cupsPerLine;
    int covered = 0;
    // Counts distinct cups, not passages: cups 1, 2 and 2 again make a coverage of 2. The limit
    // keeps the index inside the array, while the text shows cupsPerLine in full.
    for (int c = 1; c <= std::min(cups, kCups); ++c)
        covered += passCounts_[size_t(c)] > 0 ? 1 : 0;
    ui_.copertura->setText(PadLeft(QString::number(covered), 4) + QStringLiteral(" / ") +
                           PadLeft(QString::number(cups), 4));
    ui_.Tazza->setText(record.Tazza);
    ui_.Minimo->setText(record.Minimo);
    ui_.Massimo->setText(record.Massimo);
    for (size_t k = 1; k <= size_t(kPoints); ++k)
        samples_[k] = WholeNumber(record.Campioni[k]).value_or(0);
}

QString TTestOscilloscopio::CaptureLineText() const
{
    return captureLine_.isEmpty() ? ui_.Linea->text() : captureLine_;
}

void TTestOscilloscopio::ForgetCapture()
{
    // Unlike StopCapture, this sends nothing to the link and leaves the button's caption alone.
    running_ = 0;
    captureLine_.clear();
}

bool TTestOscilloscopio::SavesToFile() const
{
    return ui_.saveflag->isChecked();
}

void TTestOscilloscopio::DrawChosenPhase()
{
    // Uses the phase last chosen, so a new trace appears with the same shift as the one before:
    // base 40 and choice 35 give -5, and point 1 then reads sample 95.
    DrawTrace(newPhase_ - basePhase_);
}
