#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace orv::config {

// The longest value text handed back by the readers, in characters.
inline constexpr int kMaxValueLength = 2047;

// The parsed content of a Windows-style INI file: "[section]" header lines and
// "key=value" lines. Section and key names compare case-insensitively, as the
// Windows private-profile functions compare them; the first section of a name
// and the first key of a name in it are the ones used. Writes change the
// document in place: line order, comments and unknown lines are kept.
class IniDocument {
  public:
    IniDocument() = default;
    static IniDocument parse(const QString& text);
    // The document as file text, every line ended by the line break of the
    // parsed text ("\r\n" or "\n"; "\n" for a new document).
    QString toText() const;

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;

    // The value, trimmed, cut to kMaxValueLength characters; the default
    // when the section or key is missing.
    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Decimal, or hexadecimal with a leading "0x"; a missing key or a value
    // that is not a number gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // The same, with no value when the key is missing or not a number.
    std::optional<int> tryReadInteger(const QString& section, const QString& key) const;
    // An integer value; any non-zero value is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // The whole value, trimmed, however long: for the files whose format is
    // the program's own (the toolbar layout), not the settings.
    QString readWholeString(const QString& section, const QString& key) const;
    // Every key = value pair of the section, in file order.
    QList<QPair<QString, QString>> readSection(const QString& section) const;

    // Sets a key, creating the section and the key when missing. Line breaks
    // in the value become spaces, so that a value can never add lines. The
    // value is written whole, however long; writing back the first
    // kMaxValueLength characters of a longer stored value (what the readers
    // gave) keeps the stored value.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

  private:
    struct Line {
        enum class Kind { Other, Section, Entry };
        Kind kind = Kind::Other;
        QString text;   // the line as it stands in the file
        QString name;   // section name or key, trimmed
        QString value;  // entry value, trimmed
    };

    // Index of the header of the first section named so, or -1.
    qsizetype findSection(const QString& section) const;
    // One past the last line of the section whose header is at sectionIndex.
    qsizetype sectionEnd(qsizetype sectionIndex) const;
    qsizetype findEntry(const QString& section, const QString& key) const;

    QList<Line> lines_;
    QString lineBreak_ = QStringLiteral("\n");
};

// A failed write of a file; what() is "Unable to write to " + the path.
class WriteError : public std::runtime_error {
  public:
    explicit WriteError(const QString& path);
    const QString& path() const { return path_; }

  private:
    QString path_;
};

// An INI file on disk. Each call opens the file, does its work and closes it.
class IniFile {
  public:
    explicit IniFile(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    // The file's content; an empty document when the file is missing or
    // cannot be read. Decoded by decodeUtf8OrWindows1252().
    IniDocument load() const;
    // Writes the document as UTF-8 through a temporary file, creating the
    // file when missing, readable and writable by its owner only; a rewrite
    // keeps the file's permissions. Throws WriteError on failure.
    void save(const IniDocument& document) const;
    // Loads, lets `change` edit the document and saves it: one group of
    // changes in one read and one write. Throws WriteError when the file
    // exists but cannot be read (saving would lose its other settings) or
    // cannot be written.
    void update(const std::function<void(IniDocument&)>& change) const;

  private:
    QString path_;
};

// The settings file "Orvane2.ini" in the program folder.
QString settingsFilePath();

}  // namespace orv::config
