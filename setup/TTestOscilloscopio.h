#pragma once
// Oscilloscope "Funzione Oscilloscopio": live trace of one line's cell, its reading window, and
// the encoder zero phase tried against the last trace.
#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QCheckBox;
class QChartView;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QValueAxis;
class cQZ98;
struct TMachineConfig;
struct rcTracciaGrafica;

class TTestOscilloscopio : public QDialog {
    Q_OBJECT
public:
    explicit TTestOscilloscopio(QWidget* parent = nullptr);

    // Before each showing: the window edits of lines 1 to 6, the stored zero phase as the base
    // and as the up-down's position, the window of line 1, the chart emptied, "Cattura".
    void Fill(const TMachineConfig& config);

    // Every showing: value axis 0 to 1023, the point labels.
    void FormShow();
    // "Cattura" starts a trace of the line shown with the threshold shown; "Ferma" stops it.
    void CaptureClick();
    // The line in test: its digit, and every pass count back to 0.
    void UpDown1Click();
    // The trigger threshold: three digits from 100 to 999, "1000" at the top.
    void UpDown2Click();
    // The zero phase tried: the last trace drawn again shifted by the position less BasePhase.
    void UpDown3Click();
    // "Aggiorna": closes with OK (the caller stores NewPhase()).
    void UpdateClick();
    // "Zoom": value axis from Minimo to Massimo plus a fifth of the span.
    void Button1Click();
    // "Globale": value axis from 0 to 1024.
    void Button2Click();
    // Closing the window: a running capture is stopped.
    void FormClose();
    // "Azzera passaggi.": deletes the capture file of the line shown.
    void Button3Click();
    // "Analisi Onde": starts the wave-analysis program testalgo of the program folder.
    void Button4Click();

    // Draws Samples shifted by shift (NewPhase - BasePhase) as the in-window and out-of-window
    // series; the mean over the window (unshifted) into media, with its highest and lowest.
    void DrawTrace(int shift);
    // One trace record as the main loop takes it: its cup's passage counted (cups 1 to 500), the
    // coverage of cups 1 to cupsPerLine (at most 500), Tazza, Minimo, Massimo, and Samples.
    void ShowTraceRecord(const rcTracciaGrafica& record, int cupsPerLine);
    // The line whose capture file a trace goes to: the line the running capture was started on,
    // or the line shown when no capture was started from this form.
    QString CaptureLineText() const;

    // The chart's two series over the point positions 0 to 100 (position 0 repeats position 1):
    // 0 the samples inside the reading window (green), 1 those outside it (red).
    QLineSeries* Series(int n) const { return series_[size_t(n)]; }
    QValueAxis* ValueAxis() const { return valueAxis_; }

    // The main window's link holder, read at each use.
    void SetUnitLink(std::unique_ptr<cQZ98>* unitLink) { unitLink_ = unitLink; }
    // 1 while a capture runs (from this form or from the remote control), else 0; the main loop
    // takes trace records only above 0.
    int Running() const { return running_; }
    void SetRunning(int running) { running_ = running; }
    // A capture left running when the form closed is no longer the form's: not running, and no
    // line of its own.
    void ForgetCapture();
    // "Salva su File" ticked: the traces go to the capture file.
    bool SavesToFile() const;
    // The last trace drawn again with the zero phase chosen.
    void DrawChosenPhase();
    // The stored zero phase when the form was filled: the samples were taken with it.
    int BasePhase() const { return basePhase_; }
    // The zero phase chosen with UpDown3.
    int NewPhase() const { return newPhase_; }
    // The window drawn and averaged, sample positions 1 to 100.
    int WindowStart() const { return windowStart_; }
    int WindowEnd() const { return windowEnd_; }
    // Highest and lowest mean since the capture started: 0 and 9999 mean none yet.
    int HighestMean() const { return highestMean_; }
    int LowestMean() const { return lowestMean_; }
    // The samples of the last trace, positions 1 to 100 (index 0 unused).
    const std::array<int, 101>& Samples() const { return samples_; }
    // Passages counted per cup, cups 1 to 500 (index 0 unused).
    const std::array<int, 501>& PassCounts() const { return passCounts_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    friend struct OscilloscopeProbe;

    cQZ98* Link() const;
    void ClearChart();
    void SetValueAxis(double low, double high);
    void StopCapture();

    struct Controls {
        QChartView* Chartfx1 = nullptr;
        QPushButton* Capture = nullptr;
        QLabel* Linea = nullptr;
        QSpinBox* UpDown1 = nullptr;
        QLabel* Limite = nullptr;
        QSpinBox* UpDown2 = nullptr;
        std::array<QLineEdit*, 7> Inizio{};  // inizio1, Inizio2..Inizio6 (index 0 unused)
        std::array<QLineEdit*, 7> Fine{};    // Fine1..Fine6
        QLineEdit* Fase = nullptr;
        QSpinBox* UpDown3 = nullptr;
        QPushButton* Update = nullptr;
        QLabel* Tazza = nullptr;
        QLabel* Minimo = nullptr;
        QLabel* Massimo = nullptr;
        QLabel* media = nullptr;
        QLabel* pmassimo = nullptr;
        QLabel* pminimo = nullptr;
        QCheckBox* saveflag = nullptr;
        QLineEdit* copertura = nullptr;
        QPushButton* Button1 = nullptr;
        QPushButton* Button2 = nullptr;
        QPushButton* Button3 = nullptr;
        QPushButton* Button4 = nullptr;
    };
    Controls ui_;

    std::array<QLineSeries*, 2> series_{};
    QValueAxis* valueAxis_ = nullptr;

    std::unique_ptr<cQZ98>* unitLink_ = nullptr;
    int running_ = 0;
    int basePhase_ = 0;
    int windowStart_ = 1;
    int windowEnd_ = 1;
    int highestMean_ = 0;
    int lowestMean_ = 9999;
    std::array<int, 101> samples_{};
    int newPhase_ = 0;
    std::array<int, 501> passCounts_{};
    // The line digit the running capture was started on; empty while none was started here.
    QString captureLine_;
};
