#include "programs/ProgramTable.h"

#include "platform/Dataset.h"
#include "platform/MySqlConnection.h"
#include "storage/ArchiveTables.h"
#include "storage/NumberHelpers.h"
#include "storage/PackType.h"
#include "storage/TextHelpers.h"

#include <QStringList>
#include <cmath>

namespace {

int Bound(Dataset& t, const QString& field)
{
    // Rounds to the nearest whole number, halves to the even one in the default rounding mode:
    // 152.6 gives 153 and 152.5 gives 152.
    return int(std::nearbyint(t.FieldByName(field).AsFloat()));
}

// A packaging figure of a numeric column, widened on the left to the editor's six digits so that
// the editor's own zero fill (on the right) does not change its value.
QString Packaging(Dataset& t, const QString& field)
{
    const QString text = t.FieldByName(field).AsString();
    return text.isEmpty() ? text : PadZeros(text, 6);
}

}  // namespace

bool ProgramTable::Load(Dataset& t, int n, TProgramRecord& r)
{
    // A false First alone is not taken as a failure; the lookup below then reports the missing
    // row.
    if (!t.First() && t.Failed())
        return false;
    if (!t.Locate(QStringLiteral("cod_prog"), QString::number(n), Dataset::CaseInsensitive))
        return false;
    r.ProgramName = t.FieldByName(QStringLiteral("nome_prog")).AsString();
    // Sixteen bounds serve fifteen grades: grade i runs from entry i - 1 to entry i, so only the
    // first minimum is read from a column of its own.
    r.GradeWeights[0] = Bound(t, QStringLiteral("pesomincal1"));
    for (int i = 1; i <= 15; ++i)
        r.GradeWeights[size_t(i)] = Bound(t, NumberedColumn("pesomaxcal", i));
    for (int i = 1; i <= 15; ++i)
        r.GradeNames[size_t(i)] = t.FieldByName(NumberedColumn("nomecal", i)).AsString();
    for (int i = 1; i <= 15; ++i) {
        const size_t g = size_t(i);
        // Fifteen cuts at the commas fill slots 1 to 15, and the remainder, at most two characters
        // of it, is slot 16; Save writes the matching list of sixteen texts. With fewer commas the
        // slots after the last cut stay empty and the remainder still goes to slot 16.
        QString rest = t.FieldByName(NumberedColumn("uscite", i)).AsString();
        for (int j = 1; j <= 15; ++j) {
            const qsizetype comma = rest.indexOf(QLatin1Char(','));
            r.GradeExits[g][size_t(j)] = comma < 0 ? QString() : rest.left(comma);
            if (comma >= 0)
                rest.remove(0, comma + 1);
        }
        r.GradeExits[g][16] = rest.left(2);
        r.PackWeights[g] = Packaging(t, NumberedColumn("peso_conf", i));
        r.PackCounts[g] = Packaging(t, NumberedColumn("num_conf", i));
        const QString type = PackTypeName(t.FieldByName(NumberedColumn("type_conf", i)).AsString());
        // Without a name for the stored letter, the record keeps the type it came with.
        if (!type.isEmpty())
            r.PackTypes[g] = type;
    }
    // Field reads are not checked one by one; a failure among them is caught here.
    return !t.Failed();
}

bool ProgramTable::Save(Dataset& t, int n, const TProgramRecord& r, QString* error)
{
    t.First();
    bool ok;
    QString why;
    if (t.Locate(QStringLiteral("num_prog"), n, Dataset::CaseInsensitive)) {
        ok = t.Edit();
    } else {
        // Appending after a failed lookup could add a second row for a program that already has
        // one.
        if (t.Failed()) {
            *error = t.LastError();
            return false;
        }
        ok = t.Append() && t.FieldByName(QStringLiteral("num_prog")).SetAsInteger(n);
    }
    // After the first failure ok stays false and later writes are skipped, so LastError still
    // tells of that one.
    auto set = [&t, &ok](const QString& field, const QString& value) {
        ok = ok && t.FieldByName(field).SetAsString(value);
    };
    auto bound = [&t, &ok, &why](const QString& field, const std::optional<int>& value) {
        if (!ok)
            return;
        // A missing bound fails as the empty text of an editor would.
        const auto v = value ? value : IntegerValue(QString(), &why);
        ok = v && t.FieldByName(field).SetAsInteger(*v);
    };
    set(QStringLiteral("cod_prog"), QString::number(n));
    set(QStringLiteral("nome_prog"), r.ProgramName);
    for (int i = 1; i <= 15; ++i)
        set(NumberedColumn("nomecal", i), r.GradeNames[size_t(i)]);
    bound(QStringLiteral("pesomincal1"), r.GradeWeights[0]);
    for (int i = 1; i <= 15; ++i)
        bound(NumberedColumn("pesomaxcal", i), r.GradeWeights[size_t(i)]);
    for (int i = 1; i <= 15; ++i) {
        const size_t g = size_t(i);
        QStringList exits;
        for (int j = 1; j <= 16; ++j)
            exits << r.GradeExits[g][size_t(j)];
        set(NumberedColumn("uscite", i), exits.join(QLatin1Char(',')));
        set(NumberedColumn("peso_conf", i), r.PackWeights[g]);
        set(NumberedColumn("num_conf", i), r.PackCounts[g]);
        const QString letter = PackTypeLetter(r.PackTypes[g]);
        // A type text that has no letter leaves the column untouched.
        if (!letter.isEmpty())
            set(NumberedColumn("type_conf", i), letter);
    }
    // The reason is taken before Cancel, which drops the pending row; why is filled only by a
    // missing bound.
    if (!ok) {
        *error = why.isEmpty() ? t.LastError() : why;
        t.Cancel();
        return false;
    }
    if (!t.Post()) {
        *error = t.LastError();
        return false;
    }
    return true;
}

std::unique_ptr<Dataset> ProgramTable::Make(MySqlConnection& connection)
{
    return std::make_unique<Dataset>(connection, QString::fromLatin1(ProgramTableName), ProgramTableColumns());
}

bool ProgramTable::Locate(Dataset& t, int n)
{
    t.First();
    return t.Locate(QStringLiteral("cod_prog"), QString::number(n), Dataset::CaseInsensitive);
}

std::optional<QString> ProgramTable::Name(Dataset& t, int n)
{
    if (!t.First() || !t.Locate(QStringLiteral("num_prog"), QVariant(n)))
        return std::nullopt;
    return t.FieldByName(QStringLiteral("nome_prog")).AsString();
}

QString ProgramTable::RowCode(Dataset& t)
{
    return t.FieldByName(QStringLiteral("cod_prog")).AsString();
}

QString ProgramTable::RowName(Dataset& t)
{
    return t.FieldByName(QStringLiteral("nome_prog")).AsString();
}

bool ProgramTable::Delete(Dataset& t, int n)
{
    t.First();
    // A missing row counts as done; only a failing table gives false.
    if (!t.Locate(QStringLiteral("cod_prog"), QString::number(n), Dataset::CaseInsensitive))
        return !t.Failed();
    return t.Delete();
}
