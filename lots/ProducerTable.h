#pragma once
// The producers of the table produttori, always read in table order from its first row, so that
// row r of every list or combo filled here belongs to ProducerCodes[r + 1].
#include "storage/TProducerList.h"

#include <QStringList>
#include <memory>
#include <optional>

class Dataset;
class MySqlConnection;
class QComboBox;
class QLineEdit;
class ListBox;

// The producer list (ProducerCount, ProducerCodes) rebuilt from the table, with one line
// "(" + cod_prod + ") " + nome_prod per producer in the picker's list, and the count in the
// picker's count edit. Returns the same lines for the lot list's producer filter, or nothing when
// the table cannot be read.
std::optional<QStringList> FillProducerList(Dataset& producers, TProducerList& list, ListBox& picker,
                                            QLineEdit& pickerCount);

// The table produttori of the connection, not yet opened.
std::unique_ptr<Dataset> MakeProducerTable(MySqlConnection& connection);

// The combo emptied and filled with the same lines; the first also becomes its text.
void FillProducerCombo(Dataset& producers, QComboBox& combo);
