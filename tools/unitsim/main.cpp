// The control-unit simulator as a program: serves a pseudo-terminal until it is stopped.
//   unitsim [--link PATH] [--demo]
// --link makes PATH a symbolic link to the terminal; --demo runs a lot: the unit works (state 4)
// with totals growing every second.
#include "UnitSim.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv)
{
    std::string link;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--link") == 0 && i + 1 < argc)
            link = argv[++i];
        else if (std::strcmp(argv[i], "--demo") == 0)
            demo = true;
        else {
            std::fprintf(stderr, "uso: unitsim [--link PERCORSO] [--demo]\n");
            return 2;
        }
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    UnitSim sim;
    if (!sim.Start()) {
        std::fprintf(stderr, "unitsim: nessun terminale disponibile\n");
        return 1;
    }
    if (!link.empty()) {
        ::unlink(link.c_str());
        if (::symlink(sim.SlavePath().c_str(), link.c_str()) != 0) {
            std::perror("unitsim: symlink");
            return 1;
        }
    }
    std::printf("%s\n", sim.SlavePath().c_str());
    std::fflush(stdout);

    long cup = 0;
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (!demo)
            continue;
        // State 4, program 01, 12.3 cups/s, cup counter running.
        cup = (cup + 12) % 1000;
        char status[32];
        std::snprintf(status, sizeof status, "401123%c%03ld0000", '0', cup);
        sim.SetStatusLine(status);
        auto totals = sim.Totals();
        for (size_t g = 0; g < totals.size(); ++g)
            totals[g] += long(g + 1) * 37;
        sim.SetTotals(totals);
    }
    sim.Stop();
    if (!link.empty())
        ::unlink(link.c_str());
    return 0;
}
