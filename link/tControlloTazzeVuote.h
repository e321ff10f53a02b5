#pragma once
// Reader of the empty-cup check: frames "N", line (1), cup (4), the value up to the CR, read
// 600 bytes at a time. It runs at normal priority.
#include "link/Global.h"
#include "link/tReaderThread.h"

class tControlloTazzeVuote final : public tReaderThread {
public:
    static constexpr int kReadSize = 600;

    explicit tControlloTazzeVuote(cPort& port);
    ~tControlloTazzeVuote() override;

    // The oldest queued record, handed to the caller; none when the queue is empty.
    std::unique_ptr<rcCOntrolloTazzeVuote> PopRecord();
    size_t Queued() const;

private:
    void HandOver(const QByteArray& frame, qsizetype cr) override;

    tRecordQueue<rcCOntrolloTazzeVuote> queue_;
};
