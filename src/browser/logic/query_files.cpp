/*
 * Locates the data-dictionary query files beside the program and reads one into lines. The bytes
 * are decoded first, so the lines come back as UTF-8 text.
 */
#include "browser/logic/query_files.h"

#include <QFile>

#include "config/program_folder.h"
#include "config/text_encoding.h"

namespace orv::browser {

QString queryFilePath(const std::string& viewName) {
    return config::ProgramFolder::file(QString::fromUtf8(kQueryFolder) + QLatin1Char('/') +
                                       QString::fromStdString(viewName) + QStringLiteral(".SQL"));
}

std::vector<std::string> loadQueryFile(const std::string& viewName) {
    const QString path = queryFilePath(viewName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QueryFileError("No se puede abrir el fichero " + path.toStdString() + ": " +
                             file.errorString().toStdString());
    const QString text = config::decodeUtf8OrWindows1252(file.readAll());
    std::vector<std::string> lines;
    qsizetype start = 0;
    // Each line ends at \n, at \r, or at a \r\n pair taken as one break: "a\r\n\r\nb" gives "a",
    // "" and "b". A final break adds no empty line, and an empty file gives no lines.
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        lines.push_back(text.mid(start, end - start).toStdString());
        if (end < text.size() && text[end] == QLatin1Char('\r') && end + 1 < text.size() &&
            text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return lines;
}

}  // namespace orv::browser
