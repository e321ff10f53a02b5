// The control-unit simulator as a program: serves a pseudo-terminal until it is stopped.
//   unitsim [--link PATH] [--demo]
// --link makes PATH a symbolic link to the terminal; --demo runs program 1 and plays a lot over and over
// (on, stand-by, a minute of work with growing totals, end of lot).
// Lines on standard input change the unit while it runs:
//   state N | program N | speed N | cup N | fc A B C D E | silent 0|1 | rate N | demo | stop
#include "tools/unitsim/UnitSim.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int)
{
    g_stop = 1;
}

void Control(UnitSim& sim, const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    int value = 0;
    if (word == "state" && in >> value)
        sim.SetState(value);
    else if (word == "program" && in >> value)
        sim.SetProgram(value);
    else if (word == "speed" && in >> value)
        sim.SetSpeed(value);
    else if (word == "cup" && in >> value)
        sim.SetCup(value);
    else if (word == "silent" && in >> value)
        sim.SetSilent(value != 0);
    else if (word == "rate" && in >> value)
        sim.Procedures().SetRate(value);  // test-procedure frames per second, from the next start
    else if (word == "fc") {
        std::array<int, 5> fc{};
        for (int& v : fc)
            in >> v;
        sim.SetFc(fc);
    } else if (word == "demo")
        sim.RunScript(UnitSim::DemoLot(), true);
    else if (word == "stop")
        sim.StopScript();
    else if (!word.empty())
        std::fprintf(stderr, "unitsim: comando sconosciuto: %s\n", word.c_str());
}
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
    if (demo) {
        // The demo folder's sorting program 1 runs.
        sim.SetProgram(1);
        sim.SetSpeed(123);
        sim.RunScript(UnitSim::DemoLot(), true);
    }

    bool input = true;
    std::string pending;
    while (!g_stop) {
        // Without control input the poll only waits.
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, input ? 1 : 0, 200) <= 0)
            continue;
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            input = false;  // no more control input: keep serving
            continue;
        }
        pending.append(buf, size_t(n));
        size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos) {
            Control(sim, pending.substr(0, eol));
            pending.erase(0, eol + 1);
        }
    }
    sim.StopScript();
    sim.Stop();
    if (!link.empty())
        ::unlink(link.c_str());
    return 0;
}
