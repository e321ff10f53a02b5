#include "link/tPolling.h"

#include "platform/ProgramDir.h"

#include <QMetaObject>

// The initialisers depend on the order in which the members are declared: Usable needs log_, and
// both folder objects need the source_ and archive_ it returns.
tPolling::tPolling(const QString& sourceFolder, const QString& archiveFolder, std::chrono::milliseconds interval,
                   LogHook log)
    : log_(std::move(log)),
      source_(Usable(sourceFolder, "di scambio")),
      archive_(Usable(archiveFolder, "archivio")),
      interval_(interval),
      folderP_(source_, archive_, 'p'),
      folderC_(source_, archive_, 'c')
{
}

QString tPolling::Usable(const QString& folder, const char* what) const
{
    if (!IsWindowsFolder(folder))
        return folder;
    // The hook is called directly here because Usable runs only during construction, which is
    // already in the owner's thread.
    if (log_)
        log_(QStringLiteral("Barcode: cartella %1 \"%2\" in forma Windows, considerata non impostata\r\n")
                 .arg(QLatin1String(what), folder));
    return QString();
}

void tPolling::Log(const QString& line)
{
    if (!log_)
        return;
    if (QThread::currentThread() == thread()) {
        log_(line);
        return;
    }
    // Queued to the owner's thread; dropped if the poller is released first.
    QMetaObject::invokeMethod(
        this, [hook = log_, line] { hook(line); }, Qt::QueuedConnection);
}

tPolling::~tPolling()
{
    RequestEnd();
    wait();
}

void tPolling::RequestEnd()
{
    {
        // Set under the lock so that the body cannot test the flag, miss the notification and then
        // sleep on.
        std::lock_guard<std::mutex> guard(lock_);
        endRequested_ = true;
    }
    wake_.notify_all();
}

bool tPolling::EndRequested() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return endRequested_;
}

void tPolling::run()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> guard(lock_);
    // Codes left from before the start are dropped.
    queueP_ = Queue();
    queueC_ = Queue();
    // The first scan comes one full interval after the start, not at once.
    Clock::time_point lastScan = Clock::now();
    while (!endRequested_) {
        if (source_.isEmpty()) {
            // Scanning off: nothing to do but wait for the end.
            wake_.wait(guard, [this] { return endRequested_; });
            break;
        }
        // A late scan is not made up for: at 2 s, a scan begun at 2 and done at 5 is followed by
        // one at 5, then one at 7.
        const Clock::time_point next = lastScan + interval_;
        if (Clock::now() < next) {
            wake_.wait_until(guard, next, [this] { return endRequested_; });
            continue;
        }
        // Cadence from scan start to scan start; a steady clock, so midnight changes nothing.
        lastScan = Clock::now();
        // ScanOne locks the same non-recursive mutex, so holding it here would deadlock; the GUI
        // thread also stays free during file work.
        guard.unlock();
        Scan();
        guard.lock();
    }
}

void tPolling::Scan()
{
    ScanOne(folderP_, queueP_);
    ScanOne(folderC_, queueC_);
}

void tPolling::ScanOne(cBarcodeFolder& folder, Queue& queue)
{
    // A full queue leaves its files in the folder, uncopied, until a code has been taken. Only this
    // thread appends, so the count cannot grow between this check and the append below.
    if (Count(queue) >= kQueueSize)
        return;
    QString code;
    const cBarcodeFolder::Outcome outcome = folder.TakeOne(code);
    for (const QString& line : folder.TakeNotices())
        Log(line);
    if (outcome != cBarcodeFolder::Outcome::Taken)
        return;
    // The GUI thread may have taken a code since the check, so the slot comes from the count as it
    // is now.
    std::lock_guard<std::mutex> guard(lock_);
    queue.codes[queue.count] = code;
    ++queue.count;
}

qint32 tPolling::Count(const Queue& queue) const
{
    std::lock_guard<std::mutex> guard(lock_);
    return queue.count;
}

void tPolling::GetCode(const Queue& queue, qint32 i, QString& code) const
{
    if (i < 1 || i > kQueueSize)
        return;
    std::lock_guard<std::mutex> guard(lock_);
    code = i <= queue.count ? queue.codes[i - 1] : QString();
}

void tPolling::TakeNext(Queue& queue, QString& code)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (queue.count <= 0)
        return;
    code = queue.codes[0];
    // Shifting keeps the oldest code in slot 0: A, B, C becomes B, C with count 2, and slot 2 is
    // cleared.
    for (qint32 k = 1; k < queue.count; ++k)
        queue.codes[k - 1] = queue.codes[k];
    --queue.count;
    queue.codes[queue.count].clear();
}

qint32 tPolling::CountP() const
{
    return Count(queueP_);
}

qint32 tPolling::CountC() const
{
    return Count(queueC_);
}

void tPolling::GetCodeP(qint32 i, QString& code) const
{
    GetCode(queueP_, i, code);
}

void tPolling::GetCodeC(qint32 i, QString& code) const
{
    GetCode(queueC_, i, code);
}

void tPolling::TakeNextCodeP(QString& code)
{
    TakeNext(queueP_, code);
}

void tPolling::TakeNextCodeC(QString& code)
{
    TakeNext(queueC_, code);
}
