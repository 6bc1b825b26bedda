// A common table whose query reads the table itself: Oracle's recursive
// subquery factoring, which SQLite's WITH RECURSIVE runs as it stands once
// the table is known by its name (and its columns) inside its own query.
// Oracle's shape rules: a column alias list (ORA-32039), UNION ALL
// (ORA-32040), initialization branches first (ORA-32043) and one recursive
// branch (ORA-32041).

#include "localdb/sql/translator.h"

namespace orv::localdb::translation {

namespace {

bool queryReads(const Query& q, const std::string& name);

bool fromItemReads(const FromItem& item, const std::string& name) {
    switch (item.kind) {
        case FromItem::Kind::Table:
            return item.name.size() == 1 && item.name[0].value == name;
        case FromItem::Kind::Subquery:
            return queryReads(*item.query, name);
        case FromItem::Kind::Join:
            return fromItemReads(*item.left, name) || fromItemReads(*item.right, name);
    }
    return false;
}

bool queryReads(const Query& q, const std::string& name) {
    for (const CommonTable& ct : q.with)
        if (ct.name.value != name && queryReads(*ct.query, name)) return true;
    if (q.block)
        for (const auto& item : q.block->from)
            if (fromItemReads(*item, name)) return true;
    return (q.left && queryReads(*q.left, name)) || (q.right && queryReads(*q.right, name));
}

}  // namespace

// When ct reads itself, checks its shape and makes it known under its name,
// with the column types of its initialization branches; true then.
bool Translator::startRecursiveTable(const CommonTable& ct, Scope* parent) {
    const Query& q = *ct.query;
    const std::string& name = ct.name.value;
    if (!queryReads(q, name)) return false;
    if (ct.columns.empty()) fail(ct.name.token, 32039);
    // The branches of the UNION ALL chain, in text order.
    std::vector<const Query*> branches;
    const Query* node = &q;
    for (; !node->setOperator.empty() && node->with.empty() && node->orderBy.empty();
         node = node->left.get()) {
        if (node->setOperator != "UNION ALL") fail(node->right->token, 32040);
        branches.insert(branches.begin(), node->right.get());
    }
    if (branches.empty()) fail(q.token, 32040);
    branches.insert(branches.begin(), node);
    if (queryReads(*branches.front(), name)) fail(branches.front()->token, 32043);
    std::size_t initial = 1;
    while (initial < branches.size() && !queryReads(*branches[initial], name))
        ++initial;
    if (initial + 1 < branches.size()) fail(branches[initial + 1]->token, 32041);

    // The first initialization branch gives the columns their types.
    QuerySql first = emitQuery(*branches.front(), parent, nullptr);
    if (first.columns.size() != ct.columns.size()) fail(ct.name.token, 32038);
    CommonTableInfo info;
    info.name = name;
    info.sqlName = uniqueAlias(name);
    for (std::size_t i = 0; i < ct.columns.size(); ++i)
        info.columns.push_back({ct.columns[i].value, first.columns[i].oracleType});
    commonTables_.push_back(std::move(info));
    return true;
}

}  // namespace orv::localdb::translation
