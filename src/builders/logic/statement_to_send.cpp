#include "builders/logic/statement_to_send.h"

namespace orv::builders {

namespace {

bool isEmptyLine(const QString& line) {
    for (QChar c : line)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) return false;
    return true;
}

}  // namespace

std::vector<std::string> linesToSend(const QStringList& lines, StatementShape shape) {
    qsizetype count = lines.size();
    while (count > 0 && isEmptyLine(lines[count - 1]))
        --count;
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        out.push_back(lines[i].toStdString());
    if (shape == StatementShape::PlainStatement && !out.empty() && !out.back().empty() &&
        out.back().back() == ';')
        out.back().pop_back();
    return out;
}

}  // namespace orv::builders
