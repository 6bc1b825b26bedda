#include "shell/logic/text_fields.h"

#include <QList>

namespace orv::shell {

int CountFields(const QString& text, const QString& separator) {
    if (text.isEmpty()) return 0;
    if (separator.isEmpty()) return 1;
    int count = 1;
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, at + separator.size()))
        ++count;
    return count;
}

QString GetField(const QString& text, QChar separator, int n) {
    qsizetype start = 0;
    for (int skipped = 1; skipped < n; ++skipped) {
        qsizetype next = text.indexOf(separator, start);
        if (next < 0) break;  // fewer than n fields: stay on the last one
        start = next + 1;
    }
    qsizetype end = text.indexOf(separator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

QString ReplaceAllText(const QString& text, const QString& pattern, const QString& replacement) {
    if (pattern.isEmpty()) return text;
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern, from)) {
        result += QStringView(text).mid(from, at - from);
        result += replacement;
        from = at + pattern.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

bool MatchesWildcard(const QString& text, const QString& pattern) {
    // Work on code points so that "?" stands for one character even outside
    // the basic multilingual plane.
    const QList<uint> t = text.toUcs4();
    const QList<uint> p = pattern.toUcs4();
    qsizetype ti = 0, pi = 0;
    qsizetype starAt = -1;   // pattern position just after the last "*" seen
    qsizetype starText = 0;  // text position that "*" has been extended to
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starAt = ++pi;
            starText = ti;
        } else if (pi < p.size() && (p[pi] == '?' || p[pi] == t[ti])) {
            ++pi;
            ++ti;
        } else if (starAt >= 0) {
            // Let the last "*" absorb one more character and retry from there.
            pi = starAt;
            ti = ++starText;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

}  // namespace orv::shell
