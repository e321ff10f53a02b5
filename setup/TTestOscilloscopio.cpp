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

constexpr int kPoints = 100;
constexpr int kCups = 500;

QSpinBox* UpDown(QWidget* parent, const QString& name, int low, int high, int position)
{
    auto* upDown = NamedControl<UpDownArrows>(parent, name);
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
    int labels = 0;
    auto label = [&](const QString& text) {
        return CaptionedControl<QLabel>(this, QStringLiteral("Label%1").arg(++labels), text);
    };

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
    pointAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    pointAxis->setRange(0, kPoints);
    chart->addAxis(valueAxis_, Qt::AlignLeft);
    chart->addAxis(pointAxis, Qt::AlignBottom);
    for (QLineSeries* s : series_) {
        s->attachAxis(valueAxis_);
        s->attachAxis(pointAxis);
    }
    Chartfx1 = new QChartView(chart, this);
    Chartfx1->setObjectName(QStringLiteral("Chartfx1"));
    Chartfx1->setMinimumSize(640, 320);
    grid->addWidget(Chartfx1, 0, 0, 1, 6);

    Capture = CaptionedControl<QPushButton>(this, QStringLiteral("Capture"), QStringLiteral("Cattura"));
    grid->addWidget(Capture, 1, 0);
    grid->addWidget(label(QStringLiteral("Linea in esame")), 1, 1);
    Linea = CaptionedControl<QLabel>(this, QStringLiteral("Linea"), QStringLiteral("1"));
    UpDown1 = UpDown(this, QStringLiteral("UpDown1"), 1, 6, 1);
    grid->addWidget(Linea, 1, 2);
    grid->addWidget(UpDown1, 1, 3);
    grid->addWidget(label(QStringLiteral("Soglia lnnesco")), 2, 1);
    Limite = CaptionedControl<QLabel>(this, QStringLiteral("Limite"), QStringLiteral("300"));
    UpDown2 = UpDown(this, QStringLiteral("UpDown2"), 100, 1000, 300);
    grid->addWidget(Limite, 2, 2);
    grid->addWidget(UpDown2, 2, 3);

    auto* windows = new QGridLayout;
    windows->addWidget(label(QStringLiteral("Inizio")), 0, 1);
    windows->addWidget(label(QStringLiteral("Fine")), 0, 2);
    for (int i = 1; i <= 6; ++i) {
        // The first start edit is spelt in lower case.
        const QString start = (i == 1 ? QStringLiteral("inizio%1") : QStringLiteral("Inizio%1")).arg(i);
        Inizio[size_t(i)] = NamedControl<QLineEdit>(this, start);
        Fine[size_t(i)] = NamedControl<QLineEdit>(this, QStringLiteral("Fine%1").arg(i));
        windows->addWidget(label(QStringLiteral("L %1").arg(i)), i, 0);
        windows->addWidget(Inizio[size_t(i)], i, 1);
        windows->addWidget(Fine[size_t(i)], i, 2);
    }
    grid->addLayout(windows, 3, 0, 7, 2);

    auto* phase = NamedControl<QGroupBox>(this, QStringLiteral("GroupBox1"));
    phase->setTitle(QStringLiteral("Regolazione Fase"));
    auto* phaseGrid = new QGridLayout(phase);
    Fase = NamedControl<QLineEdit>(phase, QStringLiteral("Fase"));
    Fase->setText(QStringLiteral("  0"));
    UpDown3 = UpDown(phase, QStringLiteral("UpDown3"), 0, 99, 0);
    Update = CaptionedControl<QPushButton>(phase, QStringLiteral("Update"), QStringLiteral("&Aggiorna"));
    phaseGrid->addWidget(label(QStringLiteral("Fase Zero")), 0, 0);
    phaseGrid->addWidget(Fase, 0, 1);
    phaseGrid->addWidget(UpDown3, 0, 2);
    phaseGrid->addWidget(Update, 1, 0, 1, 3);
    grid->addWidget(phase, 3, 2, 3, 2);

    int row = 1;
    for (auto [field, name, caption] : {std::tuple{&Tazza, "Tazza", "Tazza"},
                                        {&Minimo, "Minimo", "minimo"},
                                        {&Massimo, "Massimo", "massimo"},
                                        {&media, "media", "media"},
                                        {&pmassimo, "pmassimo", "P.massimo"},
                                        {&pminimo, "pminimo", "P.minimo"}}) {
        grid->addWidget(label(QString::fromLatin1(caption)), row, 4);
        *field = NamedControl<QLabel>(this, QString::fromLatin1(name));
        (*field)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        (*field)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(*field, row++, 5);
    }
    media->setText(QStringLiteral("0000"));

    saveflag = CaptionedControl<QCheckBox>(this, QStringLiteral("saveflag"), QStringLiteral("Salva su File"));
    copertura = NamedControl<QLineEdit>(this, QStringLiteral("copertura"));
    grid->addWidget(saveflag, 7, 4);
    grid->addWidget(copertura, 7, 5);

    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Zoom"));
    Button2 = CaptionedControl<QPushButton>(this, QStringLiteral("Button2"), QStringLiteral("Globale"));
    Button3 = CaptionedControl<QPushButton>(this, QStringLiteral("Button3"), QStringLiteral("Azzera passaggi."));
    Button4 = CaptionedControl<QPushButton>(this, QStringLiteral("Button4"), QStringLiteral("Analisi Onde"));
    grid->addWidget(Button1, 8, 4);
    grid->addWidget(Button2, 8, 5);
    grid->addWidget(Button3, 9, 4);
    grid->addWidget(Button4, 9, 5);

    // The number of every fifth point, two characters at least.
    for (int p = 5; p <= kPoints; p += 5)
        pointAxis->append(PadLeft(QString::number(p), 2), p);
    ClearChart();
    SetValueAxis(0, 1023);

    connect(Capture, &QPushButton::clicked, this, &TTestOscilloscopio::CaptureClick);
    connect(UpDown1, &QSpinBox::valueChanged, this, &TTestOscilloscopio::UpDown1Click);
    connect(UpDown2, &QSpinBox::valueChanged, this, &TTestOscilloscopio::UpDown2Click);
    connect(UpDown3, &QSpinBox::valueChanged, this, &TTestOscilloscopio::UpDown3Click);
    connect(Update, &QPushButton::clicked, this, &TTestOscilloscopio::UpdateClick);
    connect(Button1, &QPushButton::clicked, this, &TTestOscilloscopio::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TTestOscilloscopio::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TTestOscilloscopio::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TTestOscilloscopio::Button4Click);
}

cQZ98* TTestOscilloscopio::Link() const
{
    return UnitLinkRef ? UnitLinkRef->get() : nullptr;
}

void TTestOscilloscopio::ClearChart()
{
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
        Inizio[i]->setText(PadLeft(QString::number(config.ReadWindowStart[i]), 3));
        Fine[i]->setText(PadLeft(QString::number(config.ReadWindowEnd[i]), 3));
    }
    {
        // Set from code: the phase is not tried, nothing is drawn.
        const QSignalBlocker quiet(UpDown3);
        UpDown3->setValue(config.EncoderZeroPhase);
    }
    BasePhase = config.EncoderZeroPhase;
    Fase->setText(PadLeft(QString::number(UpDown3->value()), 3));
    WindowStart = config.ReadWindowStart[1];
    WindowEnd = config.ReadWindowEnd[1];
    CaptureLine.clear();
    ClearChart();
    Capture->setText(QStringLiteral("Cattura"));
    NewPhase = UpDown3->value();
}

void TTestOscilloscopio::FormShow()
{
    SetValueAxis(0, 1023);
}

void TTestOscilloscopio::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TTestOscilloscopio::CaptureClick()
{
    if (Running == 1) {
        StopCapture();
        return;
    }
    ClearChart();
    const int line = WholeNumber(Linea->text()).value_or(1);
    if (line >= 1 && line <= 6) {
        WindowStart = WholeNumber(Inizio[size_t(line)]->text()).value_or(1);
        WindowEnd = WholeNumber(Fine[size_t(line)]->text()).value_or(1);
    }
    cQZ98* link = Link();
    // A start that failed has shown the link's own box; the form stays idle.
    if (!link || !link->StartTrace(Linea->text() + Limite->text()))
        return;
    HighestMean = 0;
    LowestMean = 9999;
    pmassimo->setText(QStringLiteral("   "));
    pminimo->setText(QStringLiteral("   "));
    CaptureLine = Linea->text();
    Running = 1;
    Capture->setText(QStringLiteral("Ferma"));
}

void TTestOscilloscopio::StopCapture()
{
    Running = 0;
    CaptureLine.clear();
    Capture->setText(QStringLiteral("Cattura"));
    cQZ98* link = Link();
    if (!link || !link->StopTrace())
        Messages().Information(QStringLiteral("Fine funzione oscilloscopio... non eseguita!"));
}

void TTestOscilloscopio::UpDown1Click()
{
    Linea->setText(QString::number(UpDown1->value()));
    PassCounts.fill(0);
}

void TTestOscilloscopio::UpDown2Click()
{
    Limite->setText(SpacesToZeros(PadLeft(QString::number(UpDown2->value()), 3)));
}

void TTestOscilloscopio::UpDown3Click()
{
    const int position = UpDown3->value();
    Fase->setText(PadLeft(QString::number(position), 3));
    DrawTrace(position - BasePhase);
    NewPhase = position;
}

void TTestOscilloscopio::UpdateClick()
{
    accept();
}

void TTestOscilloscopio::Button1Click()
{
    const double low = WholeNumber(Minimo->text()).value_or(0);
    const double high = WholeNumber(Massimo->text()).value_or(1024);
    SetValueAxis(low, high + (high - low) * 20 / 100);
}

void TTestOscilloscopio::Button2Click()
{
    SetValueAxis(0, 1024);
}

void TTestOscilloscopio::FormClose()
{
    if (Running == 1)
        StopCapture();
}

void TTestOscilloscopio::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TTestOscilloscopio::Button3Click()
{
    QString error;
    if (!RemoveFile(OscFileName(QString::number(UpDown1->value())), &error))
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
        const int sample = Samples[size_t(j)];
        const bool inWindow = WindowStart <= i && i <= WindowEnd;
        inside.append(QPointF(i, inWindow ? sample : 0));
        if (inWindow) {
            sum += Samples[size_t(i)];
            ++count;
        }
        outside.append(QPointF(i, i <= WindowStart || i >= WindowEnd ? sample : 0));
    }
    inside[0].setY(inside[1].y());
    outside[0].setY(outside[1].y());
    series_[0]->replace(inside);
    series_[1]->replace(outside);

    // A window that holds no point has no mean: nothing to show or to keep.
    if (count == 0) {
        media->clear();
        return;
    }
    const int mean = int(sum / count);
    media->setText(QString::number(mean));
    if (mean > HighestMean)
        HighestMean = mean;
    if (mean < LowestMean)
        LowestMean = mean;
    pmassimo->setText(HighestMean == 0 ? QStringLiteral("   ") : QString::number(HighestMean));
    pminimo->setText(LowestMean == 9999 ? QStringLiteral("   ") : QString::number(LowestMean));
}

void TTestOscilloscopio::ShowTraceRecord(const rcTracciaGrafica& record, int cupsPerLine)
{
    const int cup = WholeNumber(record.Tazza).value_or(1);
    if (cup >= 1 && cup <= kCups)
        ++PassCounts[size_t(cup)];
    const int cups = cupsPerLine;
    int covered = 0;
    for (int c = 1; c <= std::min(cups, kCups); ++c)
        covered += PassCounts[size_t(c)] > 0 ? 1 : 0;
    copertura->setText(PadLeft(QString::number(covered), 4) + QStringLiteral(" / ") +
                       PadLeft(QString::number(cups), 4));
    Tazza->setText(record.Tazza);
    Minimo->setText(record.Minimo);
    Massimo->setText(record.Massimo);
    for (size_t k = 1; k <= size_t(kPoints); ++k)
        Samples[k] = WholeNumber(record.Campioni[k]).value_or(0);
}

QString TTestOscilloscopio::CaptureLineText() const
{
    return CaptureLine.isEmpty() ? Linea->text() : CaptureLine;
}
