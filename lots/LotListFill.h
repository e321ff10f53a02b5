#pragma once
// The lot list (LotCount, LotLines, LotNumbers) rebuilt from the archive in use.
#include "storage/TLotList.h"
#include "storage/TProgramList.h"

class Dataset;
class LotArchiveFile;
class QDateTime;
class QLineEdit;
class QListWidget;

// Every row of the table bolle, in table order: entries 1..LotCount of LotLines and LotNumbers,
// the lines also into the list and the count into the count edit. Each line names its program as
// programs lists it.
void FillLotListFromTable(Dataset& lots, const TProgramList& programs, TLotList& lotList, QListWidget& list,
                          QLineEdit& count);

// The rows of the table bolle that match, in table order: producer code exactly (empty: every
// producer), program number (empty: every program), and a date strictly after dateIni and strictly
// before dateFin. The lines of every row read go to LotLines[1..], the numbers of the rows listed to
// LotNumbers[1..LotCount]. Nothing is sent to the server: the rows are compared as read.
void FillLotListFilteredFromTable(Dataset& lots, const TProgramList& programs, TLotList& lotList, QListWidget& list,
                                  QLineEdit& count, const QString& producerCode, const QString& programCode,
                                  const QDateTime& dateIni, const QDateTime& dateFin);

// Every record of bolle.dat (LoadLotList: LotLines 0..LotCount-1) into the list, with the count;
// a file that cannot be read is told in an error box.
void FillLotListFromFile(const LotArchiveFile& file, TLotList& lotList, QListWidget& list, QLineEdit& count);
