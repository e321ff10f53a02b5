// Preloaded into the program by the crash tests: the program kills itself with SIGKILL right after
// it has renamed a file into place, at the given time for that file name:
//     ORVANE_KILL_AFTER_RENAME=bolle.dat ORVANE_KILL_AFTER_RENAME_COUNT=1
#include <dlfcn.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> renames{0};

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    const char* name = std::getenv("ORVANE_KILL_AFTER_RENAME");
    if (result != 0 || name == nullptr || *name == '\0')
        return result;
    const char* slash = std::strrchr(to, '/');
    const char* base = slash ? slash + 1 : to;
    const char* count = std::getenv("ORVANE_KILL_AFTER_RENAME_COUNT");
    const int wanted = count ? std::atoi(count) : 1;
    if (std::strcmp(base, name) == 0 && ++renames == wanted)
        std::raise(SIGKILL);
    return result;
}
