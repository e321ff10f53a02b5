/*
 * Cuts each complete "P" frame into four text fields and queues them as one record; the reader
 * thread pushes and the GUI thread pops, both under lock_.
 */
#include "link/tCalibrazioneLinee.h"

tCalibrazioneLinee::tCalibrazioneLinee(cPort& port) : tReaderThread(port, 'P', kReadSize, LowPriority)
{
}

tCalibrazioneLinee::~tCalibrazioneLinee()
{
    Finish();
}

void tCalibrazioneLinee::HandOver(const QByteArray& frame, qsizetype cr)
{
    Q_UNUSED(cr);
    auto r = std::make_unique<rcCalibrazioneLinee>();
    r->Linea = FrameField(frame, 2, 2);
    // Positions count the letter as 1, so 3 to 6 are frame[2] to frame[5].
    r->NPass = FrameField(frame, 3, 6);
    r->Kappa = FrameField(frame, 7, 10);
    r->Peso = FrameField(frame, 11, 14);
    queue_.Push(std::move(r));
}

std::unique_ptr<rcCalibrazioneLinee> tCalibrazioneLinee::PopRecord()
{
    std::lock_guard<std::mutex> guard(lock_);
    return queue_.Pop();
}

size_t tCalibrazioneLinee::Queued() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return queue_.Size();
}
