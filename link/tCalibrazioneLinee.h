#pragma once
// Reader of the automatic line calibration: frames "P", line (1), passes (4), Kappa (4),
// weight (4), CR, read 60 bytes at a time.
#include "link/Global.h"
#include "link/tReaderThread.h"

class tCalibrazioneLinee final : public tReaderThread {
public:
    static constexpr int kReadSize = 60;

    explicit tCalibrazioneLinee(cPort& port);
    ~tCalibrazioneLinee() override;

    // The oldest queued record, handed to the caller; none when the queue is empty.
    std::unique_ptr<rcCalibrazioneLinee> PopRecord();

private:
    friend class tCalibrazioneLineeTestAccess;

    // For tests.
    size_t Queued() const;

    void HandOver(const QByteArray& frame, qsizetype cr) override;

    tRecordQueue<rcCalibrazioneLinee> queue_;
};
