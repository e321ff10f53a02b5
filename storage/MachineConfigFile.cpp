/*
 * Translates the machine settings between a fixed-position text record, a struct in memory and a
 * configuration string. Two Layout tables, for six and for four lines, drive reading and writing,
 * and the file's layout may differ from the string's. Loading tells the file's layout by its
 * length, reads into the caller's struct and builds the string from a clamped copy; saving clamps
 * the struct itself and then builds record and string. Each load or save builds the string anew,
 * so the suffix has to be appended afterwards. The check of a file stands apart and changes no
 * settings.
 */
#include "storage/MachineConfigFile.h"

#include "platform/NumberText.h"
#include "storage/Folders.h"
#include "storage/SafeFile.h"
#include "storage/TextHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace {

struct Layout {
    int lines;      // lines with a reading window and a Kappa
    int windows;    // position of the first reading window
    int kappa;      // position of the first Kappa
    int opening;    // position of the magnet opening point
    int distances;  // position of the first exit distance
    int size;
    int stringExits;  // exit distances carried by the configuration string
};

constexpr Layout kSixLines{6, 20, 44, 106, 108, 167, 30};
constexpr Layout kFourLines{4, 20, 36, 90, 92, 151, 16};
constexpr int kExits = 30;
// Between the Kappas and the opening point; never read back.
const QByteArray kFiller = QByteArray("1000").repeated(8) + "000000";

QString FileName(const QString& dataDir)
{
    return FileInFolder(dataDir, QStringLiteral("c31.cfg"));
}

// Only the layout's own lines get a window and a Kappa: with four lines, entries 5 and 6 keep what
// the caller had. The string is left to Load, which builds it afterwards.
void SetDefaults(TMachineConfig& m, const Layout& layout)
{
    m.ControlPortIndex = 1;
    m.AuxPortIndex = 0;
    m.LineCount = 4;
    m.ExitCount = 15;
    m.CupsPerLine = 100;
    m.MagnetActivationType = 2;
    m.TotalsInGrams = 1;
    m.PrintGramWeights = 1;
    m.ArchivingEnabled = 1;
    m.PrintLotAtEnd = 1;
    m.RemoteTransmission = 1;
    m.EncoderZeroPhase = 0;
    for (int i = 1; i <= layout.lines; ++i) {
        m.ReadWindowStart[i] = 20;
        m.ReadWindowEnd[i] = 60;
        m.LineKappa[i] = 1000;
    }
    m.MagnetOpening = 10;
    for (int e = 1; e <= kExits; ++e)
        m.ExitDistance[e] = 2;
}

// A field that holds no whole number leaves value as it was, so the struct's earlier content is
// the fallback.
void ReadNumber(const QByteArray& record, int position, int length, int& value)
{
    if (const auto v = WholeNumber(QString::fromLatin1(record.mid(position - 1, length))))
        value = *v;
}

// Past the end of a short record the zero character matches none of the characters tested for, so
// the flags go to 0 there instead of keeping their value.
char At(const QByteArray& record, int position)
{
    return position <= record.size() ? record[position - 1] : '\0';
}

void ReadRecord(TMachineConfig& m, const QByteArray& record, const Layout& layout)
{
    ReadNumber(record, 2, 1, m.ControlPortIndex);
    ReadNumber(record, 4, 1, m.AuxPortIndex);
    ReadNumber(record, 5, 1, m.LineCount);
    ReadNumber(record, 6, 2, m.ExitCount);
    ReadNumber(record, 8, 4, m.CupsPerLine);
    // The characters '0' and '1' stand for types 1 and 2. Another character keeps the type already
    // held, unlike the flags below, which then become 0.
    if (At(record, 12) == '0')
        m.MagnetActivationType = 1;
    else if (At(record, 12) == '1')
        m.MagnetActivationType = 2;
    m.TotalsInGrams = At(record, 13) == '1' ? 1 : 0;
    m.PrintGramWeights = At(record, 14) == 'S' ? 1 : 0;
    m.ArchivingEnabled = At(record, 15) == 'S' ? 1 : 0;
    m.PrintLotAtEnd = At(record, 16) == 'S' ? 1 : 0;
    m.RemoteTransmission = At(record, 17) == 'S' ? 1 : 0;
    ReadNumber(record, 18, 2, m.EncoderZeroPhase);
    for (int i = 1; i <= layout.lines; ++i) {
        ReadNumber(record, layout.windows + 4 * (i - 1), 2, m.ReadWindowStart[i]);
        ReadNumber(record, layout.windows + 2 + 4 * (i - 1), 2, m.ReadWindowEnd[i]);
        ReadNumber(record, layout.kappa + 4 * (i - 1), 4, m.LineKappa[i]);
    }
    ReadNumber(record, layout.opening, 2, m.MagnetOpening);
    for (int e = 1; e <= kExits; ++e)
        ReadNumber(record, layout.distances + 2 * (e - 1), 2, m.ExitDistance[e]);
}

QString Field(int value, int width)
{
    return PadLeft(QString::number(value), width);
}

// Expects clamped values, since a number wider than its field would shift all that follows. The
// string is not the file's record: cups take 3 characters instead of 4, and the four-line string
// carries 16 of the 30 exit distances.
QString BuildString(const TMachineConfig& m, const Layout& layout)
{
    QString s = Field(m.LineCount, 1) + Field(m.ExitCount, 2) + Field(m.CupsPerLine, 3) + Field(m.EncoderZeroPhase, 2);
    for (int i = 1; i <= layout.lines; ++i)
        s += Field(m.ReadWindowStart[i], 2) + Field(m.ReadWindowEnd[i], 2);
    for (int i = 1; i <= layout.lines; ++i)
        s += Field(m.LineKappa[i], 4);
    // Types other than 1 and 2 must not get here: a 3 would give '0' in the string and '1' in the
    // file.
    s += m.MagnetActivationType == 2 ? QLatin1Char('1') : QLatin1Char('0');
    s += Field(m.MagnetOpening, 2);
    for (int e = 1; e <= layout.stringExits; ++e)
        s += Field(m.ExitDistance[e], 2);
    // Fields are padded with blanks and filled with zeros in one go: 4 lines, 15 exits, 100 cups
    // and phase 0 begin 41510000.
    return SpacesToZeros(s);
}

QByteArray Zeroed(int value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

// The counterpart of ReadRecord; the default settings begin 1190415010011SSSS00, characters 1 to
// 19. Zeroed pads but does not cut, so the values must be clamped before.
QByteArray BuildRecord(const TMachineConfig& m, const Layout& layout)
{
    QByteArray r;
    r += '1';
    r += Zeroed(m.ControlPortIndex, 1);
    r += '9';
    r += Zeroed(m.AuxPortIndex, 1);
    // Gives a single digit only for 0..9, which the clamp to 1..6 ensures.
    r += char('0' + m.LineCount);
    r += Zeroed(m.ExitCount, 2) + Zeroed(m.CupsPerLine, 4);
    r += m.MagnetActivationType == 1 ? '0' : '1';
    r += m.TotalsInGrams == 1 ? '1' : '0';
    for (int flag : {m.PrintGramWeights, m.ArchivingEnabled, m.PrintLotAtEnd, m.RemoteTransmission})
        r += flag == 1 ? 'S' : 'N';
    r += Zeroed(m.EncoderZeroPhase, 2);
    for (int i = 1; i <= layout.lines; ++i)
        r += Zeroed(m.ReadWindowStart[i], 2) + Zeroed(m.ReadWindowEnd[i], 2);
    for (int i = 1; i <= layout.lines; ++i)
        r += Zeroed(m.LineKappa[i], 4);
    r += kFiller;
    r += Zeroed(m.MagnetOpening, 2);
    for (int e = 1; e <= kExits; ++e)
        r += Zeroed(m.ExitDistance[e], 2);
    return r;
}

// The layout the file is in, told by its length: a record of 167 characters or more is the 6-line
// one, a complete 4-line record (151 characters, a line end after it at most) the 4-line one; a
// shorter file is read in the layout asked for.
const Layout& FileLayout(qint64 size, const Layout& asked)
{
    // The longer size is tested first because such a file would pass the test for four lines as
    // well.
    if (size >= kSixLines.size)
        return kSixLines;
    if (size >= kFourLines.size)
        return kFourLines;
    return asked;
}

// The string is built from the values held to their fields' ranges, so that no value the unit
// cannot take (a negative number, a number wider than its field) reaches it.
QString BuildLimitedString(const TMachineConfig& m, const Layout& layout)
{
    // The copy keeps the caller's values as read: 1200 cups stay 1200 in the struct while the
    // string says 999.
    TMachineConfig limited = m;
    ClampMachineConfig(limited);
    return BuildString(limited, layout);
}

bool Load(const Layout& stringLayout, const QString& dataDir, TMachineConfig& m, QString* error)
{
    const QString path = FileName(dataDir);
    QByteArray record;
    bool read = true;
    // A missing file is no failure: the defaults are taken, the result stays true and no file is
    // created.
    if (!QFileInfo::exists(path)) {
        SetDefaults(m, stringLayout);
    } else if ((read = ReadFileBytes(path, record, error))) {
        const Layout& layout = FileLayout(record.size(), stringLayout);
        ReadRecord(m, record.left(layout.size), layout);
    }
    // Built after a failed read too, from the values m held before the call.
    m.MachineConfigString = BuildLimitedString(m, stringLayout);
    return read;
}

// The 6-line layout, except for the older unit's saves into a file that is not already in it: those
// write the 4-line record alone, cut to its length, so that every later reading tells the layout.
bool Save(const Layout& stringLayout, const QString& dataDir, TMachineConfig& m, QString* error)
{
    const QString path = FileName(dataDir);
    // Clamping comes before both builders, which rely on it, and the caller gets the limited
    // values back.
    ClampMachineConfig(m);
    const QFileInfo info(path);
    const bool fourLines = &stringLayout == &kFourLines && !(info.exists() && info.size() >= kSixLines.size);
    const Layout& fileLayout = fourLines ? kFourLines : kSixLines;
    const QByteArray record = BuildRecord(m, fileLayout);
    m.MachineConfigString = BuildString(m, stringLayout);
    if (fourLines)
        return ReplaceFile(path, record, path + QStringLiteral(".new"), error);
    // Writing 167 characters makes a four-line file long enough to be told as six-line at the next
    // reading.
    return WriteFileStart(path, record, true, error);
}

}  // namespace

bool CheckMachineConfigFile(const QString& path, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    QByteArray record;
    if (!ReadFileBytes(path, record, nullptr))
        return fail(QStringLiteral("il file non si può leggere"));
    // One line end at most is taken off. CR LF has to be tried first: removing just the LF of a
    // six-line record would leave the CR and a length of 168.
    for (const char* end : {"\r\n", "\n", "\r"}) {
        if (record.endsWith(end)) {
            record.chop(qsizetype(qstrlen(end)));
            break;
        }
    }
    // The length must match exactly, whereas FileLayout accepts longer files. From here on the
    // positions looked at lie inside the record.
    if (record.size() != kSixLines.size && record.size() != kFourLines.size)
        return fail(QStringLiteral("è lungo %1 caratteri invece di %2 (o %3)")
                        .arg(record.size())
                        .arg(kSixLines.size)
                        .arg(kFourLines.size));
    const Layout& layout = record.size() == kSixLines.size ? kSixLines : kFourLines;
    auto badAt = [&fail](int position) {
        return fail(QStringLiteral("il carattere in posizione %1 non è valido").arg(position));
    };
    // Positions 1 and 3 hold constants that BuildRecord writes and ReadRecord passes over.
    if (At(record, 1) != '1')
        return badAt(1);
    if (At(record, 3) != '9')
        return badAt(3);
    for (int position : {12, 13})
        if (At(record, position) != '0' && At(record, position) != '1')
            return badAt(position);
    for (int position = 14; position <= 17; ++position)
        if (At(record, position) != 'S' && At(record, position) != 'N')
            return badAt(position);
    struct Field {
        int position;
        int length;
        int low;
        int high;
    };
    // These are the ranges accepted in a file, not those of ClampMachineConfig: 1200 cups pass
    // here and become 999 when saved. The filler is not listed, as reading does not use it.
    std::vector<Field> fields = {{2, 1, 0, 9},
                                 {4, 1, 0, 9},
                                 {5, 1, 1, 6},
                                 {6, 2, 1, kExits},
                                 {8, 4, 0, 9999},
                                 {18, 2, 0, 99},
                                 {layout.opening, 2, 0, 99}};
    for (int i = 1; i <= layout.lines; ++i) {
        fields.push_back({layout.windows + 4 * (i - 1), 2, 0, 99});
        fields.push_back({layout.windows + 2 + 4 * (i - 1), 2, 0, 99});
        fields.push_back({layout.kappa + 4 * (i - 1), 4, 0, 9999});
    }
    for (int e = 1; e <= kExits; ++e)
        fields.push_back({layout.distances + 2 * (e - 1), 2, 0, 99});
    // The first bad field in table order is reported, so a bad opening point is named before a bad
    // window that stands earlier in the record.
    for (const Field& f : fields) {
        const auto v = WholeNumber(QString::fromLatin1(record.mid(f.position - 1, f.length)));
        if (!v || *v < f.low || *v > f.high)
            return fail(
                QStringLiteral("il campo in posizione %1 (%2 caratteri) non è valido").arg(f.position).arg(f.length));
    }
    return true;
}

bool LoadMachineConfig(const QString& dataDir, TMachineConfig& config, QString* error)
{
    return Load(kSixLines, dataDir, config, error);
}

// The file's length still decides how it is read; asking for four lines settles the string, the
// defaults and the reading of a file below 151 characters.
bool LoadMachineConfig4(const QString& dataDir, TMachineConfig& config, QString* error)
{
    return Load(kFourLines, dataDir, config, error);
}

bool SaveMachineConfig(const QString& dataDir, TMachineConfig& config, QString* error)
{
    return Save(kSixLines, dataDir, config, error);
}

bool SaveMachineConfig4(const QString& dataDir, TMachineConfig& config, QString* error)
{
    return Save(kFourLines, dataDir, config, error);
}

// Limits follow the narrowest field a number is written to: cups stop at 999 for the string's 3
// characters, though the record has 4. The on/off flags are left alone, because the builders
// compare them with 1 and write one character either way.
void ClampMachineConfig(TMachineConfig& m)
{
    m.ControlPortIndex = std::clamp(m.ControlPortIndex, 0, 9);
    m.AuxPortIndex = std::clamp(m.AuxPortIndex, 0, 9);
    m.LineCount = std::clamp(m.LineCount, 1, 6);
    m.ExitCount = std::clamp(m.ExitCount, 1, 30);
    m.CupsPerLine = std::clamp(m.CupsPerLine, 0, 999);
    m.EncoderZeroPhase = std::clamp(m.EncoderZeroPhase, 0, 99);
    // All six lines whatever the layout, since a save for four lines may still write the six-line
    // record.
    for (int i = 1; i <= 6; ++i) {
        m.ReadWindowStart[i] = std::clamp(m.ReadWindowStart[i], 0, 99);
        m.ReadWindowEnd[i] = std::clamp(m.ReadWindowEnd[i], 0, 99);
        m.LineKappa[i] = std::clamp(m.LineKappa[i], 0, 9999);
    }
    m.MagnetOpening = std::clamp(m.MagnetOpening, 0, 99);
    // 1 or 2 only: the string and the file tell the two apart by different tests.
    m.MagnetActivationType = std::clamp(m.MagnetActivationType, 1, 2);
    for (int e = 1; e <= kExits; ++e)
        m.ExitDistance[e] = std::clamp(m.ExitDistance[e], 0, 99);
}

// Three characters, or four from a duration of 100 up: tarePerCup false with duration 5 gives L05,
// an incremental step of 9 with duration 300 gives 6255.
QString MachineConfigSuffix(bool tarePerCup, bool tareIncremental, int tareIncStep, int magnetDuration)
{
    QString mode;
    if (!tarePerCup)
        mode = QStringLiteral("L");
    else if (!tareIncremental)
        mode = QStringLiteral("T");
    else
        mode = QString::number(std::clamp(tareIncStep, 1, 6));
    // The duration as the writer of the settings keeps it: 0 to 255.
    return mode + SpacesToZeros(PadLeft(QString::number(std::clamp(magnetDuration, 0, 255)), 2));
}

// Adds to the string as it stands, so it belongs after each load or save; two calls in a row leave
// two suffixes.
void AppendMachineConfigSuffix(TMachineConfig& config, bool tarePerCup, bool tareIncremental, int tareIncStep,
                               int magnetDuration)
{
    config.MachineConfigString += MachineConfigSuffix(tarePerCup, tareIncremental, tareIncStep, magnetDuration);
}
