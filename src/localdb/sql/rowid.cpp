/*
 * Converts between an object number plus a SQLite rowid and an 18-character base-64 ROWID text.
 * encodeRowid writes four fixed-width fields, most significant digit first. decodeRowid reads them
 * back, checks the file and row ranges, and reassembles the rowid, throwing ORA-01410 on any text
 * it cannot read.
 */
#include "localdb/sql/rowid.h"

#include <cstdint>

#include "oracle/error_texts.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Writes the low 6*width bits of value. Higher bits are dropped, so only the low 36 bits of the
// object number survive.
void appendBase64(std::string& out, std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i)
        out += kAlphabet[(value >> (6 * i)) & 63];
}

int digitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

[[noreturn]] void invalidRowid() {
    throw oracle::oraError(1410);
}

// The caller keeps pos + width within text; decodeRowid's length check ensures it.
std::uint64_t readBase64(std::string_view text, std::size_t pos, int width) {
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        const int digit = digitValue(text[pos + static_cast<std::size_t>(i)]);
        if (digit < 0) invalidRowid();
        value = (value << 6) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

}  // namespace

// The rowid's low 12 bits are the row slot, the next 36 the block, the top
// 16 (plus one, as data files count from 1) the relative file number.
std::string encodeRowid(long long objectId, long long rowid) {
    const auto bits = static_cast<std::uint64_t>(rowid);
    std::string out;
    out.reserve(18);
    appendBase64(out, static_cast<std::uint64_t>(objectId) & ((1ULL << 36) - 1), 6);
    // Rowid 4097 encodes as file "AAB", block "AAAAAB", row "AAB". A negative rowid gives file
    // 65536, which still fits three digits and decodes back.
    appendBase64(out, (bits >> 48) + 1, 3);
    appendBase64(out, (bits >> 12) & ((1ULL << 36) - 1), 6);
    appendBase64(out, bits & 0xFFF, 3);
    return out;
}

DecodedRowid decodeRowid(std::string_view text) {
    if (text.size() != 18) invalidRowid();
    DecodedRowid decoded;
    decoded.objectId = static_cast<long long>(readBase64(text, 0, 6));
    const std::uint64_t file = readBase64(text, 6, 3);
    const std::uint64_t block = readBase64(text, 9, 6);
    const std::uint64_t row = readBase64(text, 15, 3);
    // Encoding never produces file 0 or a row above 0xFFF.
    if (file == 0 || file > (1ULL << 16) || row > 0xFFF) invalidRowid();
    decoded.rowid = static_cast<long long>(((file - 1) << 48) | (block << 12) | row);
    return decoded;
}

}  // namespace orv::localdb
