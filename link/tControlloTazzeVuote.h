#pragma once
// Reader of the empty-cup check: frames "N", line (1), cup (4), the value up to the CR, read
// 60 bytes at a time, so that on a silent line it ends within 62 ms of being asked (a tool's stop
// waits for it). It runs at normal priority.
#include "link/Global.h"
#include "link/tReaderThread.h"

class tControlloTazzeVuote final : public tReaderThread {
public:
    static constexpr int kReadSize = 60;

    explicit tControlloTazzeVuote(cPort& port);
    ~tControlloTazzeVuote() override;

    // The oldest queued record, handed to the caller; none when the queue is empty.
    std::unique_ptr<rcCOntrolloTazzeVuote> PopRecord();

private:
    friend class tControlloTazzeVuoteTestAccess;

    // For tests.
    size_t Queued() const;

    void HandOver(const QByteArray& frame, qsizetype cr) override;

    tRecordQueue<rcCOntrolloTazzeVuote> queue_;
};
