/*
 * Reads and writes INI text as a list of lines that keeps every original line, so a rewrite
 * changes only the entries it touches. parse sorts each line into section, entry or plain text.
 * Lookups scan the lines in order and compare names without case. A write replaces an entry in
 * place or inserts it at its section's end, and it adds the section at the end of the file when
 * none exists. IniFile loads, saves through QSaveFile and runs read-change-save in update,
 * throwing WriteError when writing fails. Read values are cut to kMaxValueLength.
 */
#include "config/ini_file.h"

#include <QFile>
#include <QSaveFile>

#include "config/program_folder.h"
#include "config/text_encoding.h"

namespace orv::config {

namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString cutToMaxLength(const QString& value) {
    // When the cut would end on a high surrogate, that surrogate is dropped too, so the result has
    // kMaxValueLength - 1 characters.
    if (value.size() <= kMaxValueLength) return value;
    qsizetype length = kMaxValueLength;
    // Never leave half of a surrogate pair at the end.
    if (value.at(length - 1).isHighSurrogate()) --length;
    return value.left(length);
}

QString withoutLineBreaks(QString value) {
    // "\r\n" is replaced first so a Windows break becomes one space, not two.
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// Parses decimal text or "0x" hexadecimal text (up to 32 bits, read as the
// signed value of those bits), with an optional sign.
bool parseInteger(const QString& text, int& result) {
    // Only one leading sign is taken; a second sign fails the parse.
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.startsWith(QLatin1Char('-'));
        digits.remove(0, 1);
    }
    if (digits.isEmpty()) return false;
    bool ok = false;
    qlonglong magnitude = 0;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        digits.remove(0, 2);
        if (digits.isEmpty() || digits.size() > 8) return false;
        // The hex bits are read as unsigned and then cast to qint32: "0xFFFFFFFF" gives -1, and
        // "0x80000000" gives -2147483648.
        magnitude = static_cast<qint32>(digits.toUInt(&ok, 16));
    } else {
        for (QChar c : digits) {
            // isDigit also accepts non-ASCII digits; the check against '9' limits the text to
            // ASCII 0-9.
            if (!c.isDigit() || c.unicode() > '9') return false;
        }
        magnitude = digits.toLongLong(&ok, 10);
        // The limit grows by one for a negative number, so "-2147483648" is accepted while
        // "2147483648" fails.
        if (ok && magnitude > qlonglong(INT32_MAX) + (negative ? 1 : 0)) return false;
    }
    if (!ok) return false;
    // Negated in 64 bits before narrowing, so -2147483648 fits. For "-0xFFFFFFFF" the magnitude is
    // -1 and the result is 1.
    result = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace

IniDocument IniDocument::parse(const QString& text) {
    IniDocument document;
    // A single CRLF anywhere makes every line end in CRLF when the text is written back.
    if (text.contains(QStringLiteral("\r\n"))) document.lineBreak_ = QStringLiteral("\r\n");
    QStringList rawLines = text.split(QLatin1Char('\n'));
    // Text ending in a break splits into a trailing empty piece. toText adds a break after every
    // line, so keeping that piece would add a blank line on each save.
    if (!rawLines.isEmpty() && rawLines.last().isEmpty()) rawLines.removeLast();
    for (QString raw : rawLines) {
        if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        Line line;
        line.text = raw;
        QString trimmed = raw.trimmed();
        // A header with no ']' takes the rest of the line as its name.
        if (trimmed.startsWith(QLatin1Char('['))) {
            qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            line.kind = Line::Kind::Section;
            line.name = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
        } else if (!trimmed.startsWith(QLatin1Char(';')) && trimmed.contains(QLatin1Char('='))) {
            qsizetype equals = trimmed.indexOf(QLatin1Char('='));
            line.kind = Line::Kind::Entry;
            // Only the first '=' splits: "a=b=c" gives name "a" and value "b=c".
            line.name = trimmed.left(equals).trimmed();
            line.value = trimmed.mid(equals + 1).trimmed();
        }
        document.lines_.append(line);
    }
    return document;
}

QString IniDocument::toText() const {
    QString text;
    for (const Line& line : lines_) {
        text += line.text;
        text += lineBreak_;
    }
    return text;
}

qsizetype IniDocument::findSection(const QString& section) const {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        // The first matching section wins, so entries in a later section of the same name are
        // invisible to reads and writes.
        if (lines_[i].kind == Line::Kind::Section && sameName(lines_[i].name, section)) return i;
    }
    return -1;
}

qsizetype IniDocument::sectionEnd(qsizetype sectionIndex) const {
    qsizetype i = sectionIndex + 1;
    // Returns the index of the next header, or the line count, one past the section's last line.
    while (i < lines_.size() && lines_[i].kind != Line::Kind::Section)
        ++i;
    return i;
}

qsizetype IniDocument::findEntry(const QString& section, const QString& key) const {
    qsizetype start = findSection(section);
    if (start < 0) return -1;
    qsizetype end = sectionEnd(start);
    for (qsizetype i = start + 1; i < end; ++i) {
        if (lines_[i].kind == Line::Kind::Entry && sameName(lines_[i].name, key)) return i;
    }
    return -1;
}

bool IniDocument::hasSection(const QString& section) const {
    return findSection(section) >= 0;
}

bool IniDocument::hasKey(const QString& section, const QString& key) const {
    return findEntry(section, key) >= 0;
}

QString IniDocument::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    qsizetype i = findEntry(section, key);
    // The default is cut as well, so readString never returns more than kMaxValueLength
    // characters.
    if (i < 0) return cutToMaxLength(defaultValue);
    return cutToMaxLength(lines_[i].value);
}

int IniDocument::readInteger(const QString& section, const QString& key, int defaultValue) const {
    return tryReadInteger(section, key).value_or(defaultValue);
}

std::optional<int> IniDocument::tryReadInteger(const QString& section, const QString& key) const {
    qsizetype i = findEntry(section, key);
    if (i < 0) return std::nullopt;
    int value = 0;
    if (!parseInteger(lines_[i].value, value)) return std::nullopt;
    return value;
}

bool IniDocument::readBool(const QString& section, const QString& key, bool defaultValue) const {
    // A value that fails to parse, such as "yes", gives the default; "2" reads as true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QString IniDocument::readWholeString(const QString& section, const QString& key) const {
    qsizetype i = findEntry(section, key);
    // Unlike readString, the value is returned uncut.
    return i < 0 ? QString() : lines_[i].value;
}

QList<QPair<QString, QString>> IniDocument::readSection(const QString& section) const {
    QList<QPair<QString, QString>> pairs;
    qsizetype start = findSection(section);
    if (start < 0) return pairs;
    qsizetype end = sectionEnd(start);
    for (qsizetype i = start + 1; i < end; ++i) {
        if (lines_[i].kind == Line::Kind::Entry)
            pairs.append({lines_[i].name, cutToMaxLength(lines_[i].value)});
    }
    return pairs;
}

void IniDocument::writeString(const QString& section, const QString& key, const QString& value) {
    QString cleanValue = withoutLineBreaks(value);
    qsizetype existing = findEntry(section, key);
    if (existing >= 0) {
        Line& line = lines_[existing];
        // When the stored value is over the limit and the new value equals its cut form, nothing
        // changes, so writing back a value read by readString keeps the full stored text.
        if (line.value.size() > kMaxValueLength && cleanValue.trimmed() == cutToMaxLength(line.value)) return;
        line.value = cleanValue.trimmed();
        // The line keeps the key's spelling from the file and the untrimmed value, while value
        // holds the trimmed form used by reads.
        line.text = line.name + QLatin1Char('=') + cleanValue;
        return;
    }
    Line entry;
    entry.kind = Line::Kind::Entry;
    entry.name = key;
    entry.value = cleanValue.trimmed();
    entry.text = key + QLatin1Char('=') + cleanValue;

    qsizetype start = findSection(section);
    if (start < 0) {
        // Adds a blank separator before the new section unless the document is empty or its last
        // line is already blank.
        if (!lines_.isEmpty() && !lines_.last().text.trimmed().isEmpty()) lines_.append(Line{});
        Line header;
        header.kind = Line::Kind::Section;
        header.name = section;
        header.text = QLatin1Char('[') + section + QLatin1Char(']');
        lines_.append(header);
        lines_.append(entry);
        return;
    }
    // After the last non-blank line of the section, before the blank lines
    // that separate it from the next one.
    qsizetype insertAt = sectionEnd(start);
    // Example: lines "[S]", "a=1", "", "[T]" give sectionEnd 3. The loop steps back over the blank
    // line to 2, so the entry follows "a=1" and the blank line stays before "[T]".
    while (insertAt > start + 1 && lines_[insertAt - 1].text.trimmed().isEmpty())
        --insertAt;
    lines_.insert(insertAt, entry);
}

void IniDocument::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniDocument::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

WriteError::WriteError(const QString& path)
    : std::runtime_error(("Unable to write to " + path).toStdString()), path_(path) {}

IniDocument IniFile::load() const {
    QFile file(path_);
    // A missing or unreadable file gives an empty document without an error, unlike update.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return IniDocument::parse(decodeUtf8OrWindows1252(file.readAll()));
}

void IniFile::save(const IniDocument& document) const {
    // Tested before open, because the target's existence decides whether permissions are set
    // below.
    const bool isNew = !QFile::exists(path_);
    QSaveFile file(path_);
    // Where a temporary file cannot be made beside it (a folder without write
    // permission), write the existing file in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) throw WriteError(path_);
    // A new file is its owner's alone (the settings and the logon history
    // hold protected passwords); a rewrite keeps the file's permissions.
    if (isNew && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw WriteError(path_);
    QByteArray bytes = document.toText().toUtf8();
    // A short write or a failed commit throws. With the direct-write fallback the file is written
    // in place, so it is replaced only as far as the write got.
    if (file.write(bytes) != bytes.size() || !file.commit()) throw WriteError(path_);
}

void IniFile::update(const std::function<void(IniDocument&)>& change) const {
    IniDocument document;
    QFile file(path_);
    if (file.exists()) {
        // A file that exists but cannot be read throws instead of being saved over with an empty
        // document.
        if (!file.open(QIODevice::ReadOnly)) throw WriteError(path_);
        document = IniDocument::parse(decodeUtf8OrWindows1252(file.readAll()));
        file.close();
    }
    // The change runs on the document read from the file, or on an empty one when no file exists,
    // and the result is then saved whole.
    change(document);
    save(document);
}

QString settingsFilePath() {
    return ProgramFolder::file(QStringLiteral("Orvane2.ini"));
}

}  // namespace orv::config
