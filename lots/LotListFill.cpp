#include "lots/LotListFill.h"

#include "platform/Dataset.h"
#include "storage/LotFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "storage/TextHelpers.h"

#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>

namespace {

// The name of the program the lot names; empty when the program list does not hold it.
QString ProgramName(const TProgramList& programs, const QString& code)
{
    const auto number = WholeNumber(code);
    if (!number)
        return QString();
    for (int k = 1; k <= programs.ProgramCount && k < programs.ProgramNumbers.size(); ++k)
        if (programs.ProgramNumbers[k] == *number)
            return k < programs.ProgramNames.size() ? programs.ProgramNames[k] : QString();
    return QString();
}

// The whole list's rows start "<" + number + "> ", the filtered list's number + " ".
QString Line(Dataset& t, const TProgramList& programs, bool whole = true)
{
    auto text = [&t](const char* name) { return t.FieldByName(QString::fromLatin1(name)).AsString(); };
    const QString program = text("cod_program");
    const QString producer = text("cod_prod");
    const QString number = PadLeft(text("num_bolla"), 4);
    const QString head = whole ? QLatin1Char('<') + number + QStringLiteral("> ") : number + QLatin1Char(' ');
    return head + text("data_bolla") +
           QStringLiteral(" (") + program + QStringLiteral(") ") + ProgramName(programs, program) + QStringLiteral(" (") +
           text("codice_bolla") + QStringLiteral(") (") + producer + QStringLiteral(") ") + producer +
           QStringLiteral(" [") + text("note") + QLatin1Char(']');
}

}  // namespace

void FillLotListFromTable(Dataset& lots, const TProgramList& programs, TLotList& lotList, QListWidget& list,
                          QLineEdit& count)
{
    list.clear();
    if (!lots.Refresh() || !lots.First()) {
        lots.ShowError();
        return;
    }
    int i = 0;
    for (; !lots.Eof() && lots.RecordCount() > i; lots.Next()) {
        ++i;
        if (lotList.LotLines.size() <= i)
            lotList.LotLines.resize(i + 100);
        if (lotList.LotNumbers.size() <= i)
            lotList.LotNumbers.resize(i + 100);
        lotList.LotLines[i] = Line(lots, programs);
        lotList.LotNumbers[i] = lots.FieldByName(QStringLiteral("num_bolla")).AsString();
        list.addItem(lotList.LotLines[i]);
    }
    lotList.LotCount = i;
    count.setText(PadLeft(QString::number(i), 4));
}

void FillLotListFilteredFromTable(Dataset& lots, const TProgramList& programs, TLotList& lotList, QListWidget& list,
                                  QLineEdit& count, const QString& producerCode, const QString& programCode,
                                  const QDateTime& dateIni, const QDateTime& dateFin)
{
    list.clear();
    if (!lots.Refresh() || !lots.First()) {
        lots.ShowError();
        return;
    }
    const std::optional<int> program = programCode.isEmpty() ? std::nullopt : WholeNumber(programCode);
    int i = 0;
    int n = 0;
    for (; !lots.Eof() && lots.RecordCount() > i; lots.Next()) {
        ++i;
        if (lotList.LotLines.size() <= i)
            lotList.LotLines.resize(i + 100);
        lotList.LotLines[i] = Line(lots, programs, false);
        if (!producerCode.isEmpty() && lots.FieldByName(QStringLiteral("cod_prod")).AsString() != producerCode)
            continue;
        if (!programCode.isEmpty() &&
            (!program || WholeNumber(lots.FieldByName(QStringLiteral("cod_program")).AsString()) != program))
            continue;
        const QDateTime when = lots.FieldByName(QStringLiteral("data_bolla")).AsDateTime();
        if (!(dateIni < when && when < dateFin))
            continue;
        ++n;
        if (lotList.LotNumbers.size() <= n)
            lotList.LotNumbers.resize(n + 100);
        lotList.LotNumbers[n] = lots.FieldByName(QStringLiteral("num_bolla")).AsString();
        list.addItem(lotList.LotLines[i]);
    }
    lotList.LotCount = n;
    count.setText(PadLeft(QString::number(n), 4));
}

void FillLotListFromFile(const LotArchiveFile& file, TLotList& lotList, QListWidget& list, QLineEdit& count)
{
    QString error;
    if (!file.LoadLotList(lotList, &error) && !error.isEmpty())
        Messages().Error(error);
    list.clear();
    for (int i = 0; i < lotList.LotCount && i < lotList.LotLines.size(); ++i)
        list.addItem(lotList.LotLines[i]);
    count.setText(PadLeft(QString::number(list.count()), 4));
}
