#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace orv::shell {

// Splits a text into lines as a text editor shows them: "\r\n", "\n" and "\r"
// end a line, and a final line ending does not start another line.
QStringList SplitLines(const QString& text);

// The lines of a text file brought from anywhere (UTF-8, or Windows-1252 when
// the bytes are not valid UTF-8); nothing when the file is missing or cannot
// be read.
std::optional<QStringList> ReadTextFileLines(const QString& path);

}  // namespace orv::shell
