/*
 * Runs a worker thread that loads a program image from a file, writes it line by line over a
 * serial port to the unit's boot loader and then starts it. Callers raise request flags that wake
 * the body; run serves them in turn, and a flag is cleared when its work is done, which is what
 * LoadImage and RunImage wait for. Nothing is sent to the unit until a first load has been tried.
 * mutex_ guards the file name, the reply and the load results that both threads use. The working
 * order is LoadImage, StartProgramming, then RunImage once the lines are out.
 */
#include "link/comQz8.h"

#include "platform/Clock.h"

#include <QFile>

namespace {
const char kCR = '\r';

double DeadlineAfter(std::chrono::milliseconds wait)
{
    // The result is in days, like Clock::Now(): 864 ms become 0.864 / 86400 = 0.00001 day.
    return Clock::Now() + double(wait.count()) / 1000.0 / Clock::kSecondsPerDay;
}
}  // namespace

comQz8::comQz8() = default;

comQz8::~comQz8()
{
    RequestEnd();
    // The body works on this object's members, so it must have ended before they are destroyed.
    wait();
}

QString comQz8::HexText(qint32 value, int digits)
{
    // The width is a minimum: 0x8000 with 6 digits gives "008000". The unsigned cast turns -1 into
    // "FFFFFFFF" instead of a signed text.
    return QString::number(quint32(value), 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

void comQz8::Raise(std::atomic<bool>& request)
{
    {
        // Holding the lock keeps the flag from changing between a waiter's check of AnyRequest and
        // its sleep, where the notification would be lost.
        std::lock_guard lock(wakeMutex_);
        request = true;
    }
    wake_.notify_all();
}

void comQz8::RequestEnd()
{
    Raise(end_);
}

bool comQz8::AnyRequest() const
{
    // Before the first load only a load or the end counts. The query raised at the start of run
    // would otherwise end each wait at once and make the loop spin.
    return end_ || loadRequest_ || (loaded_ && (queryRequest_ || runRequest_ || programRequest_));
}

void comQz8::LoadImage(const QString& fileName)
{
    {
        std::lock_guard lock(mutex_);
        fileName_ = fileName;
    }
    Raise(loadRequest_);
    // The thread must have been started, since this wait ends only when the body serves the load
    // or finishes.
    while (loadRequest_ && !bodyEnded_)
        QThread::msleep(1);
}

void comQz8::StartProgramming()
{
    // The addresses are set before the request is raised, so the body cannot begin from old ones;
    // ServeLoad leaves currentAddress_ at 0.
    currentAddress_ = kStartAddress;
    startAddress_ = kStartAddress;
    failure_ = Failure::None;
    Raise(programRequest_);
}

bool comQz8::RunImage()
{
    Raise(runRequest_);
    const double deadline = DeadlineAfter(kRunWait);
    while (runRequest_ && !bodyEnded_ && Clock::Now() <= deadline)
        QThread::msleep(1);
    // True means that the unit answered the run command. After a time-out the request stays raised
    // and the body goes on trying.
    return !runRequest_;
}

void comQz8::GetReply(QString& out) const
{
    std::lock_guard lock(mutex_);
    out = reply_;
}

TMotorola::LoadError comQz8::LoadError() const
{
    std::lock_guard lock(mutex_);
    return loadError_;
}

int comQz8::LoadErrorLine() const
{
    std::lock_guard lock(mutex_);
    return loadErrorLine_;
}

void comQz8::run()
{
    loader_ = std::make_unique<TMotorola>();
    image_ = QByteArray(TMotorola::kImageSize, char(0xFF));
    if (ComNumber >= 1 && ComNumber <= 98) {
        port_ = std::make_unique<cPort>(quint8(ComNumber), kBaudRate);
        queryRequest_ = true;
        if (port_->Open()) {
            hasPort_ = true;
            while (!end_) {
                if (loadRequest_)
                    ServeLoad();
                if (!loaded_) {
                    std::unique_lock lock(wakeMutex_);
                    wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return AnyRequest(); });
                    continue;
                }
                if (queryRequest_)
                    ServeQuery();
                if (runRequest_)
                    ServeRun();
                if (programRequest_)
                    ServeProgramLine();
                if (!AnyRequest()) {
                    std::unique_lock lock(wakeMutex_);
                    wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return AnyRequest(); });
                }
            }
        }
        port_->Close();
        port_.reset();
    }
    hasPort_ = false;
    // Set last, so that callers released by it find the port already closed.
    bodyEnded_ = true;
}

void comQz8::ServeLoad()
{
    QString fileName;
    {
        std::lock_guard lock(mutex_);
        fileName = fileName_;
    }
    qint32 length = 0;
    TMotorola::LoadError error = TMotorola::LoadError::Missing;
    int errorLine = 0;
    if (QFile::exists(fileName)) {
        loader_->BaseAddress = kStartAddress;
        if (loader_->LoadFile(fileName))
            length = loader_->MaxAddress() - kStartAddress + 1;
        error = loader_->Error();
        errorLine = loader_->ErrorLine();
    }
    if (length > 0)
        image_ = loader_->Image();
    currentAddress_ = 0;
    // A failed load keeps the old image_ but sets its length to 0, which makes ServeProgramLine
    // drop the request without sending.
    imageLength_ = length > 0 ? length : 0;
    {
        std::lock_guard lock(mutex_);
        loadError_ = error;
        loadErrorLine_ = errorLine;
    }
    loaded_ = true;
    // Cleared after the results are stored, because LoadImage returns on it and its caller may
    // then ask for LoadError.
    loadRequest_ = false;
}

comQz8::Outcome comQz8::Exchange(const QByteArray& text, const char* awaited, QByteArray& answer)
{
    answer.clear();
    if (!port_->Write(text))
        return Outcome::WriteFailed;
    const double deadline = DeadlineAfter(kReplyWait);
    // One byte per read: the wait ends on the awaited character, not on the silence after it.
    for (int reads = 0; reads < kMaxReads && Clock::Now() <= deadline; ++reads) {
        QByteArray chunk;
        if (!port_->Read(chunk, 1))
            continue;
        answer += chunk;
        for (const char* a = awaited; *a; ++a)
            if (chunk.contains(*a))
                return Outcome::Answered;
    }
    return Outcome::Silent;
}

void comQz8::ServeQuery()
{
    QByteArray answer;
    // Without an answer the request stays raised, so the next pass asks again.
    if (Exchange(QByteArray("Q\r"), "\r", answer) != Outcome::Answered)
        return;
    {
        std::lock_guard lock(mutex_);
        reply_ = QString::fromLatin1(answer.mid(1));
    }
    queryRequest_ = false;
}

void comQz8::ServeRun()
{
    const QByteArray text = "R" + HexText(startAddress_, 6).toLatin1() + kCR;
    QByteArray answer;
    if (Exchange(text, "\r>", answer) != Outcome::Answered)
        return;
    // The unit has left its boot loader: nothing more is written to it.
    queryRequest_ = false;
    // Lines not yet sent are cancelled here, so programming has to finish before a run is
    // requested.
    programRequest_ = false;
    runRequest_ = false;
}

void comQz8::ServeProgramLine()
{
    const qint32 start = startAddress_;
    const qint32 address = currentAddress_;
    if (address >= start + imageLength_ || imageLength_ <= 0) {
        programRequest_ = false;
        return;
    }
    const qint32 offset = address - start;
    QByteArray line = "W" + HexText(address, 6).toLatin1() + "10";
    line += image_.mid(offset, kLineBytes).toHex().toUpper();
    line += kCR;
    // The address moves on whatever the answer, so a refused line is counted in rejected_ and not
    // sent again.
    currentAddress_ = address + kLineBytes;
    QByteArray answer;
    switch (Exchange(line, "?\r", answer)) {
    case Outcome::Answered:
        if (answer.contains('?')) {
            ++rejected_;
            // The rest of the refusal up to its CR belongs to this line, not to the next one.
            QByteArray b;
            // Exchange stopped at the question mark; at most four more bytes are read here to
            // reach the CR.
            for (int i = 0; i < 4 && port_->Read(b, 1) && !b.contains(kCR); ++i) {
            }
        }
        break;
    case Outcome::WriteFailed:
        failure_ = Failure::WriteFailed;
        programRequest_ = false;
        break;
    case Outcome::Silent:
        failure_ = Failure::NoAnswer;
        programRequest_ = false;
        break;
    }
}
