// CREATE, ALTER and DROP TABLESPACE, with their data and temporary files:
// the statement is parsed into a TablespaceStatement, which is then applied
// to the TablespaceStore.

#include <algorithm>
#include <map>

#include "localdb/catalog/tablespace_store.h"
#include "localdb/ddl/security_ddl.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::OracleError;

namespace {

// Unit for converting byte sizes to block counts in file rows and errors.
constexpr long long kBlockSize = 8192;
// The maximum a file takes with AUTOEXTEND ON, whether MAXSIZE is UNLIMITED or absent.
constexpr long long kUnlimitedFileBytes = 34359721984LL;  // 4194302 blocks of 8K
// The size of a file whose clause has no SIZE.
constexpr long long kDefaultFileBytes = 100LL * 1024 * 1024;

// A file of a DATAFILE or TEMPFILE clause.
struct FileSpec {
    std::string name;
    long long bytes = kDefaultFileBytes;
    bool autoextend = false;
    // Growth step when NEXT is not given: one block.
    long long next = kBlockSize;
    // Zero unless AUTOEXTEND ON, which sets the unlimited maximum or the MAXSIZE given.
    long long maxBytes = 0;
    int line = 0;
};

// DEFAULT STORAGE and the extent clauses of a tablespace.
struct TablespaceSpec {
    std::string contents = "PERMANENT";
    std::string status = "ONLINE";
    std::string logging = "LOGGING";
    std::string forceLogging = "NO";
    std::string extentManagement = "LOCAL";
    // Set only by an explicit EXTENT MANAGEMENT clause. tablespaceRow and create treat an implied
    // LOCAL differently.
    bool extentManagementGiven = false;
    std::string allocation = "SYSTEM";
    std::optional<long long> uniformSize;
    std::optional<std::string> segmentSpace;
    // Unset values get their defaults in tablespaceRow, or are left unchanged by ALTER.
    std::optional<long long> initial, next, minExtents, maxExtents, pctIncrease, minimumExtent;
    bool bigfile = false;
    std::optional<std::string> retention;
};

// One change of ALTER TABLESPACE, in the order written.
struct TablespaceChange {
    // Nothing stands for COALESCE and BEGIN or END BACKUP, which are accepted and have no effect.
    enum class Kind { AddFiles, DropFile, Online, Offline, ReadOnly, ReadWrite, Rename, Attributes, Nothing };
    Kind kind = Kind::Nothing;
    bool tempfile = false;                             // ADD TEMPFILE
    int line = 0;                                      // where the files of ADD start
    std::vector<FileSpec> files;                       // ADD
    std::string name;                                  // the file dropped, the new name
    TablespaceSpec spec;                               // the attributes set
    std::optional<TablespaceAttribute> loggingColumn;  // LOGGING or FORCE_LOGGING, when one was named
};

// A parsed tablespace statement; which fields matter depends on the verb.
struct TablespaceStatement {
    enum class Verb { Create, Alter, Drop };
    Verb verb = Verb::Create;
    std::string name;
    int line = 0;
    // CREATE
    TablespaceSpec spec;
    bool tempfiles = false;  // CREATE TEMPORARY TABLESPACE ... TEMPFILE
    std::vector<FileSpec> files;
    // ALTER
    std::vector<TablespaceChange> changes;
    // DROP
    bool includingContents = false;
    bool cascadeConstraints = false;
};

// ---- parsing ----

std::vector<FileSpec> parseFileSpecs(DdlCursor& c) {
    // Reads a comma-separated list of files. Each must start with a non-empty string literal, else
    // error 2236. SIZE is optional and REUSE is accepted and ignored. AUTOEXTEND ON sets the
    // unlimited maximum, which only a MAXSIZE other than UNLIMITED replaces.
    std::vector<FileSpec> files;
    do {
        FileSpec file;
        file.line = c.peek().line;
        if (c.peek().kind != Token::Kind::String) throw c.error(2236);
        file.name = c.next().value;
        if (file.name.empty()) throw oracle::oraError(2236, {}, file.line);
        if (c.acceptWord("SIZE")) file.bytes = c.sizeValue();
        c.acceptWord("REUSE");
        if (c.acceptWord("AUTOEXTEND")) {
            if (c.acceptWord("OFF")) {
                file.autoextend = false;
            } else {
                c.expectWord("ON");
                file.autoextend = true;
                file.maxBytes = kUnlimitedFileBytes;
                if (c.acceptWord("NEXT")) file.next = c.sizeValue();
                if (c.acceptWord("MAXSIZE")) {
                    if (!c.acceptWord("UNLIMITED")) file.maxBytes = c.sizeValue();
                }
            }
        }
        files.push_back(file);
    } while (c.acceptOp(","));
    return files;
}

// Reads a parenthesised list in any order until the closing parenthesis. FREELISTS, FREELIST
// GROUPS and OPTIMAL take a size that is discarded, as BUFFER_POOL's word is. MAXEXTENTS UNLIMITED
// is stored as 2147483645. Anything else raises 2143.
void parseStorage(DdlCursor& c, TablespaceSpec& spec) {
    c.expectOp("(");
    while (!c.acceptOp(")")) {
        if (c.acceptWord("INITIAL"))
            spec.initial = c.sizeValue();
        else if (c.acceptWord("NEXT"))
            spec.next = c.sizeValue();
        else if (c.acceptWord("MINEXTENTS"))
            spec.minExtents = c.integer();
        else if (c.acceptWord("MAXEXTENTS"))
            spec.maxExtents = c.acceptWord("UNLIMITED") ? 2147483645LL : c.integer();
        else if (c.acceptWord("PCTINCREASE"))
            spec.pctIncrease = c.integer();
        else if (c.acceptWord("FREELISTS") || c.acceptWords({"FREELIST", "GROUPS"}) ||
                 c.acceptWord("OPTIMAL"))
            c.sizeValue();
        else if (c.acceptWord("BUFFER_POOL"))
            SecurityDdl::word(c);
        else
            throw c.error(2143);
    }
}

// The clauses of CREATE TABLESPACE after the files, and the ones ALTER
// TABLESPACE shares with it. False when the next words are none of them.
bool parseTablespaceClause(DdlCursor& c, TablespaceSpec& spec) {
    // LOGGING is tried before FORCE LOGGING and NO FORCE LOGGING without clashing, since those
    // start with other words. The caller relies on which word was consumed last.
    if (c.acceptWord("LOGGING")) {
        spec.logging = "LOGGING";
    } else if (c.acceptWord("NOLOGGING")) {
        spec.logging = "NOLOGGING";
    } else if (c.acceptWords({"FORCE", "LOGGING"})) {
        spec.forceLogging = "YES";
    } else if (c.acceptWords({"NO", "FORCE", "LOGGING"})) {
        spec.forceLogging = "NO";
    } else if (c.acceptWord("DEFAULT")) {
        // COMPRESS or NOCOMPRESS after DEFAULT is accepted and not recorded.
        c.acceptWord("COMPRESS") || c.acceptWord("NOCOMPRESS");
        c.expectWord("STORAGE");
        parseStorage(c, spec);
    } else if (c.acceptWords({"MINIMUM", "EXTENT"})) {
        spec.minimumExtent = c.sizeValue();
    } else if (c.acceptWord("MINEXTENTS")) {
        spec.minExtents = c.integer();
    } else if (c.acceptWord("MAXEXTENTS")) {
        spec.maxExtents = c.acceptWord("UNLIMITED") ? 2147483645LL : c.integer();
    } else if (c.acceptWord("PCTINCREASE")) {
        spec.pctIncrease = c.integer();
    } else if (c.acceptWord("BLOCKSIZE")) {
        // BLOCKSIZE accepts only 8192; any other size raises 29339.
        long long size = c.sizeValue();
        if (size != kBlockSize)
            throw c.error(29339, "tablespace block size " + std::to_string(size) +
                                     " does not match configured block sizes");
    } else if (c.acceptWord("RETENTION")) {
        if (c.acceptWord("GUARANTEE"))
            spec.retention = "GUARANTEE";
        else if (c.acceptWord("NOGUARANTEE"))
            spec.retention = "NOGUARANTEE";
        else
            throw c.error(922);
    } else if (c.acceptWord("FLASHBACK")) {
        // FLASHBACK ON or OFF is accepted and not recorded.
        if (!c.acceptWord("ON") && !c.acceptWord("OFF")) throw c.error(922);
    } else {
        return false;
    }
    return true;
}

// EXTENT MANAGEMENT DICTIONARY | LOCAL [AUTOALLOCATE | UNIFORM [SIZE n]].
void parseExtentManagement(DdlCursor& c, TablespaceSpec& spec) {
    // DICTIONARY also sets allocation USER. LOCAL without AUTOALLOCATE or UNIFORM keeps the
    // current allocation, which defaults to SYSTEM. UNIFORM without SIZE uses 1048576.
    spec.extentManagementGiven = true;
    if (c.acceptWord("DICTIONARY")) {
        spec.extentManagement = "DICTIONARY";
        spec.allocation = "USER";
        return;
    }
    c.expectWord("LOCAL");
    spec.extentManagement = "LOCAL";
    if (c.acceptWord("AUTOALLOCATE")) {
        spec.allocation = "SYSTEM";
    } else if (c.acceptWord("UNIFORM")) {
        spec.allocation = "UNIFORM";
        spec.uniformSize = c.acceptWord("SIZE") ? c.sizeValue() : 1048576LL;
    }
}

// CREATE [BIGFILE|SMALLFILE] [TEMPORARY|UNDO] TABLESPACE, after TABLESPACE.
void parseCreate(DdlCursor& c, TablespaceStatement& s) {
    // contents is already TEMPORARY here when the statement was CREATE TEMPORARY TABLESPACE. Such
    // a tablespace takes TEMPFILE and others take DATAFILE; the wrong keyword raises 905 or 2180.
    // The files clause may be missing here, and create then raises 2199. The remaining clauses
    // follow in any order to the end of the statement.
    TablespaceSpec& spec = s.spec;
    const bool temporary = spec.contents == "TEMPORARY";
    s.tempfiles = temporary;
    if (temporary ? c.acceptWord("TEMPFILE") : c.acceptWord("DATAFILE")) {
        s.files = parseFileSpecs(c);
    } else if (c.isWord("DATAFILE") || c.isWord("TEMPFILE")) {
        throw c.error(temporary ? 905 : 2180,
                      temporary ? "missing keyword" : "invalid option for CREATE TABLESPACE");
    }
    while (!c.atEnd()) {
        if (parseTablespaceClause(c, spec)) continue;
        if (c.acceptWord("ONLINE")) {
            spec.status = "ONLINE";
        } else if (c.acceptWord("OFFLINE")) {
            spec.status = "OFFLINE";
        } else if (c.acceptWord("PERMANENT")) {
            // PERMANENT is accepted and changes nothing, except on a temporary tablespace, where
            // it raises 2180.
            if (temporary) throw c.error(2180);
        } else if (c.acceptWord("TEMPORARY")) {
            // The dictionary-managed form of a temporary tablespace.
            spec.contents = "TEMPORARY";
        } else if (c.acceptWords({"EXTENT", "MANAGEMENT"})) {
            parseExtentManagement(c, spec);
        } else if (c.acceptWords({"SEGMENT", "SPACE", "MANAGEMENT"})) {
            if (c.acceptWord("AUTO"))
                spec.segmentSpace = "AUTO";
            else if (c.acceptWord("MANUAL"))
                spec.segmentSpace = "MANUAL";
            else
                throw c.error(922);
        } else {
            throw c.error(2180);
        }
    }
}

// Parses one change; ALTER calls this until the statement ends.
TablespaceChange parseChange(DdlCursor& c) {
    TablespaceChange change;
    using Kind = TablespaceChange::Kind;
    if (c.acceptWord("ADD")) {
        change.kind = Kind::AddFiles;
        change.tempfile = c.acceptWord("TEMPFILE");
        if (!change.tempfile) c.expectWord("DATAFILE");
        change.line = c.peek().line;
        change.files = parseFileSpecs(c);
    } else if (c.acceptWord("DROP")) {
        change.kind = Kind::DropFile;
        if (!c.acceptWord("DATAFILE") && !c.acceptWord("TEMPFILE")) throw c.error(2142);
        if (c.peek().kind != Token::Kind::String) throw c.error(2236);
        change.name = c.next().value;
    } else if (c.acceptWord("ONLINE")) {
        change.kind = Kind::Online;
    } else if (c.acceptWord("OFFLINE")) {
        change.kind = Kind::Offline;
        c.acceptWord("NORMAL") || c.acceptWord("TEMPORARY") || c.acceptWord("IMMEDIATE");
    } else if (c.acceptWords({"READ", "ONLY"})) {
        change.kind = Kind::ReadOnly;
    } else if (c.acceptWords({"READ", "WRITE"})) {
        change.kind = Kind::ReadWrite;
    } else if (c.acceptWord("RENAME")) {
        change.kind = Kind::Rename;
        c.expectWord("TO");
        change.name = SecurityDdl::word(c);
    } else if (c.acceptWord("COALESCE") || c.acceptWords({"BEGIN", "BACKUP"}) ||
               c.acceptWords({"END", "BACKUP"})) {
        change.kind = Kind::Nothing;
    } else if (parseTablespaceClause(c, change.spec)) {
        change.kind = Kind::Attributes;
        // The last consumed token tells which logging column an attribute change sets. NOLOGGING,
        // or LOGGING without FORCE before it, sets the logging column. FORCE LOGGING and NO FORCE
        // LOGGING end in LOGGING after FORCE and set force logging. Other attributes leave it
        // unset.
        const Token& previous = c.tokens()[c.position() - 1];
        if (previous.isWord("NOLOGGING") ||
            (previous.isWord("LOGGING") && !c.tokens()[c.position() - 2].isWord("FORCE")))
            change.loggingColumn = TablespaceAttribute::Logging;
        else if (previous.isWord("LOGGING"))
            change.loggingColumn = TablespaceAttribute::ForceLogging;
    } else {
        throw c.error(2142);
    }
    return change;
}

// After the verb; nothing when the statement is not about a tablespace.
std::optional<TablespaceStatement> parseTablespace(DdlCursor& c, const std::string& verb) {
    // BIGFILE or SMALLFILE and TEMPORARY or UNDO are read only for CREATE, before TABLESPACE. When
    // TABLESPACE does not follow, nothing is returned. Any verb other than CREATE or ALTER is
    // treated as DROP.
    TablespaceStatement s;
    if (verb == "CREATE") {
        bool bigfile = c.acceptWord("BIGFILE");
        if (!bigfile) c.acceptWord("SMALLFILE");
        if (c.acceptWord("TEMPORARY"))
            s.spec.contents = "TEMPORARY";
        else if (c.acceptWord("UNDO"))
            s.spec.contents = "UNDO";
        s.spec.bigfile = bigfile;
    }
    if (!c.acceptWord("TABLESPACE")) return std::nullopt;
    s.verb = verb == "CREATE"  ? TablespaceStatement::Verb::Create
             : verb == "ALTER" ? TablespaceStatement::Verb::Alter
                               : TablespaceStatement::Verb::Drop;
    s.line = c.peek().line;
    s.name = SecurityDdl::word(c);
    switch (s.verb) {
        case TablespaceStatement::Verb::Create:
            parseCreate(c, s);
            break;
        case TablespaceStatement::Verb::Alter:
            while (!c.atEnd())
                s.changes.push_back(parseChange(c));
            // ALTER TABLESPACE needs at least one change; a bare name raises 2142.
            if (s.changes.empty()) throw c.error(2142);
            break;
        case TablespaceStatement::Verb::Drop:
            if (c.acceptWords({"INCLUDING", "CONTENTS"})) {
                s.includingContents = true;
                // AND DATAFILES and KEEP DATAFILES are accepted, but only INCLUDING CONTENTS is
                // recorded.
                if (c.acceptWord("AND") || c.acceptWord("KEEP")) c.expectWord("DATAFILES");
            }
            s.cascadeConstraints = c.acceptWords({"CASCADE", "CONSTRAINTS"});
            c.expectEnd();
            break;
    }
    return s;
}

// ---- applying ----

// The row CREATE TABLESPACE makes: extent sizes as the dictionary shows them.
TablespaceRow tablespaceRow(const TablespaceStatement& s) {
    // A CREATE TEMPORARY tablespace is always UNIFORM (1048576 unless sized) and NOLOGGING.
    // Otherwise, without an explicit EXTENT MANAGEMENT, equal INITIAL and NEXT with PCTINCREASE 0
    // or unset also become UNIFORM. For example, INITIAL 65536 NEXT 65536 gives a uniform size of
    // 65536.
    TablespaceSpec spec = s.spec;
    const bool temporary = s.tempfiles;
    if (temporary) {
        spec.allocation = "UNIFORM";
        if (!spec.uniformSize) spec.uniformSize = 1048576LL;
        spec.logging = "NOLOGGING";
    } else if (!spec.extentManagementGiven && spec.initial && spec.next && *spec.initial == *spec.next &&
               spec.pctIncrease.value_or(0) == 0) {
        spec.allocation = "UNIFORM";
        spec.uniformSize = *spec.initial;
    }
    TablespaceRow row;
    row.name = s.name;
    row.status = spec.status;
    row.contents = spec.contents;
    row.logging = spec.logging;
    row.initialExtent = spec.initial;
    row.nextExtent = spec.next;
    row.pctIncrease = spec.pctIncrease;
    row.maxExtents = spec.maxExtents;
    row.minExtents = spec.minExtents.value_or(1);
    row.minExtlen = spec.minimumExtent.value_or(65536);
    // UNIFORM sets initial, next and minimum extent length to the uniform size and PCTINCREASE to
    // 0. Dictionary management fills unset values with 40960, 40960, 50 and 505. Local
    // autoallocation only defaults INITIAL to 65536.
    if (spec.allocation == "UNIFORM") {
        row.initialExtent = *spec.uniformSize;
        row.nextExtent = *spec.uniformSize;
        row.pctIncrease = 0;
        row.minExtlen = *spec.uniformSize;
    } else if (spec.extentManagement == "DICTIONARY") {
        if (!row.initialExtent) row.initialExtent = 40960;
        if (!row.nextExtent) row.nextExtent = 40960;
        if (!row.pctIncrease) row.pctIncrease = 50;
        if (!row.maxExtents) row.maxExtents = 505;
    } else if (!row.initialExtent) {
        row.initialExtent = 65536;
    }
    // MAXEXTENTS stays unset for a temporary tablespace; any other gets 2147483645 when not given.
    if (!row.maxExtents && !temporary) row.maxExtents = 2147483645;
    row.extentManagement = spec.extentManagement;
    row.allocation = spec.allocation;
    // Without SEGMENT SPACE MANAGEMENT, a permanent locally managed tablespace gets AUTO and any
    // other gets MANUAL. An undo tablespace defaults its retention to NOGUARANTEE.
    row.segmentSpace = spec.segmentSpace.value_or(
        spec.contents == "PERMANENT" && spec.extentManagement == "LOCAL" ? "AUTO" : "MANUAL");
    row.forceLogging = spec.forceLogging;
    row.bigfile = spec.bigfile;
    row.retention = spec.retention;
    if (spec.contents == "UNDO" && !row.retention) row.retention = "NOGUARANTEE";
    return row;
}

// Applies a parsed statement through a TablespaceStore opened on the executor's database.
class TablespaceDdl : public SecurityDdl {
  public:
    explicit TablespaceDdl(DdlExecutor& executor) : SecurityDdl(executor), store_(db_) {}

    DdlResult apply(const TablespaceStatement& s) {
        switch (s.verb) {
            case TablespaceStatement::Verb::Create:
                return create(s);
            case TablespaceStatement::Verb::Alter:
                return alter(s);
            case TablespaceStatement::Verb::Drop:
                break;
        }
        return drop(s);
    }

  private:
    // A name already in the database, or repeated within this list, raises 1537. An autoextend
    // maximum below the starting size raises 3206, giving the maximum in blocks: MAXSIZE 81920
    // shows (10). The increment is NEXT in blocks with at least 1: NEXT 4096 gives 1 and NEXT
    // 1048576 gives 128.
    void addFiles(const std::string& tablespace, const std::vector<FileSpec>& files, bool temporary) {
        std::set<std::string> seen;
        for (const FileSpec& file : files) {
            if (store_.fileNameTaken(file.name) || !seen.insert(file.name).second)
                throw OracleError::ora(
                    1537, "cannot add file '" + file.name + "' - file already part of database", file.line);
            if (file.autoextend && file.maxBytes < file.bytes)
                throw OracleError::ora(3206,
                                       "maximum file size of (" + std::to_string(file.maxBytes / kBlockSize) +
                                           ") blocks in AUTOEXTEND clause is out of range",
                                       file.line);
            DataFileRow row;
            row.name = file.name;
            row.bytes = file.bytes;
            row.autoextend = file.autoextend;
            row.maxBytes = file.autoextend ? file.maxBytes : 0LL;
            row.incrementBlocks = file.autoextend ? std::max(1LL, file.next / kBlockSize) : 0LL;
            row.temporary = temporary;
            store_.addFile(tablespace, row);
        }
    }

    // A missing files clause raises 2199 and an existing name raises 1543. A tablespace made
    // TEMPORARY by its clause, with data files and an explicit LOCAL extent management, raises
    // 25144. The tablespace row is created before its files are added.
    DdlResult create(const TablespaceStatement& s) {
        if (s.files.empty()) throw oracle::oraError(2199, {}, s.line);
        if (store_.exists(s.name))
            throw OracleError::ora(1543, "tablespace '" + s.name + "' already exists", s.line);
        if (s.spec.contents == "TEMPORARY" && !s.tempfiles && s.spec.extentManagement == "LOCAL" &&
            s.spec.extentManagementGiven)
            throw oracle::oraError(25144, {}, s.line);
        store_.create(tablespaceRow(s));
        addFiles(s.name, s.files, s.tempfiles);
        return {"CREATE TABLESPACE", std::nullopt};
    }

    DdlResult alter(const TablespaceStatement& s) {
        std::string name = s.name;
        // contents is read once, for the name as given; a later RENAME in the same statement does
        // not change it.
        const std::string contents = tablespaceContents(name, s.line);
        const bool temporary = contents == "TEMPORARY";
        const int line = s.line;
        using Kind = TablespaceChange::Kind;
        // Changes apply in the order written. name follows each RENAME, so later changes address
        // the new name.
        for (const TablespaceChange& change : s.changes) {
            switch (change.kind) {
                case Kind::AddFiles:
                    // Temporary tablespaces take only TEMPFILE and others only DATAFILE; a
                    // mismatch raises 3217.
                    if (change.tempfile != temporary) throw oracle::oraError(3217, {}, change.line);
                    addFiles(name, change.files, temporary);
                    break;
                case Kind::DropFile: {
                    const long long files = store_.fileCount(name);
                    // An unknown file name raises 1516.
                    if (!store_.dropFile(name, change.name))
                        throw OracleError::ora(
                            1516,
                            "nonexistent log file, data file, or temporary file \"" + change.name + "\"",
                            line);
                    if (files <= 1)
                        throw OracleError::ora(3261, "the tablespace " + name + " has only one file", line);
                    break;
                }
                // ONLINE and READ WRITE both set the status ONLINE.
                case Kind::Online:
                case Kind::ReadWrite:
                    store_.set(name, TablespaceAttribute::Status, "ONLINE");
                    break;
                case Kind::Offline:
                    // SYSTEM cannot go offline (1541) and a temporary tablespace raises 3217.
                    if (name == "SYSTEM")
                        throw OracleError::ora(
                            1541, "system tablespace cannot be brought offline; shut down if necessary",
                            line);
                    if (temporary) throw oracle::oraError(3217, {}, line);
                    store_.set(name, TablespaceAttribute::Status, "OFFLINE");
                    break;
                case Kind::ReadOnly:
                    // READ ONLY is refused, with 1643, for temporary and undo tablespaces and for
                    // SYSTEM and SYSAUX.
                    if (temporary || contents == "UNDO" || name == "SYSTEM" || name == "SYSAUX")
                        throw oracle::oraError(1643, {}, line);
                    store_.set(name, TablespaceAttribute::Status, "READ ONLY");
                    break;
                case Kind::Rename:
                    // SYSTEM and SYSAUX cannot be renamed (712, 13502). A taken new name raises
                    // 2154.
                    if (name == "SYSTEM") throw oracle::oraError(712, {}, line);
                    if (name == "SYSAUX") throw oracle::oraError(13502, {}, line);
                    if (store_.exists(change.name))
                        throw OracleError::ora(
                            2154, "a tablespace with the name '" + change.name + "' is found", line);
                    store_.rename(name, change.name);
                    name = change.name;
                    break;
                case Kind::Attributes:
                    setAttributes(name, change);
                    break;
                case Kind::Nothing:
                    break;
            }
        }
        return {"ALTER TABLESPACE", std::nullopt};
    }

    // Writes only the values the clause gave, as decimal text. Logging or force logging is written
    // only when parseChange named its column.
    void setAttributes(const std::string& name, const TablespaceChange& change) {
        const TablespaceSpec& spec = change.spec;
        auto set = [&](TablespaceAttribute attribute, const std::optional<long long>& value) {
            if (value) store_.set(name, attribute, std::to_string(*value));
        };
        set(TablespaceAttribute::MinExtlen, spec.minimumExtent);
        if (spec.retention) store_.set(name, TablespaceAttribute::Retention, *spec.retention);
        set(TablespaceAttribute::InitialExtent, spec.initial);
        set(TablespaceAttribute::NextExtent, spec.next);
        set(TablespaceAttribute::PctIncrease, spec.pctIncrease);
        set(TablespaceAttribute::MinExtents, spec.minExtents);
        set(TablespaceAttribute::MaxExtents, spec.maxExtents);
        if (change.loggingColumn == TablespaceAttribute::Logging)
            store_.set(name, TablespaceAttribute::Logging, spec.logging);
        else if (change.loggingColumn == TablespaceAttribute::ForceLogging)
            store_.set(name, TablespaceAttribute::ForceLogging, spec.forceLogging);
    }

    DdlResult drop(const TablespaceStatement& s) {
        // Called for its checks on the name; the contents it returns are not used.
        tablespaceContents(s.name, s.line);
        if (s.name == "SYSTEM") throw oracle::oraError(1550, {}, s.line);
        if (s.name == "SYSAUX") throw oracle::oraError(13501, {}, s.line);
        const std::vector<std::pair<std::string, std::string>> tables = store_.tablesIn(s.name);
        // A tablespace holding tables or indexes needs INCLUDING CONTENTS, else error 1549.
        if ((!tables.empty() || store_.hasIndexes(s.name)) && !s.includingContents)
            throw oracle::oraError(1549, {}, s.line);
        // Each table still in the catalog is dropped by a nested DROP TABLE, which adds CASCADE
        // CONSTRAINTS when the statement had it. Error 2449 is raised anew at this statement's
        // line, and other errors are moved to that line.
        for (const auto& [owner, table] : tables) {
            if (!catalog_.findObject(owner, table)) continue;
            std::string sql = "DROP TABLE " + quoteIdentifier(owner) + "." + quoteIdentifier(table) +
                              (s.cascadeConstraints ? " CASCADE CONSTRAINTS" : "");
            std::vector<Token> tokens = tokenize(sql);
            try {
                executeDdl(tokens, sql, e_.context_);
            } catch (const OracleError& error) {
                if (error.code() == 2449) throw oracle::oraError(2449, {}, s.line);
                throw error.withLine(s.line);
            }
        }
        store_.drop(s.name);
        return {"DROP TABLESPACE", std::nullopt};
    }

    TablespaceStore store_;
};

}  // namespace

// Returns nothing when TABLESPACE does not follow the verb; otherwise parses the whole statement
// and applies it.
std::optional<DdlResult> runTablespaceDdl(DdlExecutor& executor, const std::string& verb) {
    std::optional<TablespaceStatement> statement = parseTablespace(executor.cursor_, verb);
    if (!statement) return std::nullopt;
    return TablespaceDdl(executor).apply(*statement);
}

}  // namespace orv::localdb
