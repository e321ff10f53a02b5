#pragma once
// The control-unit simulator: stands where the control unit stands, on the master side of a
// pseudo-terminal. It echoes each character, answers the link's commands with the unit's reply
// layouts, records every command line, and injects faults on request.
//
// Echo rule: every character is echoed at once, except the CR that ends a command (the program
// parses replies from their first byte); ESC is echoed. The trace start is echoed whole, CR included.
#include "tools/unitsim/BootLoaderSim.h"
#include "tools/unitsim/CupCountSim.h"
#include "tools/unitsim/ProcedureStreams.h"
#include "tools/unitsim/TareTableSim.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class UnitSim {
public:
    UnitSim();
    virtual ~UnitSim();
    UnitSim(const UnitSim&) = delete;
    UnitSim& operator=(const UnitSim&) = delete;

    // Creates the pseudo-terminal (if not yet) and starts serving it; false when no terminal could be had.
    bool Start();
    void Stop();
    // The device goes away as an unplugged adapter does: serving stops and both sides of the
    // pseudo-terminal are closed, so the program's descriptor sees a hang-up. Start then makes a new
    // terminal with a new path; the unit's state and log are kept.
    void Unplug();
    // The device the program opens.
    std::string SlavePath() const { return slavePath_; }

    // --- the unit's state ---
    // The machine as the status reply shows it.
    struct Machine {
        int state = 0;    // 0 switched on .. 5 end of lot
        int program = 0;  // program loaded, 0 none
        int speed = 0;    // tenths of a cup per second
        int flag = 0;
        int cup = 0;
        int badCups = 0;
        bool hasFc = false;  // the optional block of five values
        std::array<int, 5> fc{};
    };
    // Also drops a fixed status reply.
    void SetMachine(const Machine& machine);
    void SetState(int state);
    void SetProgram(int program);
    void SetSpeed(int speed);
    void SetCup(int cup);
    void SetFc(const std::array<int, 5>& fc);
    // Adds to the grade totals (a working unit weighs).
    void AddTotals(const std::array<long, 15>& increments);
    // A fixed status reply without its CR, in place of the one built from the machine.
    void SetStatusLine(const std::string& line);
    // The status reply without its CR: state, program (2), speed (3), flag, cup (3), bad cups (4),
    // and the five 3-character fc values when present.
    std::string StatusLine() const;

    // A scripted run: each step holds a state for a time, adding its increments to the totals
    // every 100 ms. Runs on a thread of its own; a new script replaces the old one.
    struct Step {
        int state = 0;
        int millis = 0;
        std::array<long, 15> perTick{};
    };
    void RunScript(const std::vector<Step>& steps, bool loop = false);
    void StopScript();
    // The demo lot of the run command: on, stand-by, a minute of work with growing totals, end of lot.
    static std::vector<Step> DemoLot();
    void SetVersion(const std::string& text);
    void SetType(const std::string& text);  // e.g. "13" for a QZ7 6Linee board
    void SetRotation(int direction);
    int RotationSetting() const;
    void SetTotals(const std::array<long, 15>& totals);
    std::array<long, 15> Totals() const;
    // The last tare-delay fields received ("-3" stripped), the last magnet type, Kappa data, config string.
    std::string TareDelayFields() const;
    std::string KappaData() const;
    std::string ConfigString() const;
    int MagnetType() const;

    // The program received with the F and G lines, as the unit parses them. The F line sets the
    // program number that the status reply reports.
    struct Program {
        int number = 0;
        std::vector<long> bounds;  // 16 bounds, four digits each in a 66-character payload, else three
        std::array<std::array<int, 17>, 16> exits{};  // [grade 1..15][slot 1..16]
    };
    Program ReceivedProgram() const;
    // The counter preloads received with "V8C" lines, [1..12]; -1 where none came.
    std::array<long, 13> Preloads() const;

    // --- faults (each applies to the next `lines` command lines; -1 for all of them) ---
    void SetSilent(bool silent);                     // neither echo nor reply
    void DropEchoAt(int position, int lines = 1);    // 1-based character of the line left unechoed
    void WrongEchoAt(int position, int lines = 1);   // that character echoed as another byte
    void StrayBeforeEcho(const std::string& bytes);  // written before the next echo
    void SplitNextReply(size_t at, int pauseMs);     // the next reply in two writes
    void LateReplyCR(int delayMs);                   // the next reply's CR after delayMs; -1 never
    void SetReplyDelay(int delayMs);                 // every reply after this pause (a slow unit)
    void SendRaw(const std::string& bytes);          // unsolicited bytes to the program now
    // How many characters the faults above have left without their echo (dropped, garbled or
    // silent) so far: a test clock can skip the program's wait for each of them.
    int Withheld() const { return withheld_.load(); }

    // --- what the program sent ---
    std::vector<std::string> Lines() const;  // command lines without their CR; ESC is a line of its own
    std::string Raw() const;                 // every byte received, in order
    void ClearLog();
    // Waits until at least count lines were received; false on time-out.
    bool WaitForLines(size_t count, int timeoutMs) const;

    // A hook for tests and later machine models: a reply (without CR) for a line, or nothing
    // to let the built-in table answer. Called on the simulator thread.
    using LineHandler = std::function<std::optional<std::string>(const std::string& line)>;
    void SetLineHandler(LineHandler handler);

    // The unit's boot loader: once entered it takes the line in place of the command table until
    // its run command.
    BootLoaderSim& BootLoader() { return bootLoader_; }

    // The test procedures' record streams and the cell replies, with their settings and faults.
    ProcedureStreams& Procedures() { return procedures_; }
    CupCountSim& CupCount() { return cupCount_; }
    // The cup tare table and its short-reply fault.
    TareTableSim& TareTable() { return tareTable_; }

protected:
    // The built-in command table; returns the reply without its CR, or nothing for no reply.
    virtual std::optional<std::string> Answer(const std::string& line);
    mutable std::mutex mutex_;

private:
    struct LineFault {
        int position = 0;
        int lines = 0;
    };
    void Run();
    std::string StatusLineLocked() const;
    void OnByte(unsigned char byte);
    void OnLine(const std::string& line);
    void WriteAll(const std::string& bytes);
    void WriteReply(const std::string& reply);
    static bool Applies(const LineFault& f, int position);
    static void Consume(LineFault& f);

    int master_ = -1;
    int slave_ = -1;
    int wake_[2] = {-1, -1};
    std::string slavePath_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<int> withheld_{0};

    // guarded by mutex_
    Machine machine_;
    std::optional<std::string> fixedStatus_;
    std::string version_ = "QZ98 SIM 1.0";
    std::string type_ = "13";
    int rotation_ = 1;
    std::array<long, 15> totals_{};
    std::string tareDelay_;
    std::string kappa_;
    std::string config_;
    int magnetType_ = 0;
    Program program_;
    std::array<long, 13> preloads_{};
    bool silent_ = false;
    LineFault dropEcho_;
    LineFault wrongEcho_;
    std::string stray_;
    size_t splitAt_ = 0;
    int splitPauseMs_ = 0;
    bool splitNext_ = false;
    int lateCrMs_ = 0;
    bool lateCrNext_ = false;
    int replyDelayMs_ = 0;
    std::vector<std::string> lines_;
    std::string raw_;
    LineHandler handler_;
    mutable std::condition_variable linesChanged_;

    std::string current_;  // the line being received (simulator thread only)

    std::thread script_;
    std::atomic<bool> scriptStop_{false};

    std::mutex writeMutex_;  // one write at a time: echoes, replies and procedure frames
    ProcedureStreams procedures_{[this](const std::string& bytes) { WriteAll(bytes); }};
    CupCountSim cupCount_{[this](const std::string& bytes) { WriteAll(bytes); }};
    TareTableSim tareTable_;

    BootLoaderSim bootLoader_{[this](const std::string& bytes) { WriteAll(bytes); }};
};
