/*
 * Keeps the latest cup, tare and net weight for each line, written by the reader thread and
 * formatted for the GUI thread under lock_.
 */
#include "link/tTestMemorizzato.h"

namespace {
size_t LineIndex(qint32 line)
{
    // Lines index the seven-element arrays directly, so slot 0 stays unused.
    return (line >= 1 && line <= 6) ? size_t(line) : 1;
}
}  // namespace

tTestMemorizzato::tTestMemorizzato(cPort& port) : tReaderThread(port, 'S', kReadSize, LowPriority)
{
}

tTestMemorizzato::~tTestMemorizzato()
{
    Finish();
}

void tTestMemorizzato::HandOver(const QByteArray& frame, qsizetype cr)
{
    Q_UNUSED(cr);
    const char c = frame.size() > 1 ? frame.at(1) : '1';
    const size_t line = (c >= '1' && c <= '6') ? size_t(c - '0') : 1;
    cup_[line] = FrameNumber(FrameField(frame, 3, 6));
    tare_[line] = FrameNumber(FrameField(frame, 7, 10));
    net_[line] = FrameNumber(FrameField(frame, 11, 14));
}

void tTestMemorizzato::GetLine(qint32 line, rcTestMemorizzato& out) const
{
    const size_t i = LineIndex(line);
    std::lock_guard<std::mutex> guard(lock_);
    out.Linea = QString::number(line);
    out.NTazza = Right4(cup_[i]);
    out.Tara = Right4(tare_[i]);
    out.Netto = Right4(net_[i]);
}

void tTestMemorizzato::EmptyLine(qint32 line, rcTestMemorizzato& out)
{
    out.Linea = QString::number(line);
    out.NTazza = Right4(0);
    out.Tara = Right4(0);
    out.Netto = Right4(0);
}
