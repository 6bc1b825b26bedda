// CREATE, ALTER and DROP TABLESPACE, with their data and temporary files.

#include <algorithm>
#include <map>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/ddl/security_ddl.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using oracle::OracleError;

namespace {

constexpr long long kBlockSize = 8192;
constexpr long long kUnlimitedFileBytes = 34359721984LL;  // 4194302 blocks of 8K
constexpr long long kDefaultFileBytes = 100LL * 1024 * 1024;

// A file of a DATAFILE or TEMPFILE clause.
struct FileSpec {
    std::string name;
    long long bytes = kDefaultFileBytes;
    bool autoextend = false;
    long long next = kBlockSize;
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
    bool extentManagementGiven = false;
    std::string allocation = "SYSTEM";
    std::optional<long long> uniformSize;
    std::optional<std::string> segmentSpace;
    std::optional<long long> initial, next, minExtents, maxExtents, pctIncrease, minimumExtent;
    bool bigfile = false;
    std::optional<std::string> retention;
};
class TablespaceDdl : public SecurityDdl {
  public:
    using SecurityDdl::SecurityDdl;

    // ---- tablespaces ----

    std::vector<FileSpec> fileSpecs() {
        std::vector<FileSpec> files;
        do {
            FileSpec file;
            file.line = c_.peek().line;
            if (c_.peek().kind != Token::Kind::String) throw c_.error(2236);
            file.name = c_.next().value;
            if (file.name.empty()) throw oracle::oraError(2236, {}, file.line);
            if (c_.acceptWord("SIZE")) file.bytes = c_.sizeValue();
            c_.acceptWord("REUSE");
            if (c_.acceptWord("AUTOEXTEND")) {
                if (c_.acceptWord("OFF")) {
                    file.autoextend = false;
                } else {
                    c_.expectWord("ON");
                    file.autoextend = true;
                    file.maxBytes = kUnlimitedFileBytes;
                    if (c_.acceptWord("NEXT")) file.next = c_.sizeValue();
                    if (c_.acceptWord("MAXSIZE")) {
                        if (!c_.acceptWord("UNLIMITED")) file.maxBytes = c_.sizeValue();
                    }
                }
            }
            files.push_back(file);
        } while (c_.acceptOp(","));
        return files;
    }

    void storageClause(TablespaceSpec& spec) {
        c_.expectOp("(");
        while (!c_.acceptOp(")")) {
            if (c_.acceptWord("INITIAL"))
                spec.initial = c_.sizeValue();
            else if (c_.acceptWord("NEXT"))
                spec.next = c_.sizeValue();
            else if (c_.acceptWord("MINEXTENTS"))
                spec.minExtents = c_.integer();
            else if (c_.acceptWord("MAXEXTENTS"))
                spec.maxExtents = c_.acceptWord("UNLIMITED") ? 2147483645LL : c_.integer();
            else if (c_.acceptWord("PCTINCREASE"))
                spec.pctIncrease = c_.integer();
            else if (c_.acceptWord("FREELISTS") || c_.acceptWords({"FREELIST", "GROUPS"}) ||
                     c_.acceptWord("OPTIMAL"))
                c_.sizeValue();
            else if (c_.acceptWord("BUFFER_POOL"))
                word(c_);
            else
                throw c_.error(2143);
        }
    }

    // The clauses of CREATE TABLESPACE after the files, and the ones ALTER
    // TABLESPACE shares with it. False when the next words are none of them.
    bool tablespaceClause(TablespaceSpec& spec) {
        if (c_.acceptWord("LOGGING")) {
            spec.logging = "LOGGING";
        } else if (c_.acceptWord("NOLOGGING")) {
            spec.logging = "NOLOGGING";
        } else if (c_.acceptWords({"FORCE", "LOGGING"})) {
            spec.forceLogging = "YES";
        } else if (c_.acceptWords({"NO", "FORCE", "LOGGING"})) {
            spec.forceLogging = "NO";
        } else if (c_.acceptWord("DEFAULT")) {
            c_.acceptWord("COMPRESS") || c_.acceptWord("NOCOMPRESS");
            c_.expectWord("STORAGE");
            storageClause(spec);
        } else if (c_.acceptWords({"MINIMUM", "EXTENT"})) {
            spec.minimumExtent = c_.sizeValue();
        } else if (c_.acceptWord("MINEXTENTS")) {
            spec.minExtents = c_.integer();
        } else if (c_.acceptWord("MAXEXTENTS")) {
            spec.maxExtents = c_.acceptWord("UNLIMITED") ? 2147483645LL : c_.integer();
        } else if (c_.acceptWord("PCTINCREASE")) {
            spec.pctIncrease = c_.integer();
        } else if (c_.acceptWord("BLOCKSIZE")) {
            long long size = c_.sizeValue();
            if (size != kBlockSize)
                throw c_.error(29339, "tablespace block size " + std::to_string(size) +
                                          " does not match configured block sizes");
        } else if (c_.acceptWord("RETENTION")) {
            if (c_.acceptWord("GUARANTEE"))
                spec.retention = "GUARANTEE";
            else if (c_.acceptWord("NOGUARANTEE"))
                spec.retention = "NOGUARANTEE";
            else
                throw c_.error(922);
        } else if (c_.acceptWord("FLASHBACK")) {
            if (!c_.acceptWord("ON") && !c_.acceptWord("OFF")) throw c_.error(922);
        } else {
            return false;
        }
        return true;
    }

    bool fileNameTaken(const std::string& name) const {
        Statement query(db_, "SELECT 1 FROM \"SYS.FILE$\" WHERE FILE_NAME = ?1");
        query.bind(1, name);
        return query.step();
    }

    void addFiles(const std::string& tablespace, const std::vector<FileSpec>& files, bool temporary) {
        std::set<std::string> seen;
        for (const FileSpec& file : files) {
            if (fileNameTaken(file.name) || !seen.insert(file.name).second)
                throw OracleError::ora(
                    1537, "cannot add file '" + file.name + "' - file already part of database", file.line);
            if (file.autoextend && file.maxBytes < file.bytes)
                throw OracleError::ora(3206,
                                       "maximum file size of (" + std::to_string(file.maxBytes / kBlockSize) +
                                           ") blocks in AUTOEXTEND clause is out of range",
                                       file.line);
            Statement insert(
                db_,
                "INSERT INTO \"SYS.FILE$\" (FILE_ID, FILE_NAME, TS_NAME, BYTES, AUTOEXTENSIBLE, MAXBYTES,"
                " INCREMENT_BY, TEMPORARY) VALUES ((SELECT coalesce(max(FILE_ID), 0) + 1 FROM \"SYS.FILE$\"),"
                " ?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            insert.bind(1, file.name)
                .bind(2, tablespace)
                .bind(3, file.bytes)
                .bind(4, file.autoextend ? "YES" : "NO")
                .bind(5, file.autoextend ? file.maxBytes : 0LL)
                .bind(6, file.autoextend ? std::max(1LL, file.next / kBlockSize) : 0LL)
                .bind(7, temporary ? "Y" : "N")
                .run();
        }
    }

    bool tablespaceExists(const std::string& name) const {
        Statement query(db_, "SELECT 1 FROM \"SYS.TS$\" WHERE NAME = ?1");
        query.bind(1, name);
        return query.step();
    }

    DdlResult createTablespace(TablespaceSpec spec) {
        const int line = c_.peek().line;
        std::string name = word(c_);
        const bool temporary = spec.contents == "TEMPORARY";
        std::vector<FileSpec> files;
        if (temporary ? c_.acceptWord("TEMPFILE") : c_.acceptWord("DATAFILE")) {
            files = fileSpecs();
        } else if (c_.isWord("DATAFILE") || c_.isWord("TEMPFILE")) {
            throw c_.error(temporary ? 905 : 2180,
                           temporary ? "missing keyword" : "invalid option for CREATE TABLESPACE");
        }
        while (!c_.atEnd()) {
            if (tablespaceClause(spec)) continue;
            if (c_.acceptWord("ONLINE")) {
                spec.status = "ONLINE";
            } else if (c_.acceptWord("OFFLINE")) {
                spec.status = "OFFLINE";
            } else if (c_.acceptWord("PERMANENT")) {
                if (temporary) throw c_.error(2180);
            } else if (c_.acceptWord("TEMPORARY")) {
                // The dictionary-managed form of a temporary tablespace.
                spec.contents = "TEMPORARY";
            } else if (c_.acceptWords({"EXTENT", "MANAGEMENT"})) {
                spec.extentManagementGiven = true;
                if (c_.acceptWord("DICTIONARY")) {
                    spec.extentManagement = "DICTIONARY";
                    spec.allocation = "USER";
                } else {
                    c_.expectWord("LOCAL");
                    spec.extentManagement = "LOCAL";
                    if (c_.acceptWord("AUTOALLOCATE")) {
                        spec.allocation = "SYSTEM";
                    } else if (c_.acceptWord("UNIFORM")) {
                        spec.allocation = "UNIFORM";
                        spec.uniformSize = c_.acceptWord("SIZE") ? c_.sizeValue() : 1048576LL;
                    }
                }
            } else if (c_.acceptWords({"SEGMENT", "SPACE", "MANAGEMENT"})) {
                if (c_.acceptWord("AUTO"))
                    spec.segmentSpace = "AUTO";
                else if (c_.acceptWord("MANUAL"))
                    spec.segmentSpace = "MANUAL";
                else
                    throw c_.error(922);
            } else {
                throw c_.error(2180);
            }
        }
        if (files.empty()) throw oracle::oraError(2199, {}, line);
        if (tablespaceExists(name))
            throw OracleError::ora(1543, "tablespace '" + name + "' already exists", line);
        if (spec.contents == "TEMPORARY" && !temporary && spec.extentManagement == "LOCAL" &&
            spec.extentManagementGiven)
            throw oracle::oraError(25144, {}, line);

        // Extent sizes as the dictionary shows them.
        if (temporary) {
            spec.allocation = "UNIFORM";
            if (!spec.uniformSize) spec.uniformSize = 1048576LL;
            spec.logging = "NOLOGGING";
        } else if (!spec.extentManagementGiven && spec.initial && spec.next && *spec.initial == *spec.next &&
                   spec.pctIncrease.value_or(0) == 0) {
            spec.allocation = "UNIFORM";
            spec.uniformSize = *spec.initial;
        }
        std::optional<long long> initial = spec.initial, next = spec.next, pct = spec.pctIncrease,
                                 maxExtents = spec.maxExtents;
        long long minExtLen = spec.minimumExtent.value_or(65536);
        if (spec.allocation == "UNIFORM") {
            initial = *spec.uniformSize;
            next = *spec.uniformSize;
            pct = 0;
            minExtLen = *spec.uniformSize;
        } else if (spec.extentManagement == "DICTIONARY") {
            if (!initial) initial = 40960;
            if (!next) next = 40960;
            if (!pct) pct = 50;
            if (!maxExtents) maxExtents = 505;
        } else if (!initial) {
            initial = 65536;
        }
        if (!maxExtents && !temporary) maxExtents = 2147483645;
        std::string segmentSpace = spec.segmentSpace.value_or(
            spec.contents == "PERMANENT" && spec.extentManagement == "LOCAL" ? "AUTO" : "MANUAL");
        if (spec.contents == "UNDO" && !spec.retention) spec.retention = "NOGUARANTEE";
        Statement insert(
            db_,
            "INSERT INTO \"SYS.TS$\" (TS_ID, NAME, BLOCK_SIZE, STATUS, CONTENTS, LOGGING, INITIAL_EXTENT,"
            " NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_INCREASE, MIN_EXTLEN, EXTENT_MANAGEMENT,"
            " ALLOCATION_TYPE, SEGMENT_SPACE_MANAGEMENT, FORCE_LOGGING, BIGFILE, RETENTION)"
            " VALUES ((SELECT coalesce(max(TS_ID), -1) + 1 FROM \"SYS.TS$\"), ?1, 8192, ?2, ?3, ?4, ?5,"
            " ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
        auto optional = [](const std::optional<long long>& v) {
            return v ? std::optional<std::string>(std::to_string(*v)) : std::optional<std::string>();
        };
        insert.bind(1, name)
            .bind(2, spec.status)
            .bind(3, spec.contents)
            .bind(4, spec.logging)
            .bind(5, optional(initial))
            .bind(6, optional(next))
            .bind(7, spec.minExtents.value_or(1))
            .bind(8, optional(maxExtents))
            .bind(9, optional(pct))
            .bind(10, minExtLen)
            .bind(11, spec.extentManagement)
            .bind(12, spec.allocation)
            .bind(13, segmentSpace)
            .bind(14, spec.forceLogging)
            .bind(15, spec.bigfile ? "YES" : "NO")
            .bind(16, spec.retention)
            .run();
        addFiles(name, files, temporary);
        return {"CREATE TABLESPACE", std::nullopt};
    }

    DdlResult alterTablespace() {
        const int line = c_.peek().line;
        std::string name = word(c_);
        std::string contents = tablespaceContents(name, line);
        const bool temporary = contents == "TEMPORARY";
        auto setColumn = [&](const char* column, const std::string& value) {
            exec(db_, std::string("UPDATE \"SYS.TS$\" SET ") + column + " = " + quoteLiteral(value) +
                          " WHERE NAME = " + quoteLiteral(name));
        };
        bool any = false;
        while (!c_.atEnd()) {
            any = true;
            TablespaceSpec spec;
            if (c_.acceptWord("ADD")) {
                bool tempfile = c_.acceptWord("TEMPFILE");
                if (!tempfile) c_.expectWord("DATAFILE");
                if (tempfile != temporary) throw c_.error(3217);
                addFiles(name, fileSpecs(), temporary);
            } else if (c_.acceptWord("DROP")) {
                if (!c_.acceptWord("DATAFILE") && !c_.acceptWord("TEMPFILE")) throw c_.error(2142);
                if (c_.peek().kind != Token::Kind::String) throw c_.error(2236);
                std::string file = c_.next().value;
                Statement count(db_, "SELECT count(*) FROM \"SYS.FILE$\" WHERE TS_NAME = ?1");
                count.bind(1, name);
                long long files = count.step() ? count.integer(0) : 0;
                count.finish();
                Statement remove(db_, "DELETE FROM \"SYS.FILE$\" WHERE TS_NAME = ?1 AND FILE_NAME = ?2");
                remove.bind(1, name).bind(2, file).run();
                if (sqlite3_changes(db_) == 0)
                    throw OracleError::ora(
                        1516, "nonexistent log file, data file, or temporary file \"" + file + "\"", line);
                if (files <= 1)
                    throw OracleError::ora(3261, "the tablespace " + name + " has only one file", line);
            } else if (c_.acceptWord("ONLINE")) {
                setColumn("STATUS", "ONLINE");
            } else if (c_.acceptWord("OFFLINE")) {
                c_.acceptWord("NORMAL") || c_.acceptWord("TEMPORARY") || c_.acceptWord("IMMEDIATE");
                if (name == "SYSTEM")
                    throw OracleError::ora(
                        1541, "system tablespace cannot be brought offline; shut down if necessary", line);
                if (temporary) throw oracle::oraError(3217, {}, line);
                setColumn("STATUS", "OFFLINE");
            } else if (c_.acceptWords({"READ", "ONLY"})) {
                if (temporary || contents == "UNDO" || name == "SYSTEM" || name == "SYSAUX")
                    throw oracle::oraError(1643, {}, line);
                setColumn("STATUS", "READ ONLY");
            } else if (c_.acceptWords({"READ", "WRITE"})) {
                setColumn("STATUS", "ONLINE");
            } else if (c_.acceptWord("RENAME")) {
                c_.expectWord("TO");
                std::string target = word(c_);
                if (name == "SYSTEM") throw oracle::oraError(712, {}, line);
                if (name == "SYSAUX") throw oracle::oraError(13502, {}, line);
                if (tablespaceExists(target))
                    throw OracleError::ora(2154, "a tablespace with the name '" + target + "' is found",
                                           line);
                renameTablespace(name, target);
                name = target;
            } else if (c_.acceptWord("COALESCE") || c_.acceptWords({"BEGIN", "BACKUP"}) ||
                       c_.acceptWords({"END", "BACKUP"})) {
                // Nothing to record.
            } else if (tablespaceClause(spec)) {
                if (spec.minimumExtent) setColumn("MIN_EXTLEN", std::to_string(*spec.minimumExtent));
                if (spec.retention) setColumn("RETENTION", *spec.retention);
                if (spec.initial) setColumn("INITIAL_EXTENT", std::to_string(*spec.initial));
                if (spec.next) setColumn("NEXT_EXTENT", std::to_string(*spec.next));
                if (spec.pctIncrease) setColumn("PCT_INCREASE", std::to_string(*spec.pctIncrease));
                if (spec.minExtents) setColumn("MIN_EXTENTS", std::to_string(*spec.minExtents));
                if (spec.maxExtents) setColumn("MAX_EXTENTS", std::to_string(*spec.maxExtents));
                const Token& previous = c_.tokens()[c_.position() - 1];
                if (previous.isWord("LOGGING") && !c_.tokens()[c_.position() - 2].isWord("FORCE")) {
                    setColumn("LOGGING", spec.logging);
                } else if (previous.isWord("NOLOGGING")) {
                    setColumn("LOGGING", spec.logging);
                } else if (previous.isWord("LOGGING")) {
                    setColumn("FORCE_LOGGING", spec.forceLogging);
                }
            } else {
                throw c_.error(2142);
            }
        }
        if (!any) throw c_.error(2142);
        return {"ALTER TABLESPACE", std::nullopt};
    }

    void renameTablespace(const std::string& from, const std::string& to) {
        const std::string f = quoteLiteral(from), t = quoteLiteral(to);
        exec(db_,
             "UPDATE \"SYS.TS$\" SET NAME = " + t + " WHERE NAME = " + f +
                 "; UPDATE \"SYS.FILE$\" SET TS_NAME = " + t + " WHERE TS_NAME = " + f +
                 "; UPDATE \"SYS.TSQ$\" SET TS_NAME = " + t + " WHERE TS_NAME = " + f +
                 "; UPDATE \"SYS.USER$\" SET DEFAULT_TABLESPACE = " + t + " WHERE DEFAULT_TABLESPACE = " + f +
                 "; UPDATE \"SYS.USER$\" SET TEMPORARY_TABLESPACE = " + t + " WHERE TEMPORARY_TABLESPACE = " +
                 f + "; UPDATE \"SYS.TAB$\" SET TABLESPACE_NAME = " + t + " WHERE TABLESPACE_NAME = " + f +
                 "; UPDATE \"SYS.IND$\" SET TABLESPACE_NAME = " + t + " WHERE TABLESPACE_NAME = " + f);
    }

    DdlResult dropTablespace() {
        const int line = c_.peek().line;
        std::string name = word(c_);
        bool contents = false, constraints = false;
        if (c_.acceptWords({"INCLUDING", "CONTENTS"})) {
            contents = true;
            if (c_.acceptWord("AND") || c_.acceptWord("KEEP")) c_.expectWord("DATAFILES");
        }
        if (c_.acceptWords({"CASCADE", "CONSTRAINTS"})) constraints = true;
        c_.expectEnd();
        tablespaceContents(name, line);
        if (name == "SYSTEM") throw oracle::oraError(1550, {}, line);
        if (name == "SYSAUX") throw oracle::oraError(13501, {}, line);
        std::vector<std::pair<std::string, std::string>> tables;
        {
            Statement query(
                db_,
                "SELECT o.OWNER, o.NAME FROM \"SYS.TAB$\" t JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = t.OBJ_ID"
                " WHERE t.TABLESPACE_NAME = ?1 AND o.TYPE = 'TABLE' ORDER BY o.OBJ_ID");
            query.bind(1, name);
            while (query.step())
                tables.emplace_back(query.text(0), query.text(1));
        }
        bool indexes = false;
        {
            Statement query(db_, "SELECT 1 FROM \"SYS.IND$\" WHERE TABLESPACE_NAME = ?1");
            query.bind(1, name);
            indexes = query.step();
        }
        if ((!tables.empty() || indexes) && !contents) throw oracle::oraError(1549, {}, line);
        for (const auto& [owner, table] : tables) {
            if (!catalog_.findObject(owner, table)) continue;
            std::string sql = "DROP TABLE " + quoteIdentifier(owner) + "." + quoteIdentifier(table) +
                              (constraints ? " CASCADE CONSTRAINTS" : "");
            std::vector<Token> tokens = tokenize(sql);
            try {
                executeDdl(tokens, sql, e_.context_);
            } catch (const OracleError& error) {
                if (error.code() == 2449) throw oracle::oraError(2449, {}, line);
                throw error.withLine(line);
            }
        }
        exec(db_, "DELETE FROM \"SYS.FILE$\" WHERE TS_NAME = " + quoteLiteral(name) +
                      "; DELETE FROM \"SYS.TSQ$\" WHERE TS_NAME = " + quoteLiteral(name) +
                      "; DELETE FROM \"SYS.TS$\" WHERE NAME = " + quoteLiteral(name));
        return {"DROP TABLESPACE", std::nullopt};
    }
};

}  // namespace

std::optional<DdlResult> runTablespaceDdl(DdlExecutor& executor, const std::string& verb) {
    DdlCursor& c = executor.cursor_;
    TablespaceDdl ddl(executor);
    if (verb == "CREATE") {
        TablespaceSpec spec;
        bool bigfile = c.acceptWord("BIGFILE");
        if (!bigfile) c.acceptWord("SMALLFILE");
        if (c.acceptWord("TEMPORARY"))
            spec.contents = "TEMPORARY";
        else if (c.acceptWord("UNDO"))
            spec.contents = "UNDO";
        spec.bigfile = bigfile;
        if (c.acceptWord("TABLESPACE")) return ddl.createTablespace(spec);
        return std::nullopt;
    }
    if (!c.acceptWord("TABLESPACE")) return std::nullopt;
    return verb == "ALTER" ? ddl.alterTablespace() : ddl.dropTablespace();
}

}  // namespace orv::localdb
