#include "platform/IniFile.h"

#include "platform/Ansi.h"
#include "platform/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Added lines get this ending, even in a file whose other lines end in LF.
const QByteArray kCrLf("\r\n");
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool HasLineEnd(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

bool SameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The section name of a header line "[name]"; nothing for any other line.
std::optional<QString> HeaderName(const QByteArray& bytes)
{
    const QString text = Ansi::Decode(bytes).trimmed();
    if (!text.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    // A header without its closing bracket still counts: "[Main" and "[ Main ] x" both give
    // "Main".
    return (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
}

// Position of the '=' of a key line; nothing for comments, headers and lines without '='.
std::optional<qsizetype> EqualsOf(const QByteArray& bytes)
{
    const QString text = Ansi::Decode(bytes);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // The position is sought in the untrimmed text because FindKey uses it as a byte offset, which
    // relies on decoding giving one character per byte. The first '=' counts, so "a=b=c" is key
    // "a" with value "b=c".
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return eq;
}

QString Unquote(const QString& value)
{
    // The size test keeps a lone quote character from being taken as a pair.
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        return value.mid(1, value.size() - 2);
    return value;
}

}  // namespace

IniFile::IniFile(const QString& fileName) : fileName_(fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file leaves the flag false, so UpdateFile may create it. A file that exists
        // but cannot be opened sets it, which blocks saving.
        unreadable_ = file.exists();
        return;
    }
    QByteArray all = file.readAll();
    // The mark is taken off before splitting; otherwise a header on the first line would not start
    // with '['.
    if (all.startsWith(kUtf8Bom)) {
        bom_ = kUtf8Bom;
        all.remove(0, kUtf8Bom.size());
    }
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != '\n' && all[end] != '\r')
            ++end;
        // The last line has no line end. A file that does end in one leaves the outer loop
        // instead, without an extra empty line.
        if (end == all.size()) {
            lines_.push_back({all.mid(start), QByteArray()});
            break;
        }
        // CR LF counts as one line end. In "a=1\r\nb=2" the first line ends at 3, eolLength is 2
        // and the next line starts at 5.
        const qsizetype eolLength = (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') ? 2 : 1;
        lines_.push_back({all.mid(start, end - start), all.mid(end, eolLength)});
        start = end + eolLength;
    }
}

std::optional<qsizetype> IniFile::FindSection(const QString& section) const
{
    for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
        const auto name = HeaderName(lines_[i].bytes);
        if (name && SameName(*name, section))
            return i;
    }
    return std::nullopt;
}

qsizetype IniFile::SectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    // Any header ends the section, even one that repeats its name.
    while (i < qsizetype(lines_.size()) && !HeaderName(lines_[i].bytes))
        ++i;
    return i;
}

std::optional<IniFile::KeyLine> IniFile::FindKey(const QString& section, const QString& key) const
{
    const auto header = FindSection(section);
    if (!header)
        return std::nullopt;
    const qsizetype end = SectionEnd(*header);
    // The scan starts below a header, so keys above the first header of the file are never found.
    for (qsizetype i = *header + 1; i < end; ++i) {
        const QByteArray& bytes = lines_[i].bytes;
        const auto eq = EqualsOf(bytes);
        if (!eq || !SameName(Ansi::Decode(bytes.left(*eq)), key))
            continue;
        // For "Width=80" the '=' is at 5 and the value starts at 6.
        return KeyLine{i, *eq + 1};
    }
    return std::nullopt;
}

QString IniFile::SystemFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/orvane");
}

bool IniFile::SectionExists(const QString& section) const
{
    return FindSection(section).has_value();
}

bool IniFile::CheckSyntax(QString* error) const
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (unreadable_)
        return fail(QStringLiteral("il file non si può leggere"));
    bool inSection = false;
    for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
        const QByteArray& bytes = lines_[i].bytes;
        const QString line = QStringLiteral("riga %1").arg(i + 1);
        for (const char c : bytes)
            if ((uchar(c) < 0x20 && c != '\t') || uchar(c) == 0x7f)
                return fail(line + QStringLiteral(": contiene caratteri non di testo"));
        const QString text = Ansi::Decode(bytes).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#')))
            continue;
        if (text.startsWith(QLatin1Char('['))) {
            if (!text.endsWith(QLatin1Char(']')) || text.size() < 3)
                return fail(line + QStringLiteral(": intestazione di sezione non valida"));
            inSection = true;
            continue;
        }
        const auto eq = EqualsOf(bytes);
        if (!eq || Ansi::Decode(bytes.left(*eq)).trimmed().isEmpty())
            return fail(line + QStringLiteral(": non è una riga chiave=valore"));
        if (!inSection)
            return fail(line + QStringLiteral(": chiave fuori da ogni sezione"));
    }
    if (!inSection)
        return fail(QStringLiteral("non contiene alcuna sezione"));
    return true;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return FindKey(section, key).has_value();
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const auto found = FindKey(section, key);
    if (!found)
        return def;
    // Trimming comes before unquoting, so blanks inside the quotes survive.
    return Unquote(Ansi::Decode(lines_[found->line].bytes.mid(found->valueStart)).trimmed());
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    return WholeNumber(ReadString(section, key, QString())).value_or(def);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // The default travels as 1 or 0. A text such as "true" is no whole number and so gives the
    // default.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (HasLineEnd(section) || HasLineEnd(key) || HasLineEnd(value)) {
        // Only the first refusal is named. Nothing in the class clears it, so every later
        // UpdateFile of this object fails too.
        if (refused_.isEmpty())
            refused_ = QStringLiteral("[%1] %2").arg(section.trimmed(), key.trimmed());
        return;
    }
    const QByteArray encoded = Ansi::Encode(value);
    if (const auto found = FindKey(section, key)) {
        Line& line = lines_[found->line];
        // Everything up to and including the '=' stays, as does the line end; old blanks and
        // quotes around the value go.
        line.bytes = line.bytes.left(found->valueStart) + encoded;
        return;
    }
    const Line keyLine{Ansi::Encode(key.trimmed()) + '=' + encoded, kCrLf};
    if (const auto header = FindSection(section)) {
        // Starting at the header puts the first key of an empty section right below it. Otherwise
        // the key follows the last key line: with the header at 4, keys at 5 and 6 and a blank
        // line at 7, it is inserted at 7 and the blank line moves down.
        qsizetype after = *header;
        const qsizetype end = SectionEnd(*header);
        for (qsizetype i = *header + 1; i < end; ++i)
            if (EqualsOf(lines_[i].bytes))
                after = i;
        // Without a line end here, the new key would run on in the same line.
        if (lines_[after].eol.isEmpty())
            lines_[after].eol = kCrLf;
        lines_.insert(lines_.begin() + after + 1, keyLine);
        return;
    }
    if (!lines_.empty() && lines_.back().eol.isEmpty())
        lines_.back().eol = kCrLf;
    lines_.push_back({'[' + Ansi::Encode(section.trimmed()) + ']', kCrLf});
    lines_.push_back(keyLine);
}

void IniFile::WriteText(const QString& section, const QString& key, const QString& value)
{
    if (Unquote(value.trimmed()) == value)
        WriteString(section, key, value);
    else
        WriteString(section, key, QLatin1Char('"') + value + QLatin1Char('"'));
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    // If the section holds the same key again further down, that one is found from now on.
    if (const auto found = FindKey(section, key))
        lines_.erase(lines_.begin() + found->line);
}

void IniFile::EraseSection(const QString& section)
{
    // A later section of the same name then becomes the one that reads and writes use.
    if (const auto header = FindSection(section))
        lines_.erase(lines_.begin() + *header, lines_.begin() + SectionEnd(*header));
}

QByteArray IniFile::Bytes() const
{
    QByteArray out = bom_;
    for (const Line& line : lines_)
        out += line.bytes + line.eol;
    return out;
}

bool IniFile::UpdateFile()
{
    error_.clear();
    const QFileInfo info(fileName_);
    if (unreadable_) {
        error_ = QStringLiteral("il file non si può leggere");  // writing would lose its keys
        return false;
    }
    if (!refused_.isEmpty()) {
        error_ = QStringLiteral("un a capo nel valore di %1").arg(refused_);
        return false;
    }
    if (info.exists() && (!info.isFile() || !info.isWritable())) {
        error_ = QStringLiteral("il file non si può scrivere");
        return false;
    }
    if (!QDir().mkpath(info.absolutePath())) {
        error_ = QStringLiteral("impossibile creare la cartella");
        return false;
    }
    QSaveFile file(fileName_);
    const QByteArray bytes = Bytes();
    // Unbuffered, so that a write cut short (a full disk) shows in write() itself: through the
    // buffer, the short write at commit() goes unnoticed and a truncated file replaces the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() ||
        !file.commit()) {
        error_ = file.errorString();
        return false;
    }
    return true;
}
