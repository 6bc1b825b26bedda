#pragma once

#include <string>
#include <string_view>

namespace orv::localdb {

// Oracle-style extended ROWID text (18 characters OOOOOOFFFBBBBBBRRR in base
// 64, alphabet A-Z a-z 0-9 + /): the object number in the first six
// characters, the SQLite rowid spread over the file, block and row fields.
std::string encodeRowid(long long objectId, long long rowid);

// Decodes a ROWID text. Throws OracleError ORA-01410 (invalid ROWID) when the
// text is not 18 characters of the alphabet.
struct DecodedRowid {
    long long objectId = 0;
    long long rowid = 0;
};
DecodedRowid decodeRowid(std::string_view text);

}  // namespace orv::localdb
