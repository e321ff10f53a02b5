#pragma once
// A serial device opened raw at 8N1 with the read time-outs the link expects:
// a read returns once it has its count of bytes, or 5 ms after the last byte once one came,
// and in any case after 2 ms + 1 ms per byte asked for.
// A device that hangs up or fails (an adapter unplugged) is lost: from then on every write fails at
// once and every read waits out its time-out without spinning, until the owner closes the port.
#include <QString>
#include <atomic>

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device exclusively: a device held by another process (or another SerialPort) fails.
    // DTR and RTS are raised; a device that has no modem lines (a pseudo-terminal) still opens.
    bool Open(const QString& path, int baudRate);
    // Lowers DTR and RTS and releases the device and its lock.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The device hung up or failed since it was opened; a hang-up waiting on the device counts too.
    bool Lost();

    // Writes all bytes; the count written, or -1 on an error.
    long Write(const char* data, long count);
    // One read with the time-outs above; the count read (0 when none came), or -1 on an error.
    long Read(char* buffer, int count);
    // Sleeps in poll() until a byte can be read or the seconds have passed; true when one can.
    // A lost device waits out the seconds and gives false.
    bool WaitReadable(double seconds);

    // The device path of port "COM n": $ORVANE_COM<n> when set, else /dev/ttyS<n-1>;
    // empty for a number below 1, which names no port.
    static QString PathForCom(int number);

private:
    // Waits out what is left of a read's time-out.
    static void SleepUntilSeconds(double until);

    int fd_ = -1;
    std::atomic<bool> lost_{false};
};
