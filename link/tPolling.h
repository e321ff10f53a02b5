#pragma once
// The barcode-folder poller: a background thread that every 2 seconds takes at most
// one "*.p" and one "*.c" file dropped by the barcode data system into the exchange folder, keeps
// a copy in the archive folder, and queues the file's code for the GUI thread, one queue of at
// most 10 codes per extension. It uses no serial port and shows no message. What is worth a line of
// the event log (a folder setting in Windows form, a file too large to be a code file) goes to the
// owner's log hook, always called in the owner's thread, once per cause.
//
// A folder setting in Windows form (a drive letter, as "F:\") names no folder here: it counts as
// not set, so an exchange folder in that form switches scanning off.
//
// Owner (TMain):
//   BarcodeThread = std::make_unique<tPolling>(parProg.BarcodeDir, parProg.SecondTraceDir,
//                                              tPolling::kScanInterval, [](const QString& t) { AddLog(t); });
//   BarcodeThread->start();
//   ... each tick: CountP / GetCodeP (1..count), CountC / GetCodeC; end of lot: TakeNextCodeP/C ...
//   BarcodeThread->RequestEnd(); BarcodeThread->wait(); BarcodeThread.reset();   // shut-down
// The queues stay readable after the body has ended. The destructor asks the body to end and
// waits for it too, so the object is never released while its thread runs; it never releases
// itself. What a file must be to be taken is cBarcodeFolder's.
#include "link/cBarcodeFolder.h"

#include <QString>
#include <QThread>
#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class tPolling : public QThread {
public:
    static constexpr qint32 kQueueSize = 10;
    static constexpr std::chrono::milliseconds kScanInterval{2000};

    using LogHook = std::function<void(const QString& line)>;

    // An empty source folder switches scanning off. interval: the cadence, 2 s (tests pass less).
    // log: receives the event-log lines (each ends with CR LF), in the thread that made the poller.
    tPolling(const QString& sourceFolder, const QString& archiveFolder,
             std::chrono::milliseconds interval = kScanInterval, LogHook log = {});
    ~tPolling() override;
    tPolling(const tPolling&) = delete;
    tPolling& operator=(const tPolling&) = delete;

    // Asks the body to end; it ends after the scan in progress, at once when it is waiting.
    // The owner then waits for it with wait(). (QThread::requestInterruption is not looked at.)
    // The request stays: a poller once asked to end is not started again.
    void RequestEnd();
    bool EndRequested() const;
    // QThread::terminate would kill the thread in the middle of a file operation.
    void terminate() = delete;

    // The GUI thread's six operations; each takes the lock. Position 1 is the oldest code.
    qint32 CountP() const;
    qint32 CountC() const;
    // For i from 1 to 10: the code at i, empty beyond the count; any other i leaves code unchanged.
    void GetCodeP(qint32 i, QString& code) const;
    void GetCodeC(qint32 i, QString& code) const;
    // Hands out and removes the oldest code; an empty queue leaves code unchanged.
    void TakeNextCodeP(QString& code);
    void TakeNextCodeC(QString& code);

    // One scan: the ".p" scan, then the ".c" scan. The body calls it every interval; call it
    // directly only while the thread is not running (tests, or an owner that scans by itself).
    void Scan();

    // The folders in use: a setting in Windows form gives the empty text.
    const QString& SourceFolder() const { return source_; }
    const QString& ArchiveFolder() const { return archive_; }

protected:
    // The thread body (Execute).
    void run() override;

private:
    struct Queue {
        std::array<QString, kQueueSize> codes;
        qint32 count = 0;
    };

    void ScanOne(cBarcodeFolder& folder, Queue& queue);
    // A folder setting in use; a Windows form is logged and gives the empty text.
    QString Usable(const QString& folder, const char* what) const;
    // Hands a line to the log hook in the owner's thread.
    void Log(const QString& line);
    qint32 Count(const Queue& queue) const;
    void GetCode(const Queue& queue, qint32 i, QString& code) const;
    void TakeNext(Queue& queue, QString& code);

    const LogHook log_;
    const QString source_;
    const QString archive_;
    const std::chrono::milliseconds interval_;
    cBarcodeFolder folderP_;
    cBarcodeFolder folderC_;

    mutable std::mutex lock_;  // guards the queues and endRequested_
    std::condition_variable wake_;
    Queue queueP_;
    Queue queueC_;
    bool endRequested_ = false;
};
