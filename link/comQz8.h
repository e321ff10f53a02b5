#pragma once
// The boot-loader dialogue of a firmware upload: a thread with a serial port of its own (always
// 19200 baud) that loads the image file, programs it from 0x200200 on in lines of 32 bytes
// ("W" + address + "10" + 16 words + CR), and starts the new firmware ("R200200" CR). The GUI thread
// raises requests; the thread serves them pass after pass in the order load, query, run, program
// (one line per pass). Nothing is written to the port before the load request has been served, so a
// refused file sends nothing but the kernel-version query.
//
// Every wait for a reply is bounded in time as well as in reads. A program line that cannot be
// written or gets no answer within the bound ends the programming (the upload has failed: no run
// command follows); a line answered with "?" is counted and the programming goes on. Once the run
// command has been answered the unit runs its new firmware and the thread writes nothing more.
//
// Owner (the upload form):
//   thread->ComNumber = n; thread->start(); thread->LoadImage(file); thread->StartProgramming();
//   ... poll ProgramRequest(), GetCurrentAddress(), GetReply() ...; thread->RunImage();
//   thread->RequestEnd(); thread->wait();   // then HasPort() is false
#include "link/TMotorola.h"
#include "link/cPort.h"

#include <QByteArray>
#include <QString>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class comQz8 : public QThread {
public:
    static constexpr qint32 kStartAddress = 0x200200;
    static constexpr int kBaudRate = 19200;
    static constexpr int kLineBytes = 32;
    static constexpr int kMaxReads = 100000;
    // The longest wait for one reply, and for the run command to be answered.
    static constexpr std::chrono::milliseconds kReplyWait{2000};
    static constexpr std::chrono::milliseconds kRunWait{6000};

    enum class Failure { None, WriteFailed, NoAnswer };

    comQz8();
    ~comQz8() override;
    comQz8(const comQz8&) = delete;
    comQz8& operator=(const comQz8&) = delete;

    // Loads the image; returns once the thread has served the load (or its body has ended).
    void LoadImage(const QString& fileName);
    void StartProgramming();
    // Requests the run command and waits until it was answered: true; false when the body ended or
    // the unit gave no answer within kRunWait (the thread keeps asking until it is ended).
    bool RunImage();
    void GetReply(QString& out) const;
    qint32 GetCurrentAddress() const { return currentAddress_.load(); }
    static QString HexText(qint32 value, int digits);

    qint32 StartAddress() const { return startAddress_.load(); }
    qint32 ImageLength() const { return imageLength_.load(); }
    bool ProgramRequest() const { return programRequest_.load(); }
    bool HasPort() const { return hasPort_.load(); }
    bool BodyEnded() const { return bodyEnded_.load(); }
    Failure ProgrammingFailure() const { return failure_.load(); }
    // Lines the boot loader answered with "?".
    int RejectedLines() const { return rejected_.load(); }
    TMotorola::LoadError LoadError() const;
    int LoadErrorLine() const;
    // Asks the body to end after the exchange in progress.
    void RequestEnd();

    qint32 ComNumber = 0;  // set before the thread starts; 1..98

protected:
    void run() override;

private:
    void Raise(std::atomic<bool>& request);
    bool AnyRequest() const;
    void ServeLoad();
    void ServeQuery();
    void ServeRun();
    void ServeProgramLine();
    // Writes text and collects the answer until it holds one of the awaited characters.
    enum class Outcome { WriteFailed, Silent, Answered };
    Outcome Exchange(const QByteArray& text, const char* awaited, QByteArray& answer);

    std::unique_ptr<cPort> port_;  // thread body only
    std::unique_ptr<TMotorola> loader_;
    QByteArray image_;  // the window from the start address on, in address order

    mutable std::mutex mutex_;  // reply_, fileName_, loadError_, loadErrorLine_
    QString reply_;
    QString fileName_;
    TMotorola::LoadError loadError_ = TMotorola::LoadError::None;
    int loadErrorLine_ = 0;

    std::mutex wakeMutex_;
    std::condition_variable wake_;

    std::atomic<bool> loadRequest_{false};
    std::atomic<bool> queryRequest_{false};
    std::atomic<bool> programRequest_{false};
    std::atomic<bool> runRequest_{false};
    std::atomic<bool> loaded_{false};
    std::atomic<bool> end_{false};
    std::atomic<bool> hasPort_{false};
    std::atomic<bool> bodyEnded_{false};
    std::atomic<qint32> currentAddress_{0};
    std::atomic<qint32> startAddress_{kStartAddress};
    std::atomic<qint32> imageLength_{0};
    std::atomic<Failure> failure_{Failure::None};
    std::atomic<int> rejected_{0};
};
