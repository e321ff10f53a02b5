#pragma once
// The unit's test procedures, as the simulator runs them: once started by its command, a
// procedure sends one frame per event at a steady rate until ESC; the cell test answers "Q" and "R".
//
// | start              | answer                  | frames                                          |
// |--------------------|-------------------------|-------------------------------------------------|
// | "O" line level(3+)| its whole line echoed   | "O" cup(4) min(4) max(4) 101 samples(4), CR     |
// | "N" + limit        | none                    | "N" line(1) cup(4) sign and value(3), CR        |
// | "P" + weight(4)    | none                    | "P" line(1) passes(4) Kappa(4) weight(4), CR    |
// | "S"                | "S"                     | "S" line(1) cup(4) tare(4) net(4), CR           |
// | "T"                | frame 0                 | "T" turn(3) value(4) errors 1 to 5 (4 each), CR |
//
// The frames of a procedure are numbered from 1; Frame gives the content of each, so a test knows
// what the program must show. Faults apply to the next frames sent: several frames in one write,
// a line that holds no frame letter before a frame, a frame split over two writes; and a cell
// reply of the wrong length.
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class ProcedureStreams {
public:
    using Writer = std::function<void(const std::string& bytes)>;

    explicit ProcedureStreams(Writer write);
    ~ProcedureStreams();
    ProcedureStreams(const ProcedureStreams&) = delete;
    ProcedureStreams& operator=(const ProcedureStreams&) = delete;

    // --- settings ---
    // Frames per second of a running procedure (10 by default); 0 sends frames only on EmitFrames.
    // Takes effect at the next start.
    void SetRate(double framesPerSecond);
    // The cups the trace, empty-cup and stored-test frames go round (16 by default).
    void SetCups(int cups);
    void SetCells(const std::array<int, 6>& values);
    void SetCellTares(const std::array<int, 6>& tares);

    // --- faults ---
    // The next emission carries count frames in one write.
    void BurstNextFrames(int count);
    // A line (text + CR) without the procedure's letter goes in the same write before the next frame.
    void LineBeforeNextFrame(const std::string& text = "12 34 56");
    // The next frame goes in two writes: its first `at` bytes, a pause, the rest.
    void SplitNextFrame(size_t at, int pauseMs);
    // The next cell reply carries `length` characters before its CR instead of 24.
    void WrongLengthCellReply(int length);

    // --- driving ---
    // Sends the next count frames of the running procedure now, each in its own write (faults
    // apply); nothing when no procedure runs.
    void EmitFrames(int count);
    // The letter of the running procedure, 0 when none runs.
    char Running() const;
    std::string Argument() const;
    // Frames of the running (or last) procedure sent so far.
    int FramesSent() const;
    // The content of frame `index` of a procedure (without its CR).
    std::string Frame(char letter, const std::string& argument, int index) const;

    // --- the simulator's hooks ---
    // The answer (without its CR) to a start line, to "Q" and to "R"; nothing for other lines.
    std::optional<std::string> Reply(const std::string& line);
    // Starts the procedure of a start line once its answer has gone out.
    void AfterLine(const std::string& line);
    // Ends a running procedure: no frame follows once this returns (ESC, or the simulator stopping).
    void Stop();

private:
    static std::string BuildFrame(char letter, const std::string& argument, int index, int cups);
    void Run(double rate);
    // One emission: pending faults, then one frame or a burst.
    void EmitOne();
    std::string CellReply(const std::array<int, 6>& values);

    const Writer write_;
    mutable std::mutex mutex_;  // settings, faults, the running procedure
    std::mutex emit_;           // one emission at a time
    std::condition_variable wake_;
    std::thread thread_;
    bool stop_ = false;

    double rate_ = 10;
    int cups_ = 16;
    std::array<int, 6> cells_{512, 498, 505, 520, 0, 1003};
    std::array<int, 6> tares_{40, 41, 39, 42, 0, 44};
    int burst_ = 0;
    std::string lineBefore_;
    bool splitNext_ = false;
    size_t splitAt_ = 0;
    int splitPauseMs_ = 0;
    int wrongCellLength_ = -1;

    char running_ = 0;
    std::string argument_;
    int sent_ = 0;
};
