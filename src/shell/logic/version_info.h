#pragma once

#include <QString>

namespace orv::shell {

// The value of a key ("FileVersion", "ProductVersion", "ProductName",
// "CompanyName", "FileDescription", "LegalCopyright") in the version record
// carried by a program file; empty when the file cannot be read, carries no
// record, or the record has no such key.
QString GetVersionString(const QString& programFile, const QString& key);

}  // namespace orv::shell
