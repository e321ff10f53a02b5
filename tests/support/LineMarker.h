#pragma once
// A marker written to the simulator through a second opening of the port's device: every byte
// the program wrote before it reaches the simulator before the marker, so waiting for the marker
// replaces waiting "long enough" for the program's bytes.
#include "tools/unitsim/UnitSim.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

// Writes marker + CR and waits until the simulator has received it; returns the position of the
// marker in the simulator's raw bytes, or std::string::npos when it never came.
inline size_t MarkAndWait(const UnitSim& sim, const std::string& marker)
{
    const int fd = ::open(sim.SlavePath().c_str(), O_WRONLY | O_NOCTTY);
    if (fd < 0)
        return std::string::npos;
    const std::string bytes = marker + "\r";
    const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ::close(fd);
    if (!written)
        return std::string::npos;
    // A bound only a hung simulator reaches.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        const size_t at = sim.Raw().find(bytes);
        if (at != std::string::npos)
            return at;
        if (std::chrono::steady_clock::now() > until)
            return std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
