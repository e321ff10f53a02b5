#pragma once
// Reader of the oscilloscope trace: frames "O", cup (4), minimum (4), maximum (4), 101 samples of
// four characters, CR (418 characters in all), read 60 bytes at a time, so that on a silent line it
// ends within 62 ms of being asked (the oscilloscope's stop waits for it).
#include "link/Global.h"
#include "link/tReaderThread.h"

class tTracciaGrafica final : public tReaderThread {
public:
    static constexpr int kReadSize = 60;
    static constexpr int kSamples = 101;

    explicit tTracciaGrafica(cPort& port);
    ~tTracciaGrafica() override;

    // The oldest queued record, handed to the caller; none when the queue is empty. rawFrame, when
    // given, receives that record's frame as it came (letter through CR).
    std::unique_ptr<rcTracciaGrafica> PopRecord(QString* rawFrame = nullptr);
    // The raw text of the last frame parsed.
    QString LastFrame() const;

private:
    friend class tTracciaGraficaTestAccess;

    // For tests.
    size_t Queued() const;

    struct Entry {
        rcTracciaGrafica record;
        QString raw;
    };
    void HandOver(const QByteArray& frame, qsizetype cr) override;

    tRecordQueue<Entry> queue_;
    QString lastFrame_;
};
