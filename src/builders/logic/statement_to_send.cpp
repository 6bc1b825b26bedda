/*
 * Turns a builder's SQL view into the text that is run. linesToSend drops trailing empty lines
 * and, for the plain shapes, a final ";". partsToRun then splits the result into statements, each
 * with its starting line. Stored code splits at "/" lines, plain statements split after lines
 * ending in ";" (outside "--" lines), and a single plain statement is passed whole. Both splitters
 * drop parts that hold no text.
 */
#include "builders/logic/statement_to_send.h"

namespace orv::builders {

namespace {

bool isEmptyLine(const QString& line) {
    // Only line-break characters count as empty here, so linesToSend keeps a trailing line of
    // spaces, which isBlankLine would treat as blank.
    for (QChar c : line)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) return false;
    return true;
}

bool isBlankLine(const std::string& line) {
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool isCommentLine(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    // Leading blanks and tabs are skipped, so an indented "--" line counts as a comment, but a
    // "--" later in a line does not.
    return first != std::string::npos && line.compare(first, 2, "--") == 0;
}

// A line whose text ends with ";": its position, else npos.
std::size_t statementEnd(const std::string& line) {
    const std::size_t last = line.find_last_not_of(" \t\r\n");
    return last != std::string::npos && line[last] == ';' ? last : std::string::npos;
}

std::vector<TextPart> plainStatementParts(const std::vector<std::string>& lines) {
    std::vector<TextPart> parts;
    TextPart part;
    bool hasText = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        // A ";" at the end of a comment line does not end a statement.
        const std::size_t end = isCommentLine(line) ? std::string::npos : statementEnd(line);
        // Only the ";" itself is removed; any blanks after it stay on the line.
        if (end != std::string::npos) line.erase(end, 1);
        part.lines.push_back(line);
        hasText = hasText || !(isBlankLine(line) || isCommentLine(line));
        // The last line always closes the open part, so text without a final ";" still forms a
        // part.
        if (end != std::string::npos || i + 1 == lines.size()) {
            if (hasText) parts.push_back(std::move(part));
            part = TextPart{static_cast<int>(i) + 1, {}};
            hasText = false;
        }
    }
    return parts;
}

bool isSlashLine(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first != std::string::npos && line[first] == '/' && isBlankLine(line.substr(first + 1));
}

}  // namespace

std::vector<TextPart> partsToRun(const std::vector<std::string>& lines, StatementShape shape) {
    if (shape == StatementShape::PlainStatement) return {TextPart{0, lines}};
    if (shape == StatementShape::PlainStatements) return plainStatementParts(lines);
    std::vector<TextPart> parts;
    TextPart part;
    bool hasText = false;
    auto closePart = [&](int nextLine) {
        if (hasText) parts.push_back(std::move(part));
        part = TextPart{nextLine, {}};
        hasText = false;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        part.lines.push_back(lines[i]);
        if (isSlashLine(lines[i])) {
            // The "/" line stays in the part it closes, and the next part starts on the line after
            // it.
            closePart(static_cast<int>(i) + 1);
        } else if (!isBlankLine(lines[i])) {
            hasText = true;
        }
    }
    // Closes whatever follows the last "/" line: text there becomes a part even without a "/",
    // while a tail of blank lines is dropped.
    closePart(static_cast<int>(lines.size()));
    return parts;
}

std::vector<std::string> linesToSend(const QStringList& lines, StatementShape shape) {
    qsizetype count = lines.size();
    // Trailing empty lines are removed before the ";" test, so a ";" followed by empty lines is
    // still found.
    while (count > 0 && isEmptyLine(lines[count - 1]))
        --count;
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        out.push_back(lines[i].toStdString());
    // Stored code keeps its ";" because PL/SQL needs its closing END;. Only a ";" that is the very
    // last character is removed, so a ";" followed by blanks stays.
    if (shape != StatementShape::StoredCode && !out.empty() && !out.back().empty() &&
        out.back().back() == ';')
        out.back().pop_back();
    return out;
}

}  // namespace orv::builders
