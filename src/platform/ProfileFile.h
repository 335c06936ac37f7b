#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An INI file read and written one key at a time, the way the classic profile functions
// do it: section and key names compare without regard to case, keys are listed in file
// order, a write creates the file and the section on first use and leaves every other
// line as it stood. Each write goes straight to disk through a save-to-temporary-and-
// rename, so a refused or failed write never damages the file.
class ProfileFile
{
public:
    static constexpr int MaxStringLength = 1023;

    explicit ProfileFile(QString path);

    // Parses bytes as the file's contents; never fails.
    static ProfileFile fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    const QString &filePath() const { return m_path; }

    std::optional<QString> value(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal, "0x"/"0X" hexadecimal (longer than two characters) or "$" hexadecimal;
    // anything else, or a missing key, gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    QStringList readSectionKeys(const QString &section) const;

    // Each write re-reads the file, changes the one line and saves it. Throws
    // QuillaneError("Unable to write to <path>") when the file cannot be written.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void eraseSection(const QString &section);

    // Integer parsing with the rules of readInteger; nullopt when invalid.
    static std::optional<int> parseInteger(const QString &text);

private:
    struct Line
    {
        QByteArray raw;     // as it stands in the file, without its line end
        QString section;    // set for a "[name]" line
        QString key;        // set for a "key=value" line
        bool isSection = false;
        bool isKey = false;
    };

    void parse(const QByteArray &bytes);
    void reload();
    void save() const;
    int findSection(const QString &section) const;
    int sectionEnd(int sectionLine) const;
    static Line makeLine(const QByteArray &raw);

    QString m_path;
    QList<Line> m_lines;
    QByteArray m_lineEnd = "\n";
};
