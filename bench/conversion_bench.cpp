// Converting a bolle.dat of 100,000 lots into the table bolle: into an empty table (every row
// appended, 100 producers added) and a second time over the same rows (every row changed). Needs a
// MariaDB server: start one with tests/support/mariadb.sh and give the same environment as the
// database tests (bench/README.md).
#include "BenchDb.h"
#include "lots/LotConversion.h"
#include "platform/Dataset.h"
#include "storage/ArchiveTables.h"
#include "storage/LotFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLots = 100000;
constexpr int kProducers = 100;
qint64 longestGap = 0;

// One run; the time in ms, or -1 after a message.
qint64 Convert(const LotArchiveFile& file, MySqlConnection& connection)
{
    LotConversion::Options options;
    for (int k = 1; k <= 15; ++k)
        options.GradeNames[size_t(k)] = QStringLiteral("C%1").arg(k);
    options.AddProducers = true;
    QElapsedTimer t;
    t.start();
    // The longest stretch without a progress call: the window draws only at those calls.
    qint64 last = 0;
    qint64 gap = 0;
    options.Progress = [&](int, int) {
        gap = std::max(gap, t.elapsed() - last);
        last = t.elapsed();
    };
    const LotConversion::Result r = LotConversion(file, connection, options).Run(TLotRecord{});
    const qint64 ms = t.elapsed();
    longestGap = std::max(longestGap, gap);
    if (!r.Ok() || r.Converted != kLots) {
        std::fprintf(stderr, "conversion: %d lots, %s%s%s\n", r.Converted, qPrintable(r.DatabaseError),
                     qPrintable(r.RecordError), qPrintable(r.FileError));
        return -1;
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MySqlConnection connection;
    if (const int failed = ConnectBenchServer(connection))
        return failed;
    QSqlQuery q(connection.Database());
    if (!Exec(q, QStringLiteral("DROP TABLE IF EXISTS bolle")) ||
        !Exec(q, QStringLiteral("DROP TABLE IF EXISTS produttori")) || !CreateArchiveTables(connection))
        return 1;

    // bolle.dat of 100,000 long records: 100 kinds of lot, one producer each.
    QTemporaryDir dir;
    const LotArchiveFile file(dir.path(), true);
    std::array<QString, 16> names;
    for (int n = 1; n <= kProducers; ++n) {
        TLotRecord lot;
        lot.LotProgramCode = QStringLiteral("03");
        lot.LotDate = QStringLiteral("05-03-26");
        lot.LotTime = QStringLiteral("10:15");
        lot.LotDeclaredWeight = QStringLiteral("1500");
        lot.LotCode = QStringLiteral("L%1").arg(n);
        lot.LotProducerCode = QStringLiteral("P%1").arg(n);
        lot.LotProducerName = QStringLiteral("Produttore %1").arg(n);
        lot.LotNote = QStringLiteral("nota");
        for (int k = 1; k <= 12; ++k)
            lot.GradeTotals[size_t(k)] = 1000 * k + n;
        lot.LotBenchRejects = lot.LotSortingRejects = 250;
        QString error;
        if (!file.WriteLotRecord(n, lot, names, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    QFile data(file.Path());
    if (!data.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray kinds = data.readAll();
    data.close();
    if (!data.open(QIODevice::WriteOnly))
        return 1;
    for (int n = 0; n < kLots / kProducers; ++n)
        data.write(kinds);
    data.close();

    const qint64 fresh = Convert(file, connection);
    if (fresh < 0)
        return 1;
    const qint64 again = Convert(file, connection);
    if (again < 0)
        return 1;
    Dataset table(connection, QString::fromLatin1(LotTableName), LotTableColumns());
    QElapsedTimer t;
    t.start();
    if (!table.Open() || table.RecordCount() != kLots)
        return 1;
    const qint64 refresh = t.elapsed();
    std::printf("lots %d, producers %d\n", kLots, kProducers);
    std::printf("conversion into an empty table: %lld ms\n", fresh);
    std::printf("conversion over the same rows:  %lld ms\n", again);
    std::printf("the table read again after it:  %lld ms\n", refresh);
    std::printf("longest stretch without progress: %lld ms\n", longestGap);
    return 0;
}
