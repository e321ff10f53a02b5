/*
 * Wraps SerialPort for one COM number, bounding each transfer to kBufferSize and reducing the
 * outcome to true or false.
 */
#include "link/cPort.h"

cPort::cPort(quint8 portNumber, int baudRate) : portNumber_(portNumber), baudRate_(baudRate)
{
}

cPort::~cPort()
{
    Close();
}

QString cPort::DeviceName() const
{
    return QStringLiteral("COM%1:").arg(portNumber_);
}

bool cPort::Open()
{
    if (portNumber_ == 0)
        return false;
    return serial_.Open(SerialPort::PathForCom(portNumber_), baudRate_);
}

void cPort::Close()
{
    serial_.Close();
}

bool cPort::Write(const QByteArray& text)
{
    const QByteArray bytes = text.left(kBufferSize);
    if (bytes.isEmpty())
        return true;
    // A short write counts as failure, although some bytes may already have gone out.
    return serial_.Write(bytes.constData(), bytes.size()) == bytes.size();
}

bool cPort::Read(QByteArray& text, int count)
{
    text.clear();
    if (count < 1)
        count = 1;
    if (count > kBufferSize)
        count = kBufferSize;
    // Stored after clamping: a request for 0 records 1, one for 1000 records 600.
    lastReadCount_ = count;
    char buffer[kBufferSize];
    const long n = serial_.Read(buffer, count);
    if (n <= 0)
        return false;
    text = QByteArray(buffer, int(n));
    return true;
}
