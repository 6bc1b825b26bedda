/*
 * Turns the lines of a completion list file into a shown item and a text to insert, and finds that
 * file for a word in the folder "Autocompletado" of the program folder. Each line is read as a
 * kind word, a name, and a tail of parameters and type; the kind picks the image number and the
 * layout of the shown item. ReadCompletionLines keeps items and inserts in two parallel lists,
 * entry i of one matching entry i of the other.
 */
#include "shell/logic/completion_list.h"

#include "shell/logic/text_fields.h"
#include "shell/logic/text_file.h"

#include "config/program_folder.h"

#include <QDir>

namespace orv::shell {

namespace {

// The last ":"-separated field of a text (the whole text when it has no ":").
QString lastColonField(const QString& text) {
    return GetField(text, u':', CountFields(text, QStringLiteral(":")));
}

}  // namespace

CompletionEntry ReadCompletionLine(const QString& line) {
    // The kind is the first space-separated field; the rest after it is trimmed before the name is
    // taken.
    const QString kind = GetField(line, u' ', 0);
    const QString rest = line.mid(kind.size()).trimmed();
    // The name ends at the first "(" when the line has one, else at the first ":", e.g. "FUNCTION
    // LENGTH(s VARCHAR2): NUMBER" gives name "LENGTH", tail "(s VARCHAR2): NUMBER" and type
    // "NUMBER".
    const QString name = GetField(rest, line.contains(u'(') ? u'(' : u':', 0);
    QString tail = rest.mid(name.size()).trimmed();
    const QString type = lastColonField(tail).trimmed();
    const QString upperKind = kind.toUpper();
    const bool endsWithSemicolon = line.endsWith(u';');

    CompletionEntry entry;
    if (upperKind == QLatin1String("FUNCTION")) {
        // Drop the return type and the ":" before it; what stays is the parameter list.
        tail = tail.left(qMax<qsizetype>(0, tail.size() - lastColonField(tail).size() - 1)).trimmed();
        // Functions take image 1, procedures 0, variables 3 and every other kind 2; only functions
        // and procedures show the tail.
        entry.item = QStringLiteral("\\image{1}\\column{}") + name + QStringLiteral("\\style{-B}") + tail +
                     QStringLiteral(": ") + type;
    } else if (upperKind == QLatin1String("PROCEDURE")) {
        entry.item = QStringLiteral("\\image{0}\\column{}") + name + QStringLiteral("\\style{-B}") + tail;
    } else if (upperKind == QLatin1String("VARIABLE")) {
        entry.item = QStringLiteral("\\image{3}\\column{}") + name + QStringLiteral("\\style{-B}");
    } else {
        entry.item = QStringLiteral("\\image{2}\\column{}") + name + QStringLiteral("\\style{-B}");
    }

    // Any tail means parameters, inserted as "()" or, for a line ending in ";", "();", which
    // CaretShiftAfterCompletion answers with a shift of 2; without a tail a ";" is added only when
    // the name lacks one.
    if (!tail.isEmpty())
        entry.insert = name + (endsWithSemicolon ? QStringLiteral("();") : QStringLiteral("()"));
    else
        entry.insert = (endsWithSemicolon && !name.endsWith(u';')) ? name + u';' : name;
    return entry;
}

CompletionLists ReadCompletionLines(const QStringList& lines) {
    CompletionLists lists;
    lists.items.reserve(lines.size());
    lists.inserts.reserve(lines.size());
    for (const QString& line : lines) {
        CompletionEntry entry = ReadCompletionLine(line);
        lists.items.append(entry.item);
        lists.inserts.append(entry.insert);
    }
    return lists;
}

bool LoadCompletionList(const QString& path, CompletionLists& lists) {
    // An unreadable file gives false and leaves `lists` untouched.
    std::optional<QStringList> lines = ReadTextFileLines(path);
    if (!lines) return false;
    lists = ReadCompletionLines(*lines);
    return true;
}

QString CompletionListFile(const QString& word) {
    // An empty word falls back to "Oracle.lat".
    const QString name = (word.isEmpty() ? QStringLiteral("Oracle") : word) + QStringLiteral(".lat");
    const QDir folder(config::ProgramFolder::file(QStringLiteral("Autocompletado")));
    // The exact name is tried first, then a case-insensitive match in name order, taking the
    // first; with no match the exact path is returned, so loading it fails later.
    if (!folder.exists(name)) {
        const QStringList files = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& file : files)
            if (file.compare(name, Qt::CaseInsensitive) == 0) return folder.filePath(file);
    }
    return folder.filePath(name);
}

}  // namespace orv::shell
