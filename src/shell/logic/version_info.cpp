#include "shell/logic/version_info.h"

#include "shell/logic/version_record_format.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QStringDecoder>
#include <optional>

namespace orv::shell {

namespace {

// A record larger than this is not one of ours.
constexpr qsizetype kMaxRecordSize = 64 * 1024;

// The text starting at `at` up to the next NUL, or nothing when no NUL comes
// before `end` or the text is not valid UTF-8.
std::optional<QString> readText(QByteArrayView data, qsizetype& at, qsizetype end) {
    qsizetype nul = data.first(end).indexOf('\0', at);
    if (nul < 0) return std::nullopt;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(data.sliced(at, nul - at));
    if (utf8.hasError()) return std::nullopt;
    at = nul + 1;
    return text;
}

// Looks the key up in the record that follows a marker ending at `at`; nothing
// when the bytes there are not a well-formed record.
std::optional<QString> lookUp(QByteArrayView data, qsizetype at, const QString& key) {
    const QByteArrayView format(ORV_VERSION_RECORD_FORMAT, sizeof(ORV_VERSION_RECORD_FORMAT) - 1);
    if (!data.sliced(at).startsWith(format)) return std::nullopt;
    at += format.size();
    const qsizetype end = qMin(data.size(), at + kMaxRecordSize);
    std::optional<QString> found;
    for (;;) {
        std::optional<QString> name = readText(data, at, end);
        if (!name) return std::nullopt;
        if (name->isEmpty()) return found.value_or(QString());
        std::optional<QString> value = readText(data, at, end);
        if (!value) return std::nullopt;
        if (!found && *name == key) found = *value;
    }
}

}  // namespace

QString GetVersionString(const QString& programFile, const QString& key) {
    QFile file(programFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const qint64 size = file.size();
    if (size <= 0) return {};
    QByteArray contents;
    QByteArrayView data;
    if (uchar* mapped = file.map(0, size)) {
        data = QByteArrayView(mapped, size);
    } else {
        contents = file.readAll();
        data = contents;
    }

    const QByteArray marker =
        QByteArray(ORV_VERSION_RECORD_MARKER_HEAD) + QByteArray(ORV_VERSION_RECORD_MARKER_TAIL);
    for (qsizetype at = data.indexOf(marker); at >= 0; at = data.indexOf(marker, at + 1)) {
        if (std::optional<QString> value = lookUp(data, at + marker.size(), key)) return *value;
    }
    return {};
}

}  // namespace orv::shell
