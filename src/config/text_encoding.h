#pragma once

#include <QByteArray>
#include <QString>

namespace orv::config {

// Decodes the bytes of a text file that the user may have brought from
// elsewhere: UTF-8 (an initial byte-order mark is dropped) when the bytes are
// valid UTF-8, otherwise Windows-1252.
QString decodeUtf8OrWindows1252(const QByteArray& bytes);

// Decodes Windows-1252 bytes. The five bytes the code page leaves undefined
// map to the C1 control characters of the same value, as Windows does.
QString decodeWindows1252(const QByteArray& bytes);

}  // namespace orv::config
