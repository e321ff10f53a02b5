/*
 * Splits each "O" frame into a record of text fields and queues it together with its raw text. The
 * last raw text is also kept apart, so it outlives the popping of its record.
 */
#include "link/tTracciaGrafica.h"

tTracciaGrafica::tTracciaGrafica(cPort& port) : tReaderThread(port, 'O', kReadSize, LowPriority)
{
}

tTracciaGrafica::~tTracciaGrafica()
{
    Finish();
}

void tTracciaGrafica::HandOver(const QByteArray& frame, qsizetype cr)
{
    auto entry = std::make_unique<Entry>();
    rcTracciaGrafica& r = entry->record;
    r.Tazza = FrameField(frame, 2, 5);
    r.Minimo = FrameField(frame, 6, 9);
    r.Massimo = FrameField(frame, 10, 13);
    for (int i = 1; i <= kSamples; ++i) {
        // Sample 1 is at positions 14 to 17 and sample 101 at 414 to 417, just before the CR at
        // 418.
        const qsizetype from = 14 + 4 * (i - 1);
        r.Campioni[size_t(i)] = FrameField(frame, from, from + 3);
    }
    // The 0-based cr plus one is the CR's own position, so the raw text includes it.
    entry->raw = FrameField(frame, 1, cr + 1);
    lastFrame_ = entry->raw;
    queue_.Push(std::move(entry));
}

std::unique_ptr<rcTracciaGrafica> tTracciaGrafica::PopRecord(QString* rawFrame)
{
    std::unique_ptr<Entry> entry;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Only the pop needs the lock; the entry then belongs to the caller.
        entry = queue_.Pop();
    }
    if (!entry)
        return nullptr;
    if (rawFrame)
        *rawFrame = entry->raw;
    return std::make_unique<rcTracciaGrafica>(std::move(entry->record));
}

QString tTracciaGrafica::LastFrame() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return lastFrame_;
}

size_t tTracciaGrafica::Queued() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return queue_.Size();
}
