// CREATE [OR REPLACE] [PUBLIC] SYNONYM and DROP [PUBLIC] SYNONYM: the
// statement is parsed into a SynonymStatement, which is then applied to the
// SynonymStore.

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/synonym_store.h"
#include "localdb/ddl/ddl_executor.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

namespace {

struct SynonymStatement {
    enum class Verb { Create, Drop };
    Verb verb = Verb::Create;
    bool orReplace = false;
    bool isPublic = false;
    DdlExecutor::QualifiedName name;  // owner PUBLIC for a public synonym
    // CREATE only: the object named, its owner written or implied, and the
    // database link of a remote object.
    DdlExecutor::QualifiedName target;
    bool explicitOwner = false;
    std::optional<std::string> dbLink;
};

DdlResult applyCreate(Catalog& catalog, const SynonymStatement& s) {
    if (!s.isPublic && !catalog.userExists(s.name.owner))
        throw oracle::oraError(1918, {s.name.owner}, s.name.line);
    auto existing = catalog.findObject(s.name.owner, s.name.name);
    if (existing) {
        if (existing->objectType != "SYNONYM" || !s.orReplace) throw oracle::oraError(955, {}, s.name.line);
        catalog_internal::deleteObjectRows(catalog, existing->objectId);
    }
    SynonymStore synonyms(catalog);
    long long id = synonyms.insert(s.name.owner, s.name.name, s.target.owner, s.target.name);
    // A remote object keeps its owner only when one is named.
    if (s.dbLink)
        synonyms.setRemote(id, *s.dbLink,
                           s.explicitOwner ? std::optional<std::string>(s.target.owner) : std::nullopt);
    return {"CREATE SYNONYM", std::nullopt};
}

DdlResult applyDrop(Catalog& catalog, const SynonymStatement& s) {
    auto existing = catalog.findObject(s.name.owner, s.name.name);
    if (!existing || existing->objectType != "SYNONYM")
        throw oracle::oraError(s.isPublic ? 1432 : 1434, {}, s.name.line);
    catalog_internal::deleteObjectRows(catalog, existing->objectId);
    return {"DROP SYNONYM", std::nullopt};
}

DdlResult applySynonym(Catalog& catalog, const SynonymStatement& s) {
    return s.verb == SynonymStatement::Verb::Create ? applyCreate(catalog, s) : applyDrop(catalog, s);
}

}  // namespace

// The synonym's name: [schema.]name, or a bare name after PUBLIC.
DdlExecutor::QualifiedName DdlExecutor::parseSynonymName(bool isPublic) {
    if (!isPublic) return parseQualifiedName(1001, "invalid cursor");
    QualifiedName name{"PUBLIC", "", cursor_.peek().line};
    name.name = cursor_.identifier();
    return name;
}

DdlResult DdlExecutor::createSynonym(bool orReplace, bool isPublic) {
    DdlCursor& c = cursor_;
    SynonymStatement s;
    s.orReplace = orReplace;
    s.isPublic = isPublic;
    s.name = parseSynonymName(isPublic);
    c.expectWord("FOR");
    s.target = parseQualifiedName();
    s.explicitOwner = c.tokens()[c.position() - 2].isOp(".");
    if (c.acceptOp("@")) {
        // A link name may carry a domain: remote.example.com
        s.dbLink = c.identifier();
        while (c.acceptOp("."))
            *s.dbLink += "." + c.identifier();
    }
    c.expectEnd();
    return applySynonym(catalog_, s);
}

DdlResult DdlExecutor::dropSynonym(bool isPublic) {
    SynonymStatement s;
    s.verb = SynonymStatement::Verb::Drop;
    s.isPublic = isPublic;
    s.name = parseSynonymName(isPublic);
    cursor_.acceptWord("FORCE");
    cursor_.expectEnd();
    return applySynonym(catalog_, s);
}

}  // namespace orv::localdb
