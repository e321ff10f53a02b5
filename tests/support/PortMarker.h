#pragma once
// A marker written through the program's own port: it reaches the simulator after every byte the
// program wrote before it, so waiting for the marker replaces waiting "long enough" for them. No
// second opening of the device is needed, and the marker's echo can be read back through the same
// port before the program reads again.
#include "link/cPort.h"
#include "platform/Clock.h"
#include "tools/unitsim/UnitSim.h"

#include <QByteArray>
#include <chrono>
#include <string>
#include <thread>

namespace PortMarker {

// No command of the link contains it, so a leftover echo is dropped as a stray byte by the next
// command's first echo wait.
inline const std::string kMarker = "~~";

inline size_t Count(const std::string& raw, const std::string& what)
{
    size_t n = 0;
    for (size_t at = raw.find(what); at != std::string::npos; at = raw.find(what, at + what.size()))
        ++n;
    return n;
}

// The bytes before the n-th marker line (1-based), earlier marker lines left out.
inline std::string Before(const std::string& raw, size_t n)
{
    const std::string line = kMarker + "\r";
    std::string out;
    size_t from = 0;
    for (size_t k = 1; k <= n; ++k) {
        const size_t at = raw.find(line, from);
        if (at == std::string::npos)
            return out + raw.substr(from);
        if (k == n)
            return out + raw.substr(from, at - from);
        out += raw.substr(from, at - from);
        from = at + line.size();
    }
    return out;
}

}  // namespace PortMarker

// Waits until the simulator has received everything the program wrote through the port so far and
// returns those bytes (since the last ClearLog, without the markers). drainEcho: the unit echoes the
// marker (it is neither silent nor dropping echoes), and the echo is read back so that the next read
// of the program does not see it; needed before a command that compares its whole echo (mode 1).
// A marker that never arrives (a hung simulator) gives the bytes received so far.
inline std::string SettledRaw(cPort& port, const UnitSim& sim, bool drainEcho = false)
{
    const size_t before = PortMarker::Count(sim.Raw(), PortMarker::kMarker + "\r");
    port.Write(QByteArray::fromStdString(PortMarker::kMarker + "\r"));
    // Bounds only a hung simulator reaches.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string raw = sim.Raw();
    while (PortMarker::Count(raw, PortMarker::kMarker + "\r") <= before && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        raw = sim.Raw();
    }
    // A silent unit counts the marker's characters as withheld: one reading of the clock for each
    // spends the skips of a SimClock here instead of on a later wait (other clocks ignore it).
    for (size_t i = 0; i < PortMarker::kMarker.size(); ++i)
        (void)Clock::Now();
    if (drainEcho) {
        QByteArray echo;
        while (!echo.endsWith(QByteArray::fromStdString(PortMarker::kMarker)) &&
               std::chrono::steady_clock::now() < until) {
            QByteArray chunk;
            port.Read(chunk, 64);
            echo += chunk;
        }
    }
    return PortMarker::Before(raw, before + 1);
}
