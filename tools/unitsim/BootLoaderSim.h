#pragma once
// The boot loader of the simulated unit. While it is active it takes every byte the program sends
// in place of the command table: it echoes each character but the CR, answers "Q" with its version
// line, stores the bytes of each "W" line at their addresses and acknowledges the line with CR,
// leaves the loader on "R" + address, and answers any other line (the status poll "A") with its
// prompt "$>" without a CR.
//
// Paced at a byte rate, it takes the program's bytes and sends its own at that rate each way, as a
// real line does. Faults: silence after a number of "W" lines; a chosen acknowledgement in place of
// the CR from a given "W" line on.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class BootLoaderSim {
public:
    using Writer = std::function<void(const std::string& bytes)>;
    explicit BootLoaderSim(Writer writer);

    void Enter();
    bool Active() const { return active_.load(); }
    void SetVersion(const std::string& text);
    // Bytes per second each way; 0 sends and takes at once.
    void SetBytesPerSecond(int rate);
    // After this many "W" lines the loader neither echoes nor answers anything; -1 never.
    void StopAnsweringAfter(int lines);
    // "Q" gets its echo but no version line.
    void IgnoreQuery(bool ignore);
    // The "W" lines from the fromLine-th on (1-based) are answered with ack + CR (e.g. "?").
    void SetBadAck(const std::string& ack, int fromLine = 1);

    // Called on the simulator thread for each byte while active.
    void OnByte(unsigned char byte);

    // What the loader received: the bytes programmed, by address, and its lines without their CR.
    std::map<std::uint32_t, std::uint8_t> Memory() const;
    std::vector<std::string> Lines() const;
    int ProgramLines() const;
    std::optional<std::uint32_t> RunAddress() const;
    // Bytes sent after the end of each line (the answers), for the wire-time reckoning.
    long AnswerBytes() const;
    long ReceivedBytes() const;
    void ClearLog();
    bool WaitForRun(int timeoutMs) const;
    bool WaitForProgramLines(int count, int timeoutMs) const;

private:
    using Clock = std::chrono::steady_clock;
    void OnLine(const std::string& line);
    void Send(const std::string& bytes, bool answer);
    bool StoreLine(const std::string& line);

    Writer writer_;
    std::atomic<bool> active_{false};
    std::string current_;           // simulator thread only
    Clock::time_point due_{};       // when the last byte has passed the line (simulator thread only)
    Clock::time_point returned_{};  // when the last byte was done with

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::string version_ = "QZ8 BOOT 2.1";
    int rate_ = 0;
    int silentAfter_ = -1;
    bool ignoreQuery_ = false;
    std::string badAck_;
    int badAckFrom_ = 0;
    bool silent_ = false;
    int programLines_ = 0;
    std::map<std::uint32_t, std::uint8_t> memory_;
    std::vector<std::string> lines_;
    std::optional<std::uint32_t> runAddress_;
    long answerBytes_ = 0;
    long receivedBytes_ = 0;
};
