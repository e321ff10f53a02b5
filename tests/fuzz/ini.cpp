// The INI engine. The input is a file, then lines of commands: "r" section NUL key (read),
// "w" section NUL key NUL value (write), "d" section NUL key (delete a key), "e" section (erase a
// section), each ended by a byte 0xFF; the file is what comes before the first 0xFF 0xFE.
#include "FuzzSupport.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Names the program itself uses: letters, digits and '_'.
bool PlainName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('_'))
            return false;
    return true;
}

// A value that reads back as written: no blanks around it, no pair of quotes around it.
bool PlainValue(const QString& value)
{
    if (value != value.trimmed())
        return false;
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    const QByteArray input = fuzz::Bytes(data, size);
    const qsizetype split = input.indexOf("\xFF\xFE");
    const QByteArray file = split < 0 ? input : input.left(split);
    const QByteArray commands = split < 0 ? QByteArray() : input.mid(split + 2);

    const QString path = fuzz::Scratch() + QStringLiteral("/fuzz.ini");
    fuzz::WriteFile(path, file);
    IniFile ini(path);
    // A file read and not changed is written back byte for byte.
    Check(ini.Bytes() == file);

    for (const QByteArray& command : commands.split('\xFF')) {
        if (command.isEmpty())
            continue;
        const QList<QByteArray> parts = command.mid(1).split('\0');
        const QString section = Ansi::Decode(parts.value(0));
        const QString key = Ansi::Decode(parts.value(1));
        const QString value = Ansi::Decode(parts.value(2));
        switch (command.at(0)) {
        case 'r':
            ini.ReadString(section, key, QStringLiteral("-"));
            ini.ReadInteger(section, key, -1);
            ini.ReadBool(section, key, false);
            break;
        case 'w': {
            const QByteArray before = ini.Bytes();
            ini.WriteString(section, key, value);
            const bool refusable = (section + key + value).contains(QLatin1Char('\r')) ||
                                   (section + key + value).contains(QLatin1Char('\n'));
            if (refusable)
                Check(ini.Bytes() == before);
            else if (PlainName(section) && PlainName(key) && PlainValue(value))
                Check(ini.ReadString(section, key, QStringLiteral("-")) == value);
            break;
        }
        case 'd': ini.DeleteKey(section, key); break;
        case 'e': ini.EraseSection(section); break;
        default: break;
        }
    }

    // What is in memory is what a fresh read of the written bytes finds.
    if (!ini.RefusedKey().isEmpty())
        return 0;
    Check(ini.UpdateFile());
    IniFile reread(path);
    Check(reread.Bytes() == ini.Bytes());
    for (const QByteArray& command : commands.split('\xFF')) {
        const QList<QByteArray> parts = command.mid(1).split('\0');
        const QString section = Ansi::Decode(parts.value(0));
        const QString key = Ansi::Decode(parts.value(1));
        Check(reread.ReadString(section, key, QStringLiteral("-")) ==
              ini.ReadString(section, key, QStringLiteral("-")));
    }
    return 0;
}
