#include "console/RemoteGuard.h"

#include "console/LogLine.h"
#include "platform/Clock.h"

#include <algorithm>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>

namespace RemoteGuard {

namespace {

constexpr double kLogWindow = 60;
// Addresses and texts followed by the log; 17 lines a minute at most stay well below the log's
// size for a day.
constexpr size_t kLogEntries = 16;

constexpr double kFirstDelay = 1;
constexpr double kLongestDelay = 8;
constexpr double kForgetAfter = 600;
constexpr size_t kDelayEntries = 64;

// Seconds since then; a clock set back counts as no time.
double Since(double then, double now)
{
    return std::max(0.0, now - then);
}

}  // namespace

double Now()
{
    return Clock::Now() * Clock::kSecondsPerDay;
}

void LogLimiter::Log(const QString& address, const QString& text, double now)
{
    Flush(now);
    for (Entry& e : entries_) {
        if (e.address == address && e.text == text) {
            ++e.repeats;
            return;
        }
    }
    if (entries_.size() < kLogEntries) {
        LogLine(text);
        entries_.push_back({address, text, now, 0});
        return;
    }
    if (others_++ == 0)
        othersSince_ = now;
}

void LogLimiter::Flush(double now)
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (now < it->since)
            it->since = now;
        if (Since(it->since, now) < kLogWindow) {
            ++it;
        } else if (it->repeats > 0) {
            LogLine(it->text + QStringLiteral(" (altre %1 volte)").arg(it->repeats));
            it->since = now;
            it->repeats = 0;
            ++it;
        } else {
            it = entries_.erase(it);
        }
    }
    if (now < othersSince_)
        othersSince_ = now;
    if (others_ > 0 && Since(othersSince_, now) >= kLogWindow) {
        LogLine(QStringLiteral("Remoto: altri %1 eventi non scritti").arg(others_));
        others_ = 0;
    }
}

double RefusalDelays::Refused(const QString& address, double now)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.address == address; });
    if (it == entries_.end()) {
        if (entries_.size() >= kDelayEntries)
            entries_.erase(std::min_element(entries_.begin(), entries_.end(),
                                            [](const Entry& a, const Entry& b) { return a.last < b.last; }));
        entries_.push_back({address, 0, now});
        it = entries_.end() - 1;
    }
    if (now < it->last || Since(it->last, now) > kForgetAfter)
        it->refusals = 0;
    it->last = now;
    ++it->refusals;
    double delay = kFirstDelay;
    for (int i = 1; i < it->refusals && delay < kLongestDelay; ++i)
        delay *= 2;
    return std::min(delay, kLongestDelay);
}

void RefusalDelays::LoggedIn(const QString& address)
{
    std::erase_if(entries_, [&](const Entry& e) { return e.address == address; });
}

int FreeDescriptors()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return 0;
    long open = -1;  // the listing's own
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            ++open;
    ::closedir(dir);
    if (limit.rlim_cur == RLIM_INFINITY)
        return 1 << 20;
    const long free = long(limit.rlim_cur) - open;
    return int(std::clamp(free, 0L, long(1 << 20)));
}

bool WasReset(int descriptor)
{
    if (descriptor < 0)
        return false;
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;
    // An orderly end from the peer leaves the socket waiting for our close; a reset closes it.
    return info.tcpi_state == TCP_CLOSE;
}

}  // namespace RemoteGuard
