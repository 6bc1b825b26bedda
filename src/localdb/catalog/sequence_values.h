#pragma once

// Sequences: their settings as the catalog keeps them ("SYS.SEQ$"), the
// values handed out by NEXTVAL and the SQL function that the translator calls
// for seq.NEXTVAL and seq.CURRVAL.
//
// Values live outside the user's transaction: a process keeps, per database
// file, the block of values it reserved (CACHE n values at a time) and writes
// the new high-water mark (LAST_NUMBER) through a connection of its own, so
// that a ROLLBACK does not give a value back and two sessions, in this
// process or another, never receive the same value.

#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace orv::localdb {

// Whole numbers of up to 28 digits, as sequence limits are.
using SequenceNumber = __int128;

std::string sequenceNumberText(SequenceNumber value);
// nullopt when the text is not a whole number of at most 28 digits.
std::optional<SequenceNumber> parseSequenceNumber(std::string_view text);

// Oracle's default limits.
SequenceNumber defaultAscendingMaxValue();   // 27 nines
SequenceNumber defaultDescendingMinValue();  // minus 26 nines

struct SequenceSettings {
    SequenceNumber minValue = 1;
    SequenceNumber maxValue = defaultAscendingMaxValue();
    SequenceNumber incrementBy = 1;
    SequenceNumber lastNumber = 1;  // the first value not yet reserved
    long long cacheSize = 20;       // 0 for NOCACHE
    bool cycle = false;
    bool order = false;
};

std::optional<SequenceSettings> readSequenceSettings(sqlite3* db, long long objectId);
// Inserts or replaces the row of one sequence.
void writeSequenceSettings(sqlite3* db, long long objectId, const SequenceSettings& settings);

// The next value this process would hand out from the block it reserved, or
// nullopt when it holds none. ALTER SEQUENCE starts from there.
std::optional<SequenceNumber> unusedCachedValue(sqlite3* db, long long objectId);
// Drops the block this process reserved for a sequence (ALTER, DROP).
void forgetCachedValues(sqlite3* db, long long objectId);

// Registers ORA_SEQ_VALUE(object_id, name, group, references) on a
// connection. With references 0 it returns the session's CURRVAL (ORA-08002
// before its first NEXTVAL); otherwise a statement names the sequence that
// many times per row and the first call of each row takes the next value,
// which all calls of that row return (group tells statements apart).
void registerSequenceFunctions(sqlite3* db);

// A number for the group argument, unique in the process.
long long newSequenceGroup();

}  // namespace orv::localdb
