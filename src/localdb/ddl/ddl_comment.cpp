// COMMENT ON TABLE and COMMENT ON COLUMN: the statement is parsed into a
// CommentStatement, which is then applied to the CommentStore.

#include "localdb/ddl/ddl_executor.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

namespace {

struct CommentStatement {
    std::string owner;
    std::string table;
    std::string column;  // empty: the comment of the table or view
    std::string text;    // empty removes the comment
    int line = 0;        // of the name
};

// [schema.]table or [schema.]table.column as written, owner defaulting to
// the current schema.
CommentStatement parseComment(DdlCursor& c, const std::string& currentSchema) {
    c.expectWord("ON");
    bool onColumn = false;
    if (c.acceptWord("COLUMN"))
        onColumn = true;
    else if (!c.acceptWord("TABLE"))
        throw c.error(905);
    CommentStatement s;
    s.line = c.peek().line;
    std::vector<std::string> parts = {
        c.identifier(onColumn ? 904 : 903, onColumn ? "invalid identifier" : "invalid table name")};
    while (c.acceptOp("."))
        parts.push_back(c.identifier());
    c.expectWord("IS");
    if (c.peek().kind != Token::Kind::String) throw c.error(1780);
    s.text = c.next().value;
    c.expectEnd();
    const std::size_t nameParts = onColumn ? parts.size() - 1 : parts.size();
    if (onColumn && (parts.size() < 2 || parts.size() > 3)) throw oracle::oraError(905, {}, s.line);
    if (!onColumn && parts.size() > 2) throw oracle::oraError(933, {}, s.line);
    s.owner = nameParts == 2 ? parts[0] : currentSchema;
    s.table = parts[nameParts - 1];
    if (onColumn) s.column = parts.back();
    return s;
}

DdlResult applyComment(Catalog& catalog, CommentStore& comments, const CommentStatement& s) {
    auto object = catalog.findObject(s.owner, s.table);
    if (!object || (object->objectType != "TABLE" && object->objectType != "VIEW"))
        throw oracle::oraError(942, {}, s.line);
    if (!s.column.empty()) {
        bool found = false;
        for (const ColumnDesc& desc : object->columns)
            found = found || desc.name == s.column;
        if (!found) throw oracle::oraError(904, {"\"" + s.column + "\""}, s.line);
    }
    comments.set(object->objectId, s.column, s.text);
    return {"COMMENT", std::nullopt};
}

}  // namespace

DdlResult DdlExecutor::comment() {
    CommentStatement statement = parseComment(cursor_, context_.session->currentSchema);
    return applyComment(catalog_, comments_, statement);
}

}  // namespace orv::localdb
