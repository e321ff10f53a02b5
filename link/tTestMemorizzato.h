#pragma once
// Reader of the stored net-weight test: frames "S", line (1), cup (4), tare (4), net (4), CR, read
// 60 bytes at a time. It keeps the last values of each line; a line character other than '1' to
// '6' counts as line 1.
#include "link/Global.h"
#include "link/tReaderThread.h"

#include <array>

class tTestMemorizzato final : public tReaderThread {
public:
    static constexpr int kReadSize = 60;

    explicit tTestMemorizzato(cPort& port);
    ~tTestMemorizzato() override;

    // Line i (1 to 6; any other i reads line 1): the digit i and the line's cup, tare and net
    // weight right-aligned in four places (0 before its first frame).
    void GetLine(qint32 line, rcTestMemorizzato& out) const;
    // What GetLine gives before any frame.
    static void EmptyLine(qint32 line, rcTestMemorizzato& out);

private:
    void HandOver(const QByteArray& frame, qsizetype cr) override;

    std::array<qint32, 7> cup_{};
    std::array<qint32, 7> tare_{};
    std::array<qint32, 7> net_{};
};
