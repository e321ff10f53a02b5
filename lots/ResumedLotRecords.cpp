#include "ResumedLotRecords.h"

#include "Ansi.h"
#include "LotFile.h"
#include "SharedState.h"

#include <QFile>

namespace {

int RecordSize()
{
    return Shared().LongLotRecords == 1 ? 257 : 195;
}

}  // namespace

QByteArray ResumedLotRecords::Record(int n)
{
    if (n < 1)
        return {};
    QFile file(LotFilePath());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(n - 1) * RecordSize()))
        return {};
    const QByteArray record = file.read(RecordSize());
    return record.size() == RecordSize() ? record : QByteArray();
}

void ResumedLotRecords::Remember(int n)
{
    const QByteArray record = Record(n);
    if (record.isEmpty())
        records_.remove(n);
    else
        records_.insert(n, record);
}

int ResumedLotRecords::Locate(int n) const
{
    const auto it = records_.constFind(n);
    if (it == records_.constEnd())
        return n;
    QFile file(LotFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray data = file.readAll();
    const int size = RecordSize();
    // A delete moves the later records down, so the lot can only stand lower than it did.
    for (int k = n; k >= 1; --k) {
        const qsizetype offset = qsizetype(k - 1) * size;
        if (offset + size <= data.size() && data.mid(offset, size) == *it)
            return k;
    }
    return 0;
}

QString ResumedLotRecords::DeclaredWeight(int n)
{
    const QByteArray record = Record(n);
    return record.isEmpty() ? QString() : Ansi::Decode(record.mid(15, 8));
}
