// bolle.dat: the layout found at start-up, the lot list and every record in both layouts, and the
// writing back and the deletion of one record.
#include "storage/LotFile.h"
#include "FuzzSupport.h"

// Writes the input as the lot archive, reads it in both layouts, then rewrites one record and
// deletes the first one in the detected layout. The original bytes are put back between the two
// changes, so each is compared with the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    const QString dir = fuzz::FreshFolder(QStringLiteral("lots"));
    const QString file = dir + QStringLiteral("/bolle.dat");
    const QByteArray bytes = fuzz::Bytes(data, size);
    fuzz::WriteFile(file, bytes);

    QString error;
    const bool detected = LotArchiveFile::DetectLongRecords(dir, &error);
    for (const bool longRecords : {detected, !detected}) {
        const LotArchiveFile archive(dir, longRecords);
        TLotList list;
        if (!archive.LoadLotList(list, &error))
            std::abort();
        // A trailing part of a record does not count: if records were 100 bytes long, 250 bytes
        // would give 2 lots.
        if (list.LotCount != bytes.size() / archive.RecordSize() || list.LotLines.size() < list.LotCount)
            std::abort();
        // Numbers 0 and LotCount + 1 lie just outside the list, so their reads must fail and
        // RawRecord must be empty.
        for (int n = 0; n <= list.LotCount + 1; ++n) {
            TLotRecord lot;
            const bool read = archive.ReadLotRecord(n, lot, &error);
            if (read != (n >= 1 && n <= list.LotCount))
                std::abort();
            if (archive.RawRecord(n).size() != (read ? archive.RecordSize() : 0))
                std::abort();
        }
    }
    const LotArchiveFile archive(dir, detected);
    const int record = archive.RecordSize();
    // A record read and written back in place: the rest of the file stays, and doing it again
    // changes nothing more.
    std::array<QString, 16> names;
    for (int k = 1; k <= 12; ++k)
        names[size_t(k)] = QStringLiteral("CAL%1").arg(k);
    // Record 2 has another before it, so a write at too low an offset shows. With less than one
    // whole record the read below fails and the write is skipped.
    const int n = bytes.size() >= 2 * record ? 2 : 1;
    TLotRecord lot;
    if (archive.ReadLotRecord(n, lot, &error)) {
        if (!archive.WriteLotRecord(n, lot, names, &error))
            std::abort();
        const QByteArray once = fuzz::ReadFile(file);
        if (once.size() != bytes.size() || once.left((n - 1) * record) != bytes.left((n - 1) * record) ||
            once.mid(n * record) != bytes.mid(n * record))
            std::abort();
        TLotRecord again;
        if (!archive.ReadLotRecord(n, again, &error) || !archive.WriteLotRecord(n, again, names, &error))
            std::abort();
        // Compared with the first write, not the input: the first may change bytes inside the
        // record, the second may not.
        if (fuzz::ReadFile(file) != once)
            std::abort();
        fuzz::WriteFile(file, bytes);
    }
    if (archive.DeleteLotRecord(1, &error)) {
        const qsizetype left = bytes.size() - archive.RecordSize();
        // What is left is compared only when it is at least one record long.
        if (left >= archive.RecordSize() && fuzz::ReadFile(file) != bytes.mid(archive.RecordSize()))
            std::abort();
    }
    return 0;
}
