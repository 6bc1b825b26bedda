#pragma once

#include <QByteArray>
#include <QString>

namespace orv::config {

// Decodes the bytes of a text file that the user may have brought from
// elsewhere or edited with another program: UTF-16 when the file starts with
// its byte-order mark; otherwise line by line, each line UTF-8 when its bytes
// are valid UTF-8 and Windows-1252 when they are not, so that one line saved
// by an older editor does not change how every other line reads. An initial
// byte-order mark is dropped.
QString decodeUtf8OrWindows1252(const QByteArray& bytes);

// Decodes Windows-1252 bytes. The five bytes the code page leaves undefined
// map to the C1 control characters of the same value, as Windows does.
QString decodeWindows1252(const QByteArray& bytes);

}  // namespace orv::config
