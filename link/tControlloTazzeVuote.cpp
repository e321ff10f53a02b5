/*
 * Turns each complete "N" frame into a record of text fields, which the reader thread queues and
 * the GUI thread pops, both under lock_.
 */
#include "link/tControlloTazzeVuote.h"

tControlloTazzeVuote::tControlloTazzeVuote(cPort& port) : tReaderThread(port, 'N', kReadSize, NormalPriority)
{
}

tControlloTazzeVuote::~tControlloTazzeVuote()
{
    Finish();
}

void tControlloTazzeVuote::HandOver(const QByteArray& frame, qsizetype cr)
{
    auto r = std::make_unique<rcCOntrolloTazzeVuote>();
    r->Linea = FrameField(frame, 2, 2);
    r->NTazza = FrameField(frame, 3, 6);
    // cr is a 0-based index, so as a 1-based position it names the character before the CR: with
    // cr 9, positions 7 to 9.
    r->Valore = FrameField(frame, 7, cr);  // up to the character before the CR; may be empty
    queue_.Push(std::move(r));
}

std::unique_ptr<rcCOntrolloTazzeVuote> tControlloTazzeVuote::PopRecord()
{
    std::lock_guard<std::mutex> guard(lock_);
    return queue_.Pop();
}

size_t tControlloTazzeVuote::Queued() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return queue_.Size();
}
