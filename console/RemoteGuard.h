#pragma once
// What keeps the remote-control server from being turned against the console: its bounds, its log
// lines at a bounded rate, the growing delay of refused logins, and the file descriptors it leaves
// to the rest of the program. Times are seconds on the program's clock.
#include <QString>
#include <QtGlobal>
#include <vector>

namespace RemoteGuard {

// Connections served at once; more wait to be accepted.
inline constexpr size_t kMaxConnections = 8;
// A connection that has not logged in for this long is closed.
inline constexpr double kLoginSeconds = 30;
// A connection is closed after this many refused identification lines.
inline constexpr int kRefusalsPerConnection = 3;
// Replies a client has not taken, beyond which it is disconnected.
inline constexpr qint64 kMaxOutputBytes = 64 * 1024;
// Descriptors that a new connection must leave free, for the archives, the log and the port.
inline constexpr int kDescriptorReserve = 16;
// Lines Memo1 keeps; older ones go.
inline constexpr int kMemoLines = 500;

// Seconds on the program's clock.
double Now();

// One log line per address and text a minute: repeats within the minute are counted and written
// with their count when the minute is over. A bounded number of addresses and texts is followed;
// what comes beyond them is counted together.
class LogLimiter {
public:
    void Log(const QString& address, const QString& text, double now);
    // Writes the counts whose minute is over.
    void Flush(double now);

private:
    struct Entry {
        QString address;
        QString text;
        double since = 0;  // when its last line was written
        int repeats = 0;   // not written since
    };
    std::vector<Entry> entries_;
    int others_ = 0;
    double othersSince_ = 0;
};

// The delay before a refused login is answered: one second, doubled by each refusal from the same
// address up to a bound; forgotten after a while without refusals or at a login from the address.
class RefusalDelays {
public:
    double Refused(const QString& address, double now);
    void LoggedIn(const QString& address);

private:
    struct Entry {
        QString address;
        int refusals = 0;
        double last = 0;
    };
    std::vector<Entry> entries_;
};

// Descriptors the process can still open below its open-file limit; 0 when that cannot be told.
int FreeDescriptors();

// Whether the peer of a TCP socket has reset the connection (it is closed without an orderly end).
bool WasReset(int descriptor);

}  // namespace RemoteGuard
