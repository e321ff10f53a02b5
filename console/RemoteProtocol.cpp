/*
 * Turns received bytes into command lines and converts settings to and from fixed-position text.
 * TakeLine works on a single read and hands back a count that the caller passes in again with the
 * next one. ConfigText writes the fields without separators, so ReadConfigFields finds them by
 * position alone and the two layouts must change together. Reading and storing are separate steps:
 * StoreConfigFields checks nothing itself and relies on fields that ReadConfigFields accepted.
 */
#include "console/RemoteProtocol.h"

#include "platform/NumberText.h"
#include "storage/TextHelpers.h"

namespace RemoteProtocol {

// With unendedBefore 5, the read "ab\r\ncd" gives the line "ab" and an UnendedBytes of 2, since
// the LF restarts the count. An empty read gives no line and returns the count unchanged.
TakenLine TakeLine(const QByteArray& read, int unendedBefore)
{
    TakenLine taken;
    int run = unendedBefore;
    bool ended = false;
    for (const char byte : read) {
        if (byte == '\n') {
            // The 1024th byte still passes and the next one sets TooLong, which stays set even if
            // an LF follows in the same read.
            ended = true;
            run = 0;
        } else if (byte != '\r' && ++run > kMaxLineBytes) {
            taken.TooLong = true;
        }
    }
    taken.UnendedBytes = run;
    if (!ended)
        return taken;
    const qsizetype cr = read.indexOf('\r');
    // The line runs to the first CR even across an LF, so its length needs its own check: 600
    // bytes, an LF, 600 bytes and a CR make a line of 1201 although neither run passes the bound.
    taken.Line = cr >= 0 ? read.left(cr) : QByteArray();
    if (taken.Line->size() > kMaxLineBytes)
        taken.TooLong = true;
    return taken;
}

namespace {

QString Number(int value, int width)
{
    return PadLeft(QString::number(value), width);
}

}  // namespace

QString WeightFactorLine(const std::array<int, 7>& lineKappa)
{
    QString text;
    for (int line = 1; line <= 4; ++line)
        text += Number(lineKappa[size_t(line)], 4) + QLatin1Char(' ');
    return text;
}

QString ConfigText(const TMachineConfig& m, const TInstallSettings& install, int weightMultiplier)
{
    // Characters 1 to 17. The magnet digit packs two settings: activation type 2 with three steps
    // is sent as 4, without them as 2.
    QString text = Number(m.LineCount, 1) + Number(m.ExitCount, 2) + Number(install.TareDelay, 3) +
                   Number(m.CupsPerLine, 3) + Number(m.EncoderZeroPhase, 2) +
                   (install.EncoderDirection == 1 ? QLatin1Char('1') : QLatin1Char('0')) +
                   QString::number(m.MagnetActivationType + 2 * (install.MagnetThreeStep ? 1 : 0)) +
                   Number(m.ControlPortIndex, 1) + Number(m.AuxPortIndex, 1) + Number(m.MagnetOpening, 2);
    // Starts fill characters 18 to 25, ends 26 to 33 and exit distances 34 to 65; the multiplier
    // comes last, as 1 when it is not positive.
    for (int line = 1; line <= 4; ++line)
        text += Number(m.ReadWindowStart[size_t(line)], 2);
    for (int line = 1; line <= 4; ++line)
        text += Number(m.ReadWindowEnd[size_t(line)], 2);
    for (int exit = 1; exit <= 16; ++exit)
        text += Number(m.ExitDistance[size_t(exit)], 2);
    text += weightMultiplier > 0 ? QString::number(weightMultiplier) : QStringLiteral("1");
    return text;
}

namespace {

// One numeric field at a 1-based position, within its range.
bool ReadField(const QString& fields, int position, int width, int min, int max, int& out)
{
    const std::optional<int> value = WholeNumber(fields.mid(position - 1, width));
    if (!value || *value < min || *value > max)
        return false;
    // Written only on success, so a refused field leaves out as it was.
    out = *value;
    return true;
}

}  // namespace

std::optional<ConfigFields> ReadConfigFields(const QString& f)
{
    ConfigFields c;
    // The size test covers character 12, the encoder direction, which is not read as a number;
    // without it the at(11) below could run past the end.
    bool ok = ReadField(f, 1, 1, 1, 6, c.LineCount) && ReadField(f, 2, 2, 1, 30, c.ExitCount) &&
              ReadField(f, 4, 3, 0, 255, c.TareDelay) && ReadField(f, 7, 3, 0, 999, c.CupsPerLine) &&
              ReadField(f, 10, 2, 0, 99, c.EncoderZeroPhase) && f.size() >= 12 &&
              ReadField(f, 13, 1, 1, 4, c.MagnetMode) && ReadField(f, 14, 1, 0, 9, c.ControlPortIndex) &&
              ReadField(f, 15, 1, 0, 9, c.AuxPortIndex) && ReadField(f, 16, 2, 0, 99, c.MagnetOpening);
    for (int line = 1; line <= 4 && ok; ++line)
        ok = ReadField(f, 18 + 2 * (line - 1), 2, 0, 99, c.ReadWindowStart[size_t(line)]) &&
             ReadField(f, 26 + 2 * (line - 1), 2, 0, 99, c.ReadWindowEnd[size_t(line)]);
    for (int exit = 1; exit <= 16 && ok; ++exit)
        ok = ReadField(f, 34 + 2 * (exit - 1), 2, 0, 99, c.ExitDistance[size_t(exit)]);
    if (!ok)
        return std::nullopt;
    // Any character but 1 means direction 0 and is not refused.
    c.EncoderDirection = f.at(11) == QLatin1Char('1') ? 1 : 0;
    return c;
}

std::optional<KappaField> ReadKappaField(const QString& line)
{
    KappaField k;
    // The command word and its blank take 10 characters, so in "set_kappa 2 1050" the line digit
    // is at index 10 and the factor starts at index 12. A shorter text leaves a null character
    // here.
    k.Line = line.size() > 10 ? line.at(10) : QChar();
    const std::optional<int> value = WholeNumber(line.mid(12, 4));
    if (!value || *value < 0 || *value > 9999)
        return std::nullopt;
    k.Kappa = *value;
    return k;
}

bool TraceArgumentValid(const QString& argument)
{
    if (argument.size() < 2 || argument.at(0) < QLatin1Char('1') || argument.at(0) > QLatin1Char('6'))
        return false;
    // "3100 " passes, while "3" and "3 " fail for want of a digit after the line digit, and "31 2"
    // fails because something follows the blank.
    qsizetype i = 1;
    while (i < argument.size() && argument.at(i) >= QLatin1Char('0') && argument.at(i) <= QLatin1Char('9'))
        ++i;
    if (i == 1)
        return false;
    while (i < argument.size() && argument.at(i) == QLatin1Char(' '))
        ++i;
    return i == argument.size();
}

void StoreConfigFields(const ConfigFields& f, TMachineConfig& m, TInstallSettings& install)
{
    m.LineCount = f.LineCount;
    m.ExitCount = f.ExitCount;
    install.TareDelay = f.TareDelay;
    m.CupsPerLine = f.CupsPerLine;
    m.EncoderZeroPhase = f.EncoderZeroPhase;
    install.EncoderDirection = f.EncoderDirection;
    // Undoes the packing of ConfigText: mode 3 is type 1 with three steps, mode 2 is type 2
    // without.
    install.MagnetThreeStep = f.MagnetMode > 2;
    m.MagnetActivationType = f.MagnetMode > 2 ? f.MagnetMode - 2 : f.MagnetMode;
    m.ControlPortIndex = f.ControlPortIndex;
    m.AuxPortIndex = f.AuxPortIndex;
    m.MagnetOpening = f.MagnetOpening;
    for (size_t line = 1; line <= 4; ++line) {
        m.ReadWindowStart[line] = f.ReadWindowStart[line];
        m.ReadWindowEnd[line] = f.ReadWindowEnd[line];
    }
    for (size_t exit = 1; exit <= 16; ++exit)
        m.ExitDistance[exit] = f.ExitDistance[exit];
}

}  // namespace RemoteProtocol
