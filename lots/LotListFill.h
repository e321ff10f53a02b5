#pragma once
// The lot list (LotCount, LotLines, LotNumbers) rebuilt from the archive in use.
#include "TLotList.h"
#include "TProgramList.h"

class Dataset;
class LotArchiveFile;
class QLineEdit;
class QListWidget;

// Every row of the table bolle, in table order: entries 1..LotCount of LotLines and LotNumbers,
// the lines also into the list and the count into the count edit. Each line names its program as
// programs lists it.
void FillLotListFromTable(Dataset& lots, const TProgramList& programs, TLotList& lotList, QListWidget& list,
                          QLineEdit& count);

// Every record of bolle.dat (LoadLotList: LotLines 0..LotCount-1) into the list, with the count;
// a file that cannot be read is told in an error box.
void FillLotListFromFile(const LotArchiveFile& file, TLotList& lotList, QListWidget& list, QLineEdit& count);
