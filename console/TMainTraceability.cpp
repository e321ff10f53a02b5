// The traceability records, the barcode reader's watch, and the small commands of the Aiuto menu.
#include "console/TMain.h"

#include "console/LogLine.h"
#include "console/TAboutBox.h"
#include "console/TFrame1.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "platform/Ping.h"
#include "platform/ProgramDir.h"
#include "platform/Shell.h"
#include "storage/Folders.h"
#include "storage/SharedState.h"
#include "storage/TraceabilityFiles.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QTreeWidget>
#include <QUrl>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 kMsPerDay = 86400000;
constexpr int kRecordRows = 15;
constexpr int kResetRows = 12;
constexpr int kExitTotals = 16;

// The maker's accessories page; the deployment setting ORVANE_ACCESSORIES_URL gives another one.
const char kAccessoriesPage[] = "https://www.orvane.example/accessori";

qint64 DayMs(double days)
{
    return std::llround(days * double(kMsPerDay));
}

// A day count of the clock as a local date and time, to the millisecond.
QDateTime DateTimeOf(double days)
{
    const qint64 ms = DayMs(days);
    const qint64 day = ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
    return QDateTime(QDate(1899, 12, 30).addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms - day * kMsPerDay)));
}

// An interval as a time of day: a day or more wraps.
QString IntervalText(double days)
{
    qint64 ms = DayMs(days) % kMsPerDay;
    if (ms < 0)
        ms += kMsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(ms)).toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

void TMain::Tracciabilita1Click()
{
    const double now = Clock::Now();
    const QDateTime nowTime = DateTimeOf(now);
    const QString dateText = nowTime.toString(QStringLiteral("yyyyMMdd"));
    // Fixed patterns: the times read with ':' whatever the locale's separator.
    const QString endText = nowTime.toString(QStringLiteral("hh:mm:ss"));
    const QString startText = DateTimeOf(periodic_.LastTraceTime).toString(QStringLiteral("hh:mm:ss"));
    const QString durationText = IntervalText(now - periodic_.LastTraceTime);
    periodic_.LastTraceTime = now;

    const int exitCount = State().Machine.ExitCount;
    LogLine(QStringLiteral("tracciabilita: procedura tracc. nr uscite") + QString::number(exitCount));
    TTraceRecord& trace = State().Trace;
    for (int i = 1; i <= kResetRows; ++i) {
        trace.TraceExitNumbers[size_t(i)] = QStringLiteral("0");
        trace.TraceExitWeights[size_t(i)] = QStringLiteral("0");
        trace.TraceExitPieces[size_t(i)] = QStringLiteral("0");
    }
    for (int e = 1; e <= qMin(exitCount, kRecordRows); ++e) {
        const size_t r = size_t(e);
        const qint64 weight = figures_.ExitWeights[r] - figures_.TraceBaseWeights[r];
        trace.TraceExitNumbers[r] = QString::number(e);
        trace.TraceExitWeights[r] = QString::number(weight);
        trace.TraceExitPieces[r] = QString::number(figures_.ExitPieces[r] - figures_.TraceBasePieces[r]);
        trace.TraceStartTime = startText;
        trace.TraceEndTime = endText;
        trace.TraceDuration = durationText;
        trace.TraceBarcode = periodic_.LastBarcodeText;
        trace.TraceProgramName = figures_.ShownProgramName;
        trace.TraceExitNames[r] = figures_.ExitNames[r];
        LogLine(QStringLiteral("tracciabilita: totale %1 peso %2: %3 ! %4")
                    .arg(QString::number(e), QString::number(figures_.ExitWeights[r]), QString::number(weight),
                         trace.TraceExitNames[r]));
    }

    // After a restart on the same day the numbering goes on after the records already written,
    // so that no earlier record is written over. The folders are looked at once a day: from then on
    // the run's own numbers are the highest.
    if (dateText != periodic_.TraceNumbersCheckedDay) {
        const qint64 written = HighestTraceRecordNumber(State().TraceabilityDir, State().SecondTraceabilityDir,
                                                        dateText);
        if (written >= periodic_.TraceRecordCounter && written < std::numeric_limits<int>::max())
            periodic_.TraceRecordCounter = int(written + 1);
        periodic_.TraceNumbersCheckedDay = dateText;
    }
    const QString numberText = QString::number(periodic_.TraceRecordCounter).rightJustified(6, QLatin1Char('0'));
    ++periodic_.TraceRecordCounter;

    QString error;
    if (!WriteTraceabilityFiles(trace, State().TraceabilityDir, State().SecondTraceabilityDir, dateText + numberText,
                                &error))
        Messages().Error(error);

    for (int e = 1; e <= qMin(exitCount, kExitTotals); ++e)
        figures_.TraceBaseWeights[size_t(e)] = figures_.ExitWeights[size_t(e)];
    for (int e = 1; e <= kExitTotals; ++e)
        figures_.TraceBasePieces[size_t(e)] = figures_.ExitPieces[size_t(e)];
}

void TMain::BarcodeReaderWatch()
{
    if (!Frame11->BarcodeViewsShown())
        return;
    if (periodic_.PingCountdown > 1) {
        --periodic_.PingCountdown;
        return;
    }
    const bool wasOne = periodic_.PingCountdown == 1;
    periodic_.PingCountdown = kBarcodePingTicks;
    if (wasOne) {
        const QString colour = periodic_.BarcodeReaderOk ? QStringLiteral("color: black")
                                                         : QStringLiteral("color: red");
        Frame11->SetBarcodeCaptionStyle(colour);
        Blocco_tracc->setVisible(!periodic_.BarcodeReaderOk);
    }
    periodic_.BarcodeReaderOk = true;
    // The echo's events come from the event loop: the request at once, the reply when it has come
    // or the time-out has passed; the next display shows them.
    Ping2->Send();
}

void TMain::Ping2EchoRequest()
{
    periodic_.BarcodeReaderOk = false;
}

void TMain::Ping2EchoReply(int status)
{
    periodic_.BarcodeReaderOk = true;
    if (status != Ping::Success)
        periodic_.BarcodeReaderOk = false;
    if (status == Ping::NoSocket && !pingSocketLogged_) {
        pingSocketLogged_ = true;
        LogLine(QStringLiteral("ping lettore barcode: nessun socket ICMP (%1)").arg(Ping2->OpenError()));
    }
}

void TMain::Informazioni1Click()
{
    TAboutBox& box = *Forms.AboutBox;
    box.ShowProgramInfo(settings_.AboutNotice);
    ShowModal(box);
}

void TMain::Aiuto1Click()
{
    QString help = qApp->property("helpFile").toString();
    if (help.isEmpty())
        help = QStringLiteral("./help/Qz8.hlp");
    Shell().OpenUrl(QUrl::fromLocalFile(QDir::cleanPath(QDir::current().absoluteFilePath(help))));
}

void TMain::ControlloAggiornamenti1Click()
{
    const QString directory = State().DataDir.isEmpty() ? ProgramDir() : State().DataDir;
    LogLine(QStringLiteral("update parameter=\"%1\"").arg(ExePath()));
    LogLine(QStringLiteral("update directory=\"%1\"").arg(directory));
    // Handed over as one argument, never through a shell: blanks in the path keep it whole.
    Shell().StartDetached(FileInFolder(directory, QStringLiteral("update.exe")), {ExePath()}, directory);
    FineClick();
}

void TMain::AccessoriOnLine1Click()
{
    const QString page = qEnvironmentVariableIsSet("ORVANE_ACCESSORIES_URL")
                             ? qEnvironmentVariable("ORVANE_ACCESSORIES_URL")
                             : QString::fromLatin1(kAccessoriesPage);
    Shell().OpenUrl(QUrl(page));
}
