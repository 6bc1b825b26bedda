/*
 * Splits text into lines on any of the three line endings, and reads a file by decoding all its
 * bytes with the UTF-8-or-Windows-1252 decoder before splitting.
 */
#include "shell/logic/text_file.h"

#include "config/text_encoding.h"

#include <QFile>

namespace orv::shell {

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c != u'\n' && c != u'\r') continue;
        lines.append(text.mid(start, i - start));
        // A "\r" followed by "\n" is one ending, so "a\r\nb" gives two lines and not three with an
        // empty one between.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

std::optional<QStringList> ReadTextFileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return SplitLines(config::decodeUtf8OrWindows1252(file.readAll()));
}

}  // namespace orv::shell
