/*
 * Keeps the programs in one INI file, where a name in the list section makes program n exist and a
 * section of its own holds its grades. Loading and saving build their keys through the same two
 * helpers, so both sides agree on the names. Saving and deleting change an IniFile in memory, and
 * WriteBack then puts it on disk in one step. A TProgramList already loaded does not follow such
 * changes until LoadProgramList runs again.
 */
#include "storage/ProgramsFile.h"

#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "storage/Folders.h"
#include "storage/NumberHelpers.h"
#include "storage/PackType.h"
#include "storage/TextHelpers.h"

#include <QFile>
#include <QStringList>

namespace {

const QString kList = QStringLiteral("lista");
// The editor's widths of an exit slot and a packaging value; shorter values are widened on the left
// so that its zero fill on the right does not change them.
constexpr int kExitWidth = 2;
constexpr int kPackWidth = 6;
const QString kDefaultExits = QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");

QString Key(const char* name, int i)
{
    return QString::fromLatin1(name) + QString::number(i);
}

// The same text is the program's key in the list and the name of its section, so 7 gives "prog7"
// for both.
QString Section(int n)
{
    return Key("prog", n);
}

// The integer reader of the file: a value that is not a whole number reads as the default.
int ReadWhole(const IniFile& ini, const QString& section, const QString& key, int def)
{
    return WholeNumber(ini.ReadString(section, key, QString())).value_or(def);
}

// Keys count from 1 and GradeWeights from 0, so key i belongs to element i - 1. A missing or
// unreadable bound loads as 0 and not as none, so a loaded program passes the bound check of
// SaveProgramToFile.
int Bound(const IniFile& ini, const QString& section, int i)
{
    return ReadWhole(ini, section, Key("peso_cal", i), 0);
}

// Writes the changed file; false with the file's error in *error.
bool WriteBack(IniFile& ini, const QString& path, QString* error)
{
    if (ini.UpdateFile())
        return true;
    if (error)
        *error = path + QStringLiteral(": ") + ini.ErrorString();
    return false;
}

}  // namespace

QString BoundText(const std::optional<int>& bound)
{
    return bound ? PadLeft(QString::number(*bound), 3) : QString();
}

QString ProgramsFileName(const QString& dataDir)
{
    return FileInFolder(dataDir, QStringLiteral("programmi.qz7"));
}

bool CheckProgramsFile(const QString& path, QString* error)
{
    const IniFile ini(path);
    if (!ini.CheckSyntax(error))
        return false;
    if (!ini.SectionExists(QStringLiteral("lista"))) {
        if (error)
            *error = QStringLiteral("manca la sezione [lista] dei programmi");
        return false;
    }
    return true;
}

void LoadProgramList(const QString& dataDir, TProgramList& list)
{
    if (!QFile::exists(ProgramsFileName(dataDir))) {
        // Only the count is reset here; old names may remain in the lists, so readers must stop at
        // ProgramCount.
        list.ProgramCount = 0;
        return;
    }
    const IniFile ini(ProgramsFileName(dataDir));
    list.ProgramNames = QStringList(100);
    list.ProgramNumbers = QList<int>(100, 0);
    int count = 0;
    for (int n = 1; n <= 999; ++n) {
        const QString name = ini.ReadString(kList, Section(n), QString());
        // Gaps in the numbering are closed up: with only programs 3 and 7 stored, entries 1 and 2
        // carry the numbers 3 and 7.
        if (name.isEmpty())
            continue;
        ++count;
        // Element 0 is unused, so 100 elements hold 99 programs. The 100th finds size 100 and
        // count 100, and both lists grow to 200; they are resized together because this one test
        // covers both.
        if (list.ProgramNames.size() <= count) {
            list.ProgramNames.resize(count + 100);
            list.ProgramNumbers.resize(count + 100);
        }
        list.ProgramNumbers[count] = n;
        list.ProgramNames[count] = name;
    }
    list.ProgramCount = count;
}

bool LoadProgramFromFile(const QString& dataDir, int n, TProgramRecord& p)
{
    const IniFile ini(ProgramsFileName(dataDir));
    const QString name = ini.ReadString(kList, Section(n), QString());
    // The list alone decides whether a program exists: a section whose name is gone from the list
    // is not loaded.
    if (name.isEmpty())
        return false;
    const QString s = Section(n);
    p.ProgramName = name;
    p.GradeWeights[0] = Bound(ini, s, 1);
    for (int i = 1; i <= 15; ++i) {
        const size_t g = size_t(i);
        p.GradeWeights[g] = Bound(ini, s, i + 1);
        p.GradeNames[g] = ini.ReadString(s, Key("nome_cal", i), QString());
        const QStringList pieces = ini.ReadString(s, Key("uscite_cal", i), kDefaultExits).split(QLatin1Char(','));
        for (int j = 1; j <= 16; ++j) {
            QString piece;
            // value() gives an empty text for a missing piece, which is then padded to "00". The
            // text "3,4" thus loads as "03", "04" and fourteen slots of "00".
            if (j < 16)
                piece = pieces.value(j - 1);
            else if (pieces.size() >= 16)
                piece = pieces.mid(15).join(QLatin1Char(','));  // the rest of the text after the 15th comma
            // A hand-written file may hold "5" for exit 5: the editor fills its cells on the right.
            p.GradeExits[g][size_t(j)] = PadZeros(piece, kExitWidth);
        }
        // "250" loads as "000250", and a missing key as "000000".
        p.PackWeights[g] = PadZeros(ini.ReadString(s, Key("peso_conf", i), QStringLiteral("0")), kPackWidth);
        p.PackCounts[g] = PadZeros(ini.ReadString(s, Key("num_conf", i), QStringLiteral("0")), kPackWidth);
        // The default "0" matches no rule letter, so a missing key also leaves the type in p
        // alone.
        const QString type = PackTypeName(ini.ReadString(s, Key("tipo_conf", i), QStringLiteral("0")));
        if (!type.isEmpty())
            p.PackTypes[g] = type;
    }
    return true;
}

bool SaveProgramToFile(const QString& dataDir, int n, TProgramRecord& p, QString* error)
{
    if (p.ProgramName.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("Il programma deve avere un nome!");
        return false;
    }
    // All bounds are gathered before p or the file is touched, so a missing one ends the call with
    // both unchanged.
    std::array<int, 16> bounds{};
    for (size_t i = 0; i <= 15; ++i) {
        // A missing bound fails as the empty text of an editor would.
        const auto v = p.GradeWeights[i] ? p.GradeWeights[i] : IntegerValue(QString(), error);
        if (!v)
            return false;
        bounds[i] = *v;
    }
    // The slots are widened in p itself, and stay so even if the write below fails.
    for (int i = 1; i <= 15; ++i)
        for (size_t j = 1; j <= 16; ++j)
            p.GradeExits[size_t(i)][j] = PadZeros(p.GradeExits[size_t(i)][j], 2);

    const QString path = ProgramsFileName(dataDir);
    IniFile ini(path);
    const QString s = Section(n);
    ini.WriteText(kList, s, p.ProgramName);
    ini.WriteInteger(s, Key("peso_cal", 1), bounds[0]);
    for (int i = 1; i <= 15; ++i) {
        const size_t g = size_t(i);
        ini.WriteInteger(s, Key("peso_cal", i + 1), bounds[g]);
        ini.WriteText(s, Key("nome_cal", i), p.GradeNames[g]);
        QStringList exits;
        for (int j = 1; j <= 16; ++j)
            exits << p.GradeExits[g][size_t(j)];
        // The counterpart of the split in LoadProgramFromFile. Commas inside slot 16 come back
        // whole, but a comma in an earlier slot would shift the slots after it.
        ini.WriteText(s, Key("uscite_cal", i), exits.join(QLatin1Char(',')));
        ini.WriteText(s, Key("peso_conf", i), p.PackWeights[g]);
        ini.WriteText(s, Key("num_conf", i), p.PackCounts[g]);
        const QString letter = PackTypeLetter(p.PackTypes[g]);
        // For a type without a letter the key is not written, so a value already in the file
        // stays.
        if (!letter.isEmpty())
            ini.WriteString(s, Key("tipo_conf", i), letter);
    }
    return WriteBack(ini, path, error);
}

bool DeleteProgramFromFile(const QString& dataDir, int n, QString* error)
{
    const QString path = ProgramsFileName(dataDir);
    if (!QFile::exists(path))
        return true;
    IniFile ini(path);
    // The bytes tell whether the two removals changed anything. If not, no write is attempted, and
    // a file that cannot be written causes no failure.
    const QByteArray before = ini.Bytes();
    ini.DeleteKey(kList, Section(n));
    ini.EraseSection(Section(n));
    if (ini.Bytes() == before)
        return true;
    return WriteBack(ini, path, error);
}
