/*
 * Keeps the seven numbers of the latest "T" frame, overwritten by the reader thread and formatted
 * on request for the GUI thread. Live values, parsed frames and the empty record all pass through
 * Fill, so they look alike.
 */
#include "link/tTestEncoder.h"

tTestEncoder::tTestEncoder(cPort& port) : tReaderThread(port, 'T', kReadSize, LowPriority)
{
}

tTestEncoder::~tTestEncoder()
{
    Finish();
}

std::array<qint32, 7> tTestEncoder::Values(const QByteArray& frame)
{
    std::array<qint32, 7> v{};
    v[0] = FrameNumber(FrameField(frame, 2, 4));
    v[1] = FrameNumber(FrameField(frame, 5, 8));
    // Error e starts at position 9 + 4e: e = 0 reads 9 to 12 into v[2], e = 4 reads 25 to 28 into
    // v[6].
    for (int e = 0; e < 5; ++e)
        v[size_t(2 + e)] = FrameNumber(FrameField(frame, 9 + 4 * e, 12 + 4 * e));
    return v;
}

void tTestEncoder::HandOver(const QByteArray& frame, qsizetype cr)
{
    Q_UNUSED(cr);
    values_ = Values(frame);
}

namespace {
void Fill(const std::array<qint32, 7>& v, rcTestEncoder& out)
{
    out.NGiro = Right4(v[0]);
    out.Valore = Right4(v[1]);
    out.Errore1 = Right4(v[2]);
    out.Errore2 = Right4(v[3]);
    out.Errore3 = Right4(v[4]);
    out.Errore4 = Right4(v[5]);
    out.Errore5 = Right4(v[6]);
}
}  // namespace

void tTestEncoder::GetValues(rcTestEncoder& out) const
{
    std::array<qint32, 7> v;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Copying under the lock gives seven values of one frame; formatting then happens without
        // holding up the reader.
        v = values_;
    }
    Fill(v, out);
}

void tTestEncoder::EmptyValues(rcTestEncoder& out)
{
    Fill({}, out);
}

void tTestEncoder::ParseFrame(const QByteArray& frame, rcTestEncoder& out)
{
    Fill(Values(frame), out);
}
