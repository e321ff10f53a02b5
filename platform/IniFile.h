#pragma once
// An INI file with the Windows profile rules the program was built on:
// - section and key names compared without regard to case, blanks around them ignored;
// - the first matching section, and in it the first matching key, wins;
// - values trimmed, one pair of matching surrounding quotes (" or ') removed;
// - lines without '=' and lines starting with ';' are kept but are no keys;
// - lines end in CR LF, LF or a CR alone; a UTF-8 byte-order mark at the start is skipped (and kept);
// - a missing file, section or key gives the caller's default;
// - writing a key replaces its value in place, adds a new key after the last key of its section
//   and a new section at the end of the file, and keeps every other byte (CR LF line ends included).
// The file is Windows-1252. Writes change the copy in memory; UpdateFile puts the whole file in place.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class IniFile {
public:
    // Reads the file; a missing or unreadable file reads as empty.
    explicit IniFile(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    // The folder a file name without a folder stands for (the profile functions' system folder):
    // the user's configuration folder of the program, ~/.config/orvane unless XDG_CONFIG_HOME says else.
    static QString SystemFolder();

    bool ValueExists(const QString& section, const QString& key) const;
    bool SectionExists(const QString& section) const;
    // Whether the file reads as an INI file: it could be read, it holds text only (no control
    // character but the tab), at least one section, and every other line is blank, a comment (';'
    // or '#'), a section header "[name]" or a key line "key=value" inside a section. False with the
    // first fault (its line) in *error.
    bool CheckSyntax(QString* error) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // The value as a whole number (leading blanks and a sign allowed); the default when the key is
    // missing or its value is not a whole number ("abc", "12abc", an empty value).
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // A whole number other than 0; the default when the value is not a whole number.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    // A section, key or value holding a CR or LF would change the file's lines: it is refused, the
    // copy in memory is left as it was and UpdateFile then fails without writing anything.
    void WriteString(const QString& section, const QString& key, const QString& value);
    // As WriteString, but a value that reading would change (blanks at its ends, a pair of quotes
    // around it) is written in double quotes, so that ReadString gives it back as it was.
    void WriteText(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    // Removes the first matching key line; nothing when it is missing.
    void DeleteKey(const QString& section, const QString& key);
    // Removes the first matching section: its header and every line up to the next header.
    void EraseSection(const QString& section);

    // Writes the whole file to a temporary file beside it and renames that into place, creating the
    // folder when it is missing. False when the file cannot be written; the old file is then intact.
    bool UpdateFile();
    QString ErrorString() const { return error_; }
    // "[section] key" of the first write refused for a line end; empty when none was.
    QString RefusedKey() const { return refused_; }

    // The file as UpdateFile would write it.
    QByteArray Bytes() const;

private:
    struct Line {
        QByteArray bytes;  // without its line end
        QByteArray eol;    // "\r\n", "\n", "\r" or empty for a last line without one
    };
    struct KeyLine {
        qsizetype line;
        qsizetype valueStart;  // byte offset just after the '='
    };

    std::optional<qsizetype> FindSection(const QString& section) const;
    // The end of the section starting at header: the next header or the end of the file.
    qsizetype SectionEnd(qsizetype header) const;
    std::optional<KeyLine> FindKey(const QString& section, const QString& key) const;

    QString fileName_;
    QByteArray bom_;  // a byte-order mark the file starts with
    std::vector<Line> lines_;
    QString error_;
    QString refused_;  // the first write refused, named for UpdateFile's error
    bool unreadable_ = false;
};
