#pragma once
// What the five test-procedure readers share: a thread that reads the link's port and cuts the
// unit's frames out of what it reads. A frame starts with the procedure's letter and ends with the
// first CR after it; each complete frame is handed over under the reader's lock. A complete line
// that holds no frame letter is dropped. The readers wait in the kernel (the port's read time-out)
// and never spin.
//
// The port is borrowed from the link: never opened, closed or freed here. While the body runs, no
// other thread uses the port (the link sends nothing but the procedure's stop, and only after the
// reader has been ended).
//
// Owner (cQZ98):
//   reader = std::make_unique<tTracciaGrafica>(*Port);
//   reader->Begin();              // runs until asked to end
//   ... reader->PopRecord() ...   // GUI thread, under the reader's lock
//   reader.reset();               // asks the body to end, waits for it, frees what is still queued
#include "link/cPort.h"

#include <QByteArray>
#include <QThread>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

class tReaderThread : public QThread {
public:
    // Unread text kept without a CR beyond this is dropped, so a unit that never ends its lines
    // cannot grow the buffer without limit (a trace frame, the longest, is 418 characters).
    static constexpr int kBufferLimit = 4096;

    ~tReaderThread() override;
    tReaderThread(const tReaderThread&) = delete;
    tReaderThread& operator=(const tReaderThread&) = delete;

    // Starts the body, at the priority the procedure runs at.
    void Begin();
    // The body ends after its current read.
    void RequestEnd();
    // Begin was called (a reader made but never started counts as not running).
    bool Started() const { return started_; }
    // QThread::terminate would kill the body in the middle of a hand-over.
    void terminate() = delete;

    // Appends bytes read from the port and hands over every complete frame they finish. The body
    // calls it after each read; call it directly only while the body is not running (tests).
    void Feed(const QByteArray& bytes);
    // The text that waits for the rest of its frame (while the body is not running).
    QByteArray Pending() const { return buffer_; }

protected:
    tReaderThread(cPort& port, char letter, int readSize, Priority priority);
    // Every derived destructor calls this first, so the body never runs into a half-destroyed object.
    void Finish();
    // One complete frame: frame[0] is the letter, frame[cr] the CR that ends it; the bytes after
    // the CR are those that followed it in the buffer (a field that reaches past the CR takes them).
    // Called with lock_ held.
    virtual void HandOver(const QByteArray& frame, qsizetype cr) = 0;

    mutable std::mutex lock_;  // guards what the reader shares with the GUI thread

private:
    void run() override;

    cPort& port_;
    const char letter_;
    const int readSize_;
    const Priority priority_;
    QByteArray buffer_;  // the receive buffer: the body's (or Feed's) only
    std::atomic<bool> endRequested_{false};
    std::atomic<bool> started_{false};
};

// A FIFO queue of records owned by a reader, with a bound: when it is full the oldest record goes,
// so a unit that sends faster than the display takes cannot make the display lag without end.
template <class Record>
class tRecordQueue {
public:
    static constexpr size_t kLimit = 50;

    void Push(std::unique_ptr<Record> record)
    {
        if (records_.size() >= kLimit)
            records_.pop_front();
        records_.push_back(std::move(record));
    }
    // The oldest record, handed to the caller; none when the queue is empty.
    std::unique_ptr<Record> Pop()
    {
        if (records_.empty())
            return nullptr;
        std::unique_ptr<Record> r = std::move(records_.front());
        records_.pop_front();
        return r;
    }
    size_t Size() const { return records_.size(); }

private:
    std::deque<std::unique_ptr<Record>> records_;
};

// The field of a frame at 1-based positions from..to counted from the letter; positions past the
// end of the text give a shorter or empty field.
QString FrameField(const QByteArray& frame, qsizetype from, qsizetype to);
// Integer conversion of the stored-weight and encoder fields: leading blanks skipped, an optional
// sign, then the digits up to the first character that is not one; no digits give 0.
qint32 FrameNumber(const QString& field);
// A number right-aligned in four places with leading blanks; a wider number is not cut.
QString Right4(qint32 value);
