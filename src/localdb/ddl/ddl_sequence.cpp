// CREATE, ALTER and DROP SEQUENCE: the statement is parsed into a
// SequenceStatement, which is then applied to the sequence's settings.

#include <sqlite3.h>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/sequence_values.h"
#include "localdb/ddl/ddl_executor.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::OracleError;

// The clauses of CREATE or ALTER SEQUENCE as written, in any order.
struct SequenceClauses {
    // Each of these is set by at most one clause: a second INCREMENT BY raises 2284, a second
    // START WITH raises 2285, and a repeated or mixed MINVALUE/NOMINVALUE or MAXVALUE/NOMAXVALUE
    // raises 2279 or 2278.
    std::optional<SequenceNumber> incrementBy, startWith, minValue, maxValue;
    // Only one of these can be true alongside an unset minValue or maxValue, because parseClauses
    // rejects each pair; on ALTER they reset the limit to the default for the new direction.
    bool noMinValue = false, noMaxValue = false;
    std::optional<long long> cacheSize;  // 0 for NOCACHE
    // Left unset, CREATE takes false and ALTER keeps the sequence's current setting.
    std::optional<bool> cycle, order;
    // True once the loop has read any token; ALTER with no clauses at all is rejected with 2286.
    bool any = false;
    // Line of the START token, so the ALTER rejection of START WITH (2283) points at the clause,
    // not at the name.
    int startLine = 0;
};

namespace {

// Reads an optional sign and then a Number token made only of decimal digits, so "1.5" is rejected
// with 2017 and a value parseSequenceNumber cannot hold gives 4003 naming the clause. The token is
// consumed only after both checks pass, and the sign is applied afterwards, so "- 7" yields -7.
SequenceNumber parseNumber(DdlCursor& c, const char* clause) {
    bool negative = false;
    if (c.acceptOp("-"))
        negative = true;
    else
        c.acceptOp("+");
    const Token& token = c.peek();
    if (token.kind != Token::Kind::Number) throw c.error(2017);
    std::string digits(token.value);
    if (digits.find_first_not_of("0123456789") != std::string::npos) throw c.error(2017);
    auto value = parseSequenceNumber(digits);
    if (!value)
        throw c.error(
            4003, std::string("sequence parameter ") + clause + " exceeds maximum size allowed (28 digits)");
    c.next();
    return negative ? -*value : *value;
}

// Reads clauses until the statement ends, in any order; a word that starts no known clause ends
// parsing with 933. Range checks between clauses are left to newSettings and checkLimits.
SequenceClauses parseClauses(DdlCursor& c) {
    SequenceClauses s;
    // Raises code with the clause pair in the message when the slot was already filled by either
    // word of the pair.
    auto conflict = [&](bool seen, int code, const char* pair) {
        if (seen) throw c.error(code, std::string("duplicate or conflicting ") + pair + " specifications");
    };
    while (!c.atEnd()) {
        s.any = true;
        if (c.acceptWord("INCREMENT")) {
            c.expectWord("BY");
            if (s.incrementBy) throw c.error(2284);
            s.incrementBy = parseNumber(c, "INCREMENT");
            // A zero step is rejected at once with 4002, before any other clause is read.
            if (*s.incrementBy == 0) throw c.error(4002);
        } else if (c.isWord("START")) {
            s.startLine = c.peek().line;
            c.next();
            c.expectWord("WITH");
            if (s.startWith) throw c.error(2285);
            s.startWith = parseNumber(c, "START WITH");
        } else if (c.acceptWord("MINVALUE")) {
            conflict(s.minValue || s.noMinValue, 2279, "MINVALUE/NOMINVALUE");
            s.minValue = parseNumber(c, "MINVALUE");
        } else if (c.acceptWord("NOMINVALUE")) {
            conflict(s.minValue || s.noMinValue, 2279, "MINVALUE/NOMINVALUE");
            s.noMinValue = true;
        } else if (c.acceptWord("MAXVALUE")) {
            conflict(s.maxValue || s.noMaxValue, 2278, "MAXVALUE/NOMAXVALUE");
            s.maxValue = parseNumber(c, "MAXVALUE");
        } else if (c.acceptWord("NOMAXVALUE")) {
            conflict(s.maxValue || s.noMaxValue, 2278, "MAXVALUE/NOMAXVALUE");
            s.noMaxValue = true;
        } else if (c.acceptWord("CACHE")) {
            conflict(s.cacheSize.has_value(), 2281, "CACHE/NOCACHE");
            SequenceNumber size = parseNumber(c, "CACHE");
            // CACHE must lie in 2 through 2^40; both bounds are checked on the SequenceNumber
            // before it is narrowed to long long.
            if (size < 2) throw c.error(4010);
            if (size > SequenceNumber(1) << 40) throw c.error(4013);
            s.cacheSize = static_cast<long long>(size);
        } else if (c.acceptWord("NOCACHE")) {
            conflict(s.cacheSize.has_value(), 2281, "CACHE/NOCACHE");
            s.cacheSize = 0;
        } else if (c.acceptWord("CYCLE") || c.acceptWord("NOCYCLE")) {
            conflict(s.cycle.has_value(), 2280, "CYCLE/NOCYCLE");
            // acceptWord has just consumed the matching word, so the token before the cursor tells
            // CYCLE (true) from NOCYCLE (false).
            s.cycle = c.tokens()[c.position() - 1].isWord("CYCLE");
        } else if (c.acceptWord("ORDER") || c.acceptWord("NOORDER")) {
            conflict(s.order.has_value(), 2282, "ORDER/NOORDER");
            s.order = c.tokens()[c.position() - 1].isWord("ORDER");
        } else {
            throw c.error(933);
        }
    }
    return s;
}

// Checks that hold for every sequence; line is the statement's name.
void checkLimits(const SequenceSettings& s, int line) {
    if (s.minValue >= s.maxValue) throw oracle::oraError(4004, {}, line);
    // The absolute step, so ascending and descending sequences are measured alike.
    SequenceNumber step = s.incrementBy > 0 ? s.incrementBy : -s.incrementBy;
    // The step must be strictly smaller than the range: MINVALUE 1, MAXVALUE 10, INCREMENT BY 9
    // gives span 9 and step 9, which raises 4005.
    if (step >= s.maxValue - s.minValue) throw oracle::oraError(4005, {}, line);
    SequenceNumber span = s.maxValue - s.minValue;
    // Ceiling of span over step, the number of values one pass yields: span 9 and step 4 give (9 +
    // 3) / 4 = 3, so CACHE 3 or more raises 4013 while NOCACHE (0) is never checked.
    SequenceNumber cycleLength = (span + step - 1) / step;
    if (s.cacheSize > 0 && s.cacheSize >= cycleLength) throw oracle::oraError(4013, {}, line);
}

}  // namespace

// One statement shape for all three verbs; clauses stays empty for DROP.
struct SequenceStatement {
    enum class Verb { Create, Alter, Drop };
    Verb verb = Verb::Create;
    DdlExecutor::QualifiedName name;
    SequenceClauses clauses;  // CREATE and ALTER
};

namespace {

// Builds settings from the clauses with defaults INCREMENT BY 1, limits 1 and
// defaultAscendingMaxValue() when ascending or defaultDescendingMinValue() and -1 when descending,
// CACHE 20, NOCYCLE and NOORDER. CYCLE needs an explicit limit on the end it wraps from: MAXVALUE
// when ascending (4015), MINVALUE when descending (4014).
SequenceSettings newSettings(const SequenceStatement& statement) {
    const SequenceClauses& clauses = statement.clauses;
    const int line = statement.name.line;
    SequenceSettings s;
    s.incrementBy = clauses.incrementBy.value_or(1);
    bool ascending = s.incrementBy > 0;
    s.minValue = clauses.minValue.value_or(ascending ? 1 : defaultDescendingMinValue());
    s.maxValue = clauses.maxValue.value_or(ascending ? defaultAscendingMaxValue() : -1);
    s.cacheSize = clauses.cacheSize.value_or(20);
    s.cycle = clauses.cycle.value_or(false);
    s.order = clauses.order.value_or(false);
    if (s.cycle && ascending && !clauses.maxValue) throw oracle::oraError(4015, {}, line);
    if (s.cycle && !ascending && !clauses.minValue) throw oracle::oraError(4014, {}, line);
    // Checked before the start value so crossed limits report 4004 rather than 4006 or 4008.
    if (s.minValue >= s.maxValue) throw oracle::oraError(4004, {}, line);
    // lastNumber holds the next value to hand out; without START WITH an ascending sequence begins
    // at its minimum and a descending one at its maximum, so the defaults give 1.
    s.lastNumber = clauses.startWith.value_or(ascending ? s.minValue : s.maxValue);
    if (s.lastNumber < s.minValue) throw oracle::oraError(4006, {}, line);
    if (s.lastNumber > s.maxValue) throw oracle::oraError(4008, {}, line);
    checkLimits(s, line);
    return s;
}

// The settings after ALTER SEQUENCE. The values this process reserved and
// did not hand out are given up; the sequence goes on from the first of them.
SequenceSettings alteredSettings(sqlite3* db, long long id, const SequenceSettings& current,
                                 const SequenceStatement& statement) {
    const SequenceClauses& clauses = statement.clauses;
    const int line = statement.name.line;
    SequenceSettings s = current;
    // The first value this process reserved but did not hand out, or else the stored next value;
    // one old step back from it is the last value actually given.
    SequenceNumber next = unusedCachedValue(db, id).value_or(current.lastNumber);
    SequenceNumber lastGiven = next - current.incrementBy;
    if (clauses.incrementBy) s.incrementBy = *clauses.incrementBy;
    bool ascending = s.incrementBy > 0;
    if (clauses.minValue) s.minValue = *clauses.minValue;
    // NOMINVALUE and NOMAXVALUE follow the direction of the new increment, so reversing the step
    // also flips the defaults.
    if (clauses.noMinValue) s.minValue = ascending ? 1 : defaultDescendingMinValue();
    if (clauses.maxValue) s.maxValue = *clauses.maxValue;
    if (clauses.noMaxValue) s.maxValue = ascending ? defaultAscendingMaxValue() : -1;
    if (clauses.cacheSize) s.cacheSize = *clauses.cacheSize;
    if (clauses.cycle) s.cycle = *clauses.cycle;
    if (clauses.order) s.order = *clauses.order;
    checkLimits(s, line);
    // A value was given only if lastGiven lies inside the old range: a new ascending sequence with
    // lastNumber 1 and MINVALUE 1 has lastGiven 0, so it counts as unused and keeps next.
    bool used = current.incrementBy > 0 ? lastGiven >= current.minValue : lastGiven <= current.maxValue;
    // The new limits must still admit the last value handed out: 4007 if MINVALUE now exceeds it,
    // 4009 if MAXVALUE now falls below it.
    if (used && s.minValue > lastGiven) throw oracle::oraError(4007, {}, line);
    if (used && s.maxValue < lastGiven) throw oracle::oraError(4009, {}, line);
    // A used sequence continues one new step past the last given value, so lastGiven 10 with a new
    // INCREMENT BY 5 resumes at 15.
    s.lastNumber = used ? lastGiven + s.incrementBy : next;
    return s;
}

}  // namespace

// CREATE checks the settings before the name is free, so clause errors come first. ALTER rejects
// START WITH and an empty clause list before lookup, and a missing or non-SEQUENCE object gives
// 2289. ALTER reads the unused reservations through alteredSettings before forgetCachedValues
// discards them; swapping those steps would lose the resume point.
DdlResult DdlExecutor::applySequence(const SequenceStatement& statement) {
    const QualifiedName& name = statement.name;
    if (statement.verb == SequenceStatement::Verb::Create) {
        requireUser(name.owner, name.line);
        SequenceSettings s = newSettings(statement);
        requireFreeName(name.owner, name.name, catalog_internal::kTableNamespace, name.line);
        long long id = catalog_internal::insertObject(catalog_, name.owner, name.name, "SEQUENCE",
                                                      catalog_internal::kTableNamespace, false, false);
        writeSequenceSettings(db_, id, s);
        return {"CREATE SEQUENCE", std::nullopt};
    }
    if (statement.verb == SequenceStatement::Verb::Alter) {
        if (statement.clauses.startWith) throw oracle::oraError(2283, {}, statement.clauses.startLine);
        if (!statement.clauses.any) throw oracle::oraError(2286, {}, name.line);
    }
    auto object = catalog_.findObject(name.owner, name.name);
    if (!object || object->objectType != "SEQUENCE") throw oracle::oraError(2289, {}, name.line);
    if (statement.verb == SequenceStatement::Verb::Drop) {
        catalog_internal::deleteObjectRows(catalog_, object->objectId);
        forgetCachedValues(db_, object->objectId);
        return {"DROP SEQUENCE", std::nullopt};
    }
    auto current = readSequenceSettings(db_, object->objectId);
    // An object row with no settings row is reported as missing too.
    if (!current) throw oracle::oraError(2289, {}, name.line);
    SequenceSettings s = alteredSettings(db_, object->objectId, *current, statement);
    forgetCachedValues(db_, object->objectId);
    writeSequenceSettings(db_, object->objectId, s);
    catalog_internal::touchObject(catalog_, object->objectId);
    return {"ALTER SEQUENCE", std::nullopt};
}

DdlResult DdlExecutor::createSequence() {
    SequenceStatement statement{
        SequenceStatement::Verb::Create, parseQualifiedName(2277, "invalid sequence name"), {}};
    statement.clauses = parseClauses(cursor_);
    return applySequence(statement);
}

DdlResult DdlExecutor::alterSequence() {
    SequenceStatement statement{
        SequenceStatement::Verb::Alter, parseQualifiedName(2277, "invalid sequence name"), {}};
    statement.clauses = parseClauses(cursor_);
    return applySequence(statement);
}

DdlResult DdlExecutor::dropSequence() {
    SequenceStatement statement{
        SequenceStatement::Verb::Drop, parseQualifiedName(2277, "invalid sequence name"), {}};
    // DROP SEQUENCE takes nothing after the name.
    cursor_.expectEnd();
    return applySequence(statement);
}

}  // namespace orv::localdb
