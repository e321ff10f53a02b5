#pragma once
// Reader of the encoder test: frames "T", turn count (3), value (4), errors 1 to 5 (4 each), CR,
// read 60 bytes at a time. It keeps the values of the last frame.
#include "link/Global.h"
#include "link/tReaderThread.h"

#include <array>

class tTestEncoder final : public tReaderThread {
public:
    static constexpr int kReadSize = 60;

    explicit tTestEncoder(cPort& port);
    ~tTestEncoder() override;

    // The seven values right-aligned in four places, in the order of rcTestEncoder (0 before the
    // first frame).
    void GetValues(rcTestEncoder& out) const;
    // Fills a record from an encoder frame (the letter at frame[0]), as the reader does.
    static void ParseFrame(const QByteArray& frame, rcTestEncoder& out);
    // What GetValues gives before any frame.
    static void EmptyValues(rcTestEncoder& out);

private:
    void HandOver(const QByteArray& frame, qsizetype cr) override;
    static std::array<qint32, 7> Values(const QByteArray& frame);

    std::array<qint32, 7> values_{};
};
