/*
 * Implements Oracle-style sequences: settings stored as digit text in SYS.SEQ$, and values handed
 * out by the SQL function ORA_SEQ_VALUE. takeNextValue serves values from a ReservedBlock shared
 * by the process for each database file, under that file's mutex. It calls reserveBlock only when
 * the block is empty. reserveBlock advances LAST_NUMBER, either on the session's own connection or
 * in a separate transaction on a writer connection. Each connection's SessionSequences is owned by
 * the registered function; it remembers CURRVAL and lets repeated references within one statement
 * group share one NEXTVAL per row.
 */
#include "localdb/catalog/sequence_values.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "localdb/catalog/catalog_sqlite.h"
#include "oracle/error_texts.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

using catalog_sql::Statement;
using oracle::OracleError;

// Each digit is taken as the absolute value of the remainder, so the whole value is never negated.
// For example, -42 gives '2', then '4', then '-', which reverses to "-42".
std::string sequenceNumberText(SequenceNumber value) {
    if (value == 0) return "0";
    bool negative = value < 0;
    std::string digits;
    while (value != 0) {
        int digit = static_cast<int>(value % 10);
        digits.push_back(static_cast<char>('0' + (digit < 0 ? -digit : digit)));
        value /= 10;
    }
    if (negative) digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::optional<SequenceNumber> parseSequenceNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Leading zeros do not count as digits.
    while (i + 1 < text.size() && text[i] == '0')
        ++i;
    // The last character is never skipped, so "000" keeps one zero. More than 28 significant
    // digits, or a bare sign, gives nullopt. For example, "-007" gives -7.
    if (i >= text.size() || text.size() - i > 28) return std::nullopt;
    SequenceNumber value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

namespace {

SequenceNumber nines(int count) {
    SequenceNumber value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + 9;
    return value;
}

}  // namespace

// The defaults are 27 nines for an ascending maximum and minus 26 nines for a descending minimum.
SequenceNumber defaultAscendingMaxValue() {
    return nines(27);
}
SequenceNumber defaultDescendingMinValue() {
    return -nines(26);
}

std::optional<SequenceSettings> readSequenceSettings(sqlite3* db, long long objectId) {
    Statement query(db,
                    "SELECT CAST(MIN_VALUE AS TEXT), CAST(MAX_VALUE AS TEXT), CAST(INCREMENT_BY AS TEXT),"
                    " CAST(LAST_NUMBER AS TEXT), CACHE_SIZE, CYCLE_FLAG, ORDER_FLAG FROM \"SYS.SEQ$\""
                    " WHERE OBJ_ID = ?1");
    query.bind(1, objectId);
    if (!query.step()) return std::nullopt;
    SequenceSettings s;
    // A NULL or unparsable column takes the fallback instead of failing the read.
    auto number = [&](int column, SequenceNumber fallback) {
        return query.isNull(column) ? fallback : parseSequenceNumber(query.text(column)).value_or(fallback);
    };
    s.minValue = number(0, 1);
    s.maxValue = number(1, defaultAscendingMaxValue());
    s.incrementBy = number(2, 1);
    // With no stored LAST_NUMBER, the first value is MINVALUE when ascending and MAXVALUE when
    // descending.
    s.lastNumber = number(3, s.incrementBy > 0 ? s.minValue : s.maxValue);
    s.cacheSize = query.isNull(4) ? 0 : query.integer(4);
    s.cycle = query.text(5) == "Y";
    s.order = query.text(6) == "Y";
    return s;
}

void writeSequenceSettings(sqlite3* db, long long objectId, const SequenceSettings& s) {
    // Numbers are kept as their digits: 28-digit limits do not fit a 64-bit
    // integer and would lose digits as REAL.
    Statement write(db,
                    "INSERT OR REPLACE INTO \"SYS.SEQ$\" (OBJ_ID, MIN_VALUE, MAX_VALUE, INCREMENT_BY,"
                    " CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE, LAST_NUMBER) VALUES (?1, CAST(?2 AS TEXT),"
                    " CAST(?3 AS TEXT), CAST(?4 AS TEXT), ?5, ?6, ?7, CAST(?8 AS TEXT))");
    write.bind(1, objectId)
        .bind(2, sequenceNumberText(s.minValue))
        .bind(3, sequenceNumberText(s.maxValue))
        .bind(4, sequenceNumberText(s.incrementBy))
        .bind(5, s.cycle ? "Y" : "N")
        .bind(6, s.order ? "Y" : "N")
        .bind(7, s.cacheSize)
        .bind(8, sequenceNumberText(s.lastNumber))
        .run();
}

namespace {

// The values a process reserved for one sequence and has not handed out yet.
struct ReservedBlock {
    SequenceNumber next = 0;
    long long remaining = 0;
    SequenceNumber increment = 1;
    // The high-water mark is compared with the stored LAST_NUMBER at the next reservation.
    SequenceNumber highWater = 0;  // LAST_NUMBER as this process last wrote it
};

// Per database file: the reserved blocks, and the connection that writes new
// high-water marks outside the sessions' transactions.
struct FileSequences {
    std::mutex mutex;
    // An empty path makes reserveBlock use the session's connection and never open a writer.
    std::string path;  // empty for an in-memory database
    sqlite3* writer = nullptr;
    std::map<long long, ReservedBlock> blocks;

    ~FileSequences() {
        if (writer) sqlite3_close(writer);
    }
};

// A database file's sequences live as long as the process (as an instance
// keeps its sequence cache); an in-memory database's live as long as the
// connections that use them, so that a database opened later at a reused
// address starts with nothing reserved.
std::shared_ptr<FileSequences> sequencesOf(sqlite3* db) {
    static std::mutex registryMutex;
    static std::map<std::string, std::shared_ptr<FileSequences>> files;
    static std::map<sqlite3*, std::weak_ptr<FileSequences>> inMemory;
    const char* file = sqlite3_db_filename(db, "main");
    std::string path = file ? file : "";
    std::lock_guard lock(registryMutex);
    if (!path.empty()) {
        auto& entry = files[path];
        if (!entry) {
            entry = std::make_shared<FileSequences>();
            entry->path = path;
        }
        return entry;
    }
    // Expired in-memory entries are pruned on each in-memory lookup before the map is searched.
    std::erase_if(inMemory, [](const auto& item) { return item.second.expired(); });
    auto& entry = inMemory[db];
    if (auto alive = entry.lock()) return alive;
    auto created = std::make_shared<FileSequences>();
    entry = created;
    return created;
}

OracleError busyError() {
    return oracle::oraError(54);
}

sqlite3* writerOf(FileSequences& files) {
    if (files.writer) return files.writer;
    sqlite3* writer = nullptr;
    // The writer is opened on first use and closed by ~FileSequences.
    if (sqlite3_open_v2(files.path.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string text = writer ? sqlite3_errmsg(writer) : "out of memory";
        if (writer) sqlite3_close(writer);
        throw OracleError::ora(1115, "IO error reading block from file (" + text + ")");
    }
    // The writer waits up to 5 seconds for locks before BEGIN IMMEDIATE or COMMIT fails with
    // ORA-00054.
    sqlite3_busy_timeout(writer, 5000);
    files.writer = writer;
    return writer;
}

// Reserves the next block of values of a sequence and records the new
// LAST_NUMBER. Runs on the session's own connection when that one holds the
// write lock (it could not be had elsewhere) or the database is in memory.
void reserveBlock(sqlite3* session, FileSequences& files, long long objectId, const std::string& name,
                  ReservedBlock& block, bool hadBlock) {
    // When the session's connection already holds the write lock, another connection could not get
    // it. The update then joins the session's transaction.
    bool own = files.path.empty() || sqlite3_txn_state(session, "main") == SQLITE_TXN_WRITE;
    sqlite3* db = own ? session : writerOf(files);
    if (!own) {
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) throw busyError();
    }
    try {
        auto settings = readSequenceSettings(db, objectId);
        if (!settings) throw oracle::oraError(2289);
        const SequenceSettings& s = *settings;
        SequenceNumber start = s.lastNumber;
        bool ascending = s.incrementBy > 0;
        // A high-water mark written on the session's connection may have been
        // rolled back since: never start below what this process handed out.
        if (hadBlock && !s.cycle && (ascending ? block.highWater > start : block.highWater < start))
            start = block.highWater;
        if (ascending && start > s.maxValue) {
            if (!s.cycle)
                throw OracleError::ora(
                    8004, "sequence " + name + ".NEXTVAL exceeds MAXVALUE and cannot be instantiated");
            start = s.minValue;
        } else if (!ascending && start < s.minValue) {
            if (!s.cycle)
                throw OracleError::ora(
                    8004, "sequence " + name + ".NEXTVAL goes below MINVALUE and cannot be instantiated");
            start = s.maxValue;
        }
        SequenceNumber step = ascending ? s.incrementBy : -s.incrementBy;
        // The room is the number of values left up to the limit. For example, ascending from start
        // 1 with max 10 and increment 3 gives (10-1)/3+1 = 4 values: 1, 4, 7, 10.
        SequenceNumber room = (ascending ? s.maxValue - start : start - s.minValue) / step + 1;
        // A cache size of 0 or less still reserves one value. In the example, a cache of 20 is cut
        // to 4, and last becomes 1+4*3 = 13. The next reservation then starts past 10, so it
        // cycles or raises ORA-08004.
        SequenceNumber count = std::max<long long>(1, s.cacheSize);
        if (room < count) count = room;
        SequenceNumber last = start + count * s.incrementBy;
        Statement update(db, "UPDATE \"SYS.SEQ$\" SET LAST_NUMBER = CAST(?2 AS TEXT) WHERE OBJ_ID = ?1");
        update.bind(1, objectId).bind(2, sequenceNumberText(last)).run();
        // The block is changed only after the commit succeeds. Any failure rolls back the writer's
        // transaction and leaves the block as it was.
        if (!own && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) throw busyError();
        block.next = start;
        block.remaining = static_cast<long long>(count);
        block.increment = s.incrementBy;
        block.highWater = last;
    } catch (...) {
        if (!own) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

SequenceNumber takeNextValue(sqlite3* db, long long objectId, const std::string& name) {
    auto files = sequencesOf(db);
    std::lock_guard lock(files->mutex);
    auto found = files->blocks.find(objectId);
    bool hadBlock = found != files->blocks.end();
    // The block is worked on as a copy and stored back only after a value is taken, so a throwing
    // reservation leaves the stored block untouched.
    ReservedBlock block = hadBlock ? found->second : ReservedBlock{};
    if (block.remaining <= 0) reserveBlock(db, *files, objectId, name, block, hadBlock);
    SequenceNumber value = block.next;
    block.next += block.increment;
    --block.remaining;
    files->blocks[objectId] = block;
    return value;
}

// What one connection (one session) remembers: CURRVAL per sequence, and the
// value of the current row per statement group.
struct SessionSequences {
    std::shared_ptr<FileSequences> database;  // keeps an in-memory database's blocks alive
    std::map<long long, SequenceNumber> current;
    struct RowValue {
        long long calls = 0;
        SequenceNumber value = 0;
    };
    std::map<long long, RowValue> rows;
};

void resultNumber(sqlite3_context* context, SequenceNumber value) {
    // A value inside the 64-bit range is returned as an integer. Any other value is returned as
    // its digit text.
    if (value >= INT64_MIN && value <= INT64_MAX) {
        sqlite3_result_int64(context, static_cast<sqlite3_int64>(value));
        return;
    }
    std::string text = sequenceNumberText(value);
    sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void sequenceValueFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    auto* session = static_cast<SessionSequences*>(sqlite3_user_data(context));
    long long objectId = sqlite3_value_int64(argv[0]);
    const unsigned char* rawName = sqlite3_value_text(argv[1]);
    std::string name = rawName ? reinterpret_cast<const char*>(rawName) : "";
    long long group = sqlite3_value_int64(argv[2]);
    long long references = sqlite3_value_int64(argv[3]);
    try {
        // A references count of zero or less asks for CURRVAL. It fails with ORA-08002 until this
        // connection has taken a NEXTVAL of that sequence.
        if (references <= 0) {
            auto found = session->current.find(objectId);
            if (found == session->current.end())
                throw OracleError::ora(8002,
                                       "sequence " + name + ".CURRVAL is not yet defined in this session");
            resultNumber(context, found->second);
            return;
        }
        SessionSequences::RowValue& row = session->rows[group];
        if (row.calls == 0) {
            row.value = takeNextValue(sqlite3_context_db_handle(context), objectId, name);
            session->current[objectId] = row.value;
        }
        // The call count wraps at references, so all references in one row share a value. For
        // example, with references 2, calls 1 and 2 return one value, and call 3 takes a new one.
        row.calls = (row.calls + 1) % references;
        resultNumber(context, row.value);
    } catch (const OracleError& e) {
        // Errors become SQLite function errors carrying the Oracle message text.
        sqlite3_result_error(context, e.message().c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

}  // namespace

// Returns the value the next NEXTVAL would hand out from the reserved block, or nullopt when none
// is reserved or the block is used up.
std::optional<SequenceNumber> unusedCachedValue(sqlite3* db, long long objectId) {
    auto files = sequencesOf(db);
    std::lock_guard lock(files->mutex);
    auto found = files->blocks.find(objectId);
    if (found == files->blocks.end() || found->second.remaining <= 0) return std::nullopt;
    return found->second.next;
}

void forgetCachedValues(sqlite3* db, long long objectId) {
    auto files = sequencesOf(db);
    std::lock_guard lock(files->mutex);
    files->blocks.erase(objectId);
}

void registerSequenceFunctions(sqlite3* db) {
    // SQLite deletes the SessionSequences through the destroy callback when the function is
    // dropped or the connection closes. Holding the shared pointer keeps an in-memory database's
    // blocks alive until then.
    auto* session = new SessionSequences();
    session->database = sequencesOf(db);
    sqlite3_create_function_v2(db, "ORA_SEQ_VALUE", 4, SQLITE_UTF8, session, sequenceValueFunction, nullptr,
                               nullptr, [](void* p) { delete static_cast<SessionSequences*>(p); });
}

long long newSequenceGroup() {
    // Each call returns a new id, starting at 1, unique across all connections of the process.
    static std::atomic<long long> counter{0};
    return ++counter;
}

}  // namespace orv::localdb
