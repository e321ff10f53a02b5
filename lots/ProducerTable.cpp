/*
 * Walks the producer table from its first row and turns each producer into one display line, for
 * the picker's list, the lot list's filter or a combo. The shared producer list is filled in the
 * same pass, which keeps its codes in step with the lines shown.
 */
#include "lots/ProducerTable.h"

#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/MySqlConnection.h"
#include "storage/ArchiveTables.h"
#include "storage/TextHelpers.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

QString Line(Dataset& t)
{
    return QLatin1Char('(') + t.FieldByName(QStringLiteral("cod_prod")).AsString() + QStringLiteral(") ") +
           t.FieldByName(QStringLiteral("nome_prod")).AsString();
}

}  // namespace

std::optional<QStringList> FillProducerList(Dataset& producers, TProducerList& list, ListBox& picker,
                                            QLineEdit& pickerCount)
{
    // Tested before anything is cleared, so a failed read leaves the old list and picker standing.
    if (!producers.First()) {
        producers.ShowError();
        return std::nullopt;
    }
    picker.clear();
    QStringList filter;
    int count = 0;
    for (; !producers.Eof(); producers.Next()) {
        ++count;
        // The arrays grow in steps of 100 and never shrink.
        if (list.ProducerCodes.size() <= count) {
            // Index 0 stays unused. From an empty array the first producer makes the size 101, and
            // the 101st makes it 201.
            list.ProducerCodes.resize(count + 100);
            list.ProducerNames.resize(count + 100);
        }
        list.ProducerCodes[count] = producers.FieldByName(QStringLiteral("cod_prod")).AsString();
        const QString line = Line(producers);
        picker.addItem(line);
        filter.append(line);
    }
    // Codes beyond this count may be left over from a longer earlier fill.
    list.ProducerCount = count;
    pickerCount.setText(PadLeft(QString::number(count), 4));
    return filter;
}

std::unique_ptr<Dataset> MakeProducerTable(MySqlConnection& connection)
{
    return std::make_unique<Dataset>(connection, QString::fromLatin1(ProducerTableName), ProducerTableColumns());
}

void FillProducerCombo(Dataset& producers, QComboBox& combo)
{
    combo.clear();
    if (!producers.First()) {
        producers.ShowError();
        return;
    }
    for (; !producers.Eof(); producers.Next())
        combo.addItem(Line(producers));
    if (combo.count() > 0)
        combo.setCurrentIndex(0);
}
