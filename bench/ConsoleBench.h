#pragma once
// What the console benchmarks share: the resident set, a folder and the simulated unit in the
// environment, a console left running a program, and a console that closes the modal boxes.
#include "RecordingMessages.h"
#include "TMainTestAccess.h"
#include "console/AppForms.h"
#include "console/TMain.h"
#include "storage/ProgramsFile.h"
#include "storage/RunStateFile.h"
#include "storage/SharedState.h"
#include "tests/support/SortingProgram.h"
#include "tools/unitsim/UnitSim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

namespace bench {

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Kilobytes of the process's resident set ("VmRSS") or of its peak ("VmHWM").
inline long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

// ORVANE_DIR the folder; the unit started and ORVANE_COM1 its port.
inline bool StartUnitFor(const QTemporaryDir& dir, UnitSim& sim)
{
    qputenv("ORVANE_DIR", QFile::encodeName(dir.path()));
    if (!sim.Start())
        return false;
    qputenv("ORVANE_COM1", QByteArray::fromStdString(sim.SlavePath()));
    return true;
}

// How many of the lines the unit has seen are this one.
inline size_t CountLines(const UnitSim& sim, const std::string& line)
{
    size_t n = 0;
    for (const auto& l : sim.Lines())
        n += l == line;
    return n;
}

// A program folder with "MELE" as program n in programmi.qz7, the run state of a lot of it and the
// given configuration; the unit working program n. Messages are recorded.
struct RunningConsole {
    explicit RunningConsole(int n) : program(n) {}

    const int program;
    QTemporaryDir dir;
    UnitSim sim;
    RecordingMessages messages;
    std::unique_ptr<TMain> main;
    std::unique_ptr<AppForms> forms;

    bool Prepare(const QByteArray& ini)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/home")));
        if (!StartUnitFor(dir, sim))
            return false;
        if (!WriteFile(dir.filePath(QStringLiteral("qz8l.ini")), ini))
            return false;
        TProgramRecord p;
        FillSortingProgram(p, QStringLiteral("MELE"));
        QString error;
        if (!SaveProgramToFile(dir.path(), program, p, &error))
            return false;
        TRunState run;
        run.RunProgramNumber = program;
        if (!SaveRunState(dir.path(), run, TLotRecord{}, &error))
            return false;
        UnitSim::Machine m;
        m.state = 4;
        m.program = program;
        sim.SetMachine(m);
        main = std::make_unique<TMain>();
        forms = std::make_unique<AppForms>(*main);
        return true;
    }
    // Shown, its main loop's timer stopped: the ticks are driven by hand.
    void Start()
    {
        TMainTestAccess::FormShow(*main);
        main->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    }
    size_t Count(const std::string& line) const { return CountLines(sim, line); }
    // Ticks of the main loop until the next status poll, each timed into *longest.
    void NextPoll(qint64* longest)
    {
        const size_t before = Count("A");
        for (int i = 0; i < 12 && Count("A") == before; ++i) {
            QElapsedTimer t;
            t.start();
            TMainTestAccess::Timer1Timer(*main);
            *longest = std::max(*longest, t.elapsed());
        }
    }
};

// A console on an empty folder (or one with the given configuration) whose modal boxes, the
// start-up box about the missing run state among them, are closed as they come.
struct BoxClosingConsole {
    QTemporaryDir dir;
    UnitSim sim;
    std::unique_ptr<TMain> main;
    std::unique_ptr<AppForms> forms;
    QTimer closer;

    bool Start(const QByteArray& ini = {})
    {
        if (!ini.isEmpty() && !WriteFile(dir.filePath(QStringLiteral("qz8l.ini")), ini))
            return false;
        if (!StartUnitFor(dir, sim))
            return false;
        main = std::make_unique<TMain>();
        forms = std::make_unique<AppForms>(*main);
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        closer.start();
        return true;
    }
};

// Off screen unless a platform is set.
inline void UseOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace bench
