#include "link/tReaderThread.h"

#include "platform/Ansi.h"

#include <algorithm>
#include <cstdint>

namespace {
const char kCR = '\r';
}

tReaderThread::tReaderThread(cPort& port, char letter, int readSize, Priority priority)
    : port_(port), letter_(letter), readSize_(readSize), priority_(priority)
{
}

tReaderThread::~tReaderThread()
{
    Finish();
}

void tReaderThread::Finish()
{
    RequestEnd();
    if (started_)
        wait();
}

void tReaderThread::Begin()
{
    if (started_)
        return;
    started_ = true;
    start(priority_);
}

void tReaderThread::RequestEnd()
{
    endRequested_ = true;
}

void tReaderThread::run()
{
    QByteArray chunk;
    while (!endRequested_) {
        // Paced by the port's read time-out: 2 ms + 1 ms per byte asked for on a silent line.
        port_.Read(chunk, readSize_);
        if (!chunk.isEmpty())
            Feed(chunk);
    }
}

void tReaderThread::Feed(const QByteArray& bytes)
{
    buffer_ += bytes;
    for (;;) {
        const qsizetype letter = buffer_.indexOf(letter_);
        const qsizetype cr = buffer_.indexOf(kCR);
        if (cr < 0)
            break;
        if (letter >= 0 && cr > letter) {
            const QByteArray frame = buffer_.sliced(letter);
            {
                std::lock_guard<std::mutex> guard(lock_);
                HandOver(frame, cr - letter);
            }
        }
        // The frame, or a line that holds no frame letter, goes with its CR; the rest stays.
        buffer_.remove(0, cr + 1);
    }
    if (buffer_.size() > kBufferLimit) {
        // No CR in sight: keep only a frame that may still be completed.
        const qsizetype letter = buffer_.lastIndexOf(letter_);
        if (letter >= 0 && buffer_.size() - letter <= kBufferLimit)
            buffer_.remove(0, letter);
        else
            buffer_.clear();
    }
}

QString FrameField(const QByteArray& frame, qsizetype from, qsizetype to)
{
    if (from > frame.size() || to < from)
        return QString();
    return Ansi::Decode(frame.mid(from - 1, to - from + 1));
}

qint32 FrameNumber(const QString& field)
{
    qsizetype i = 0;
    while (i < field.size() && field.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < field.size() && (field.at(i) == QLatin1Char('-') || field.at(i) == QLatin1Char('+'))) {
        negative = field.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < field.size() && field.at(i) >= QLatin1Char('0') && field.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (field.at(i).unicode() - '0');
        if (value > qint64(1) << 31)
            value = qint64(1) << 31;  // a field is four characters; a longer one only saturates
    }
    if (negative)
        value = -value;
    return qint32(std::clamp<qint64>(value, INT32_MIN, INT32_MAX));
}

QString Right4(qint32 value)
{
    return QStringLiteral("%1").arg(value, 4);
}
