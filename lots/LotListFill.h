#pragma once
// The lot list (LotCount, LotLines, LotNumbers) rebuilt from the archive in use.
class Dataset;
class QLineEdit;
class QListWidget;

// Every row of the table bolle, in table order: entries 1..LotCount of LotLines and LotNumbers,
// the lines also into the list and the count into the count edit.
void FillLotListFromTable(Dataset& lots, QListWidget& list, QLineEdit& count);

// Every record of bolle.dat (LoadLotList: LotLines 0..LotCount-1) into the list, with the count.
void FillLotListFromFile(QListWidget& list, QLineEdit& count);
