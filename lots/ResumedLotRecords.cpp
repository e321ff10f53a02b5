/*
 * Finds a lot again after its record has moved, by comparing whole records with the bytes kept by
 * Remember. Any change to the stored record therefore needs a new Remember before the next Locate.
 */
#include "lots/ResumedLotRecords.h"

#include "platform/Ansi.h"

#include <QFile>

void ResumedLotRecords::Remember(const LotArchiveFile& file, int n)
{
    const QByteArray record = file.RawRecord(n);
    if (record.isEmpty())
        records_.remove(n);
    else
        records_.insert(n, record);
}

int ResumedLotRecords::Locate(const LotArchiveFile& file, int n) const
{
    const auto it = records_.constFind(n);
    if (it == records_.constEnd())
        return n;
    QFile archive(file.Path());
    // An archive that cannot be opened gives the same 0 as a lot that is gone.
    if (!archive.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray data = archive.readAll();
    const int size = file.RecordSize();
    // A delete moves the later records down, so the lot can only stand lower than it did.
    for (int k = n; k >= 1; --k) {
        const qsizetype offset = qsizetype(k - 1) * size;
        // The length test passes over positions beyond the end of a file that has become shorter.
        if (offset + size <= data.size() && data.mid(offset, size) == *it)
            return k;
    }
    return 0;
}

QString ResumedLotRecords::DeclaredWeight(const LotArchiveFile& file, int n)
{
    const QByteArray record = file.RawRecord(n);
    const auto field = LotRecordLayout::kDeclaredWeight;
    // Field positions count from 1, byte offsets from 0.
    return record.isEmpty() ? QString() : Ansi::Decode(record.mid(field.position - 1, field.width));
}
