#pragma once
// The program's access to one serial port, opened as "COM" + number + ":" at 8N1.
// Writes send at most 600 bytes, reads ask for at most 600.
#include "platform/SerialPort.h"

#include <QByteArray>
#include <QString>
#include <atomic>

class cPort {
public:
    static constexpr int kBufferSize = 600;

    cPort(quint8 portNumber, int baudRate);
    ~cPort();
    cPort(const cPort&) = delete;
    cPort& operator=(const cPort&) = delete;

    // Port 0 names no port ("non abilitata") and never opens.
    bool Open();
    void Close();
    // True when every byte handed over (the first 600 of a longer text) was written.
    bool Write(const QByteArray& text);
    // One read of at most count bytes (1 to 600); true when at least one byte came.
    bool Read(QByteArray& text, int count);
    // Sleeps until a byte has come or the seconds have passed; true when one is there to read.
    bool WaitReadable(double seconds) { return serial_.WaitReadable(seconds); }
    // The count the last read asked for, after its bounds (how long it may wait on a silent line).
    int LastReadCount() const { return lastReadCount_; }

    QString DeviceName() const;  // "COM3:"
    bool IsOpen() const { return serial_.IsOpen(); }
    // Open, and the device has not hung up or failed since.
    bool IsUsable() { return serial_.IsOpen() && !serial_.Lost(); }
    quint8 PortNumber() const { return portNumber_; }
    int BaudRate() const { return baudRate_; }

private:
    SerialPort serial_;
    quint8 portNumber_;
    int baudRate_;
    std::atomic<int> lastReadCount_{0};
};
