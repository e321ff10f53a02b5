// The frames of the five test-procedure readers, fed in pieces as the port would hand them over.
// The first byte picks the reader; each later byte below 0x20 ends a piece after that many more bytes.
#include "FuzzSupport.h"
#include "link/tCalibrazioneLinee.h"
#include "link/tControlloTazzeVuote.h"
#include "link/tTestEncoder.h"
#include "link/tTestMemorizzato.h"
#include "link/tTracciaGrafica.h"
#include "tTracciaGraficaTestAccess.h"

namespace {

// Each length byte n is used up and the next n bytes go to Feed in one call, so a frame can be
// split at any point or share a piece with others: 03 41 42 43 feeds "ABC". The pending size is
// tested after each piece, so a buffer that outgrows its bound aborts even if a later piece would
// empty it.
template <class Reader>
void FeedPieces(Reader& reader, fuzz::Cursor& in)
{
    while (!in.AtEnd()) {
        const uint8_t n = in.Byte();
        reader.Feed(in.Take(n));
        if (reader.Pending().size() > tReaderThread::kBufferLimit + 600)
            std::abort();
    }
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    fuzz::Cursor in(data, size);
    // The port is never opened here; the readers need one to be built, and their bytes come from
    // Feed alone.
    cPort port(0, 19200);
    switch (in.Byte() % 6) {
    case 0: {
        tTracciaGrafica reader(port);
        FeedPieces(reader, in);
        // The queue length has to be tested before the loop below, which empties it.
        Check(tTracciaGraficaTestAccess::Queued(reader) <= tRecordQueue<int>::kLimit);
        QString raw;
        while (auto record = reader.PopRecord(&raw))
            Check(raw.startsWith(QLatin1Char('O')));
        reader.LastFrame();
        break;
    }
    case 1: {
        tControlloTazzeVuote reader(port);
        FeedPieces(reader, in);
        while (reader.PopRecord()) {
        }
        break;
    }
    case 2: {
        tCalibrazioneLinee reader(port);
        FeedPieces(reader, in);
        while (reader.PopRecord()) {
        }
        break;
    }
    case 3: {
        tTestMemorizzato reader(port);
        FeedPieces(reader, in);
        // The lines are asked for whether or not the input filled them, so GetLine also meets
        // lines that hold nothing.
        for (qint32 line = 0; line <= 7; ++line) {
            rcTestMemorizzato out;
            reader.GetLine(line, out);
        }
        break;
    }
    case 4: {
        tTestEncoder reader(port);
        FeedPieces(reader, in);
        rcTestEncoder out;
        reader.GetValues(out);
        break;
    }
    default: {
        const QByteArray frame = in.Rest();
        rcTestEncoder out;
        tTestEncoder::ParseFrame(frame, out);
        FrameNumber(QString::fromLatin1(frame));
        // The field asked for runs past the end of the frame at every size, even for an empty one.
        FrameField(frame, 1, frame.size() + 3);
        break;
    }
    }
    return 0;
}
