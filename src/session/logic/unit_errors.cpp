/*
 * Looks for the CREATE header of a stored PL/SQL unit in a script's lines and takes its type,
 * owner and name, plus the script line where the unit's own numbering starts. It then reads that
 * unit's compile errors from user_errors, or from all_errors when an owner is written, mapping
 * each error line into the script.
 */
#include "session/logic/unit_errors.h"

#include <algorithm>
#include <regex>

#include "oracle/query.h"

namespace orv::session {

namespace {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// A name as the dictionary holds it: quoted names as written, others in
// capitals.
std::string dictionaryName(const std::string& name) {
    // A quoted name keeps its case, so "Emp" gives Emp, while emp becomes EMP.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') return name.substr(1, name.size() - 2);
    return upper(name);
}

std::string collapseBlanks(const std::string& text) {
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

}  // namespace

std::optional<CreatedUnit> createdUnit(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // Comment lines before the statement cannot hold it.
        const std::size_t first = line.find_first_not_of(" \t");
        // A comment line becomes empty but keeps its "\n", so line counts still match the script.
        text += (first != std::string::npos && line.compare(first, 2, "--") == 0) ? std::string() : line;
        text += '\n';
    }
    // Group 1 is the type, group 2 the first name and group 3 a name after a dot. For example,
    // "create or replace package body hr.pkg" gives PACKAGE BODY, owner HR and name PKG.
    static const std::regex header(
        R"(\bCREATE\s+(?:OR\s+REPLACE\s+)?(?:(?:NON)?EDITIONABLE\s+)?)"
        R"((PACKAGE\s+BODY|TYPE\s+BODY|PROCEDURE|FUNCTION|PACKAGE|TYPE|TRIGGER)\s+)"
        R"(("[^"]+"|[A-Za-z][\w$#]*)(?:\s*\.\s*("[^"]+"|[A-Za-z][\w$#]*))?)",
        std::regex::icase);
    std::smatch match;
    if (!std::regex_search(text, match, header)) return std::nullopt;
    CreatedUnit unit;
    // Runs of blanks, line breaks included, become one space, so "package\n  body" is bound as
    // "PACKAGE BODY".
    unit.type = upper(collapseBlanks(match[1].str()));
    if (match[3].matched) {
        unit.owner = dictionaryName(match[2].str());
        unit.name = dictionaryName(match[3].str());
    } else {
        unit.name = dictionaryName(match[2].str());
    }
    std::string::const_iterator start = text.cbegin() + match.position(1);
    // A trigger's lines count from its PL/SQL block.
    static const std::regex block(R"(\b(DECLARE|BEGIN)\b)", std::regex::icase);
    std::smatch blockStart;
    if (unit.type == "TRIGGER" && std::regex_search(start + match.length(1), text.cend(), blockStart, block))
        start = blockStart[1].first;
    unit.firstLine = static_cast<int>(std::count(text.cbegin(), start, '\n'));
    return unit;
}

std::vector<RunError> unitErrors(oracle::Session& session, const std::vector<std::string>& lines) {
    const std::optional<CreatedUnit> unit = createdUnit(lines);
    // Without a recognised header, no query runs and the list is empty.
    if (!unit) return {};
    oracle::Query query(&session);
    query.sql() = {unit->owner.empty()
                       ? "select line, text from user_errors where name = :NOMBRE and type = :TIPO"
                         " order by sequence"
                       : "select line, text from all_errors where owner = :PROPIETARIO and name = :NOMBRE"
                         " and type = :TIPO order by sequence"};
    query.declareVariable("NOMBRE", oracle::BindVariable::Type::String);
    query.declareVariable("TIPO", oracle::BindVariable::Type::String);
    query.setVariable("NOMBRE", unit->name);
    query.setVariable("TIPO", unit->type);
    if (!unit->owner.empty()) {
        query.declareVariable("PROPIETARIO", oracle::BindVariable::Type::String);
        query.setVariable("PROPIETARIO", unit->owner);
    }
    std::vector<RunError> errors;
    for (query.execute(); !query.eof(); query.next()) {
        const int unitLine = std::stoi(query.field(0));
        errors.push_back({unitLine > 0 ? unit->firstLine + unitLine : 0, query.field(1)});
    }
    return errors;
}

std::optional<RunError> firstUnitError(oracle::Session& session, const std::vector<std::string>& lines) {
    std::vector<RunError> errors = unitErrors(session, lines);
    if (errors.empty()) return std::nullopt;
    return std::move(errors.front());
}

}  // namespace orv::session
