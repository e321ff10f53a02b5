#pragma once
// The records of resumed lots in bolle.dat. There a lot's number is its record position, which a
// delete or an emptying of the archive changes under a running lot; the lot is recognised again
// by the bytes its record had when it was last loaded or stored.
#include "storage/LotFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class ResumedLotRecords {
public:
    // Keeps the bytes of record n as the file holds them now; nothing when it has no record n.
    void Remember(const LotArchiveFile& file, int n);
    // The record that holds the lot remembered as n: n while it still stands there, else the
    // nearest record below n with the same bytes, else 0 (the lot is no longer in the file).
    // n itself when nothing is remembered of it.
    int Locate(const LotArchiveFile& file, int n) const;
    // The declared weight field (positions 16-23) of record n; empty when there is none.
    static QString DeclaredWeight(const LotArchiveFile& file, int n);

private:
    QHash<int, QByteArray> records_;
};
