// CREATE, ALTER and DROP PROFILE: the statement is parsed into a
// ProfileStatement, which is then applied to the ProfileStore.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "localdb/catalog/profile_store.h"
#include "localdb/ddl/security_ddl.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

namespace {

// One parsed CREATE, ALTER or DROP PROFILE. A Drop uses only name, line and cascade; Create and
// Alter fill limits and, when a function is named, verifyFunction. The line is where the profile
// name stands and is used for errors about the profile as a whole.
struct ProfileStatement {
    enum class Verb { Create, Alter, Drop };
    Verb verb = Verb::Create;
    std::string name;
    int line = 0;
    std::map<std::string, std::string> limits;  // resource -> its limit as the dictionary shows it
    std::string verifyFunction;                 // a function PASSWORD_VERIFY_FUNCTION names
    // The line of the PASSWORD_VERIFY_FUNCTION resource name, so a function that turns out to be
    // missing is reported there and not at the profile name.
    int verifyFunctionLine = 0;
    // Set only by DROP ... CASCADE; without it applyProfile refuses to drop a profile that still
    // has users.
    bool cascade = false;
};

// The resources a profile limits and their kind: KERNEL or PASSWORD.
const std::string* resourceType(const std::string& name) {
    // Built once and matched exactly against the text SecurityDdl::word returns; the returned
    // pointer points into this static map and stays valid for the program's lifetime.
    static const std::map<std::string, std::string> resources = {{"COMPOSITE_LIMIT", "KERNEL"},
                                                                 {"SESSIONS_PER_USER", "KERNEL"},
                                                                 {"CPU_PER_SESSION", "KERNEL"},
                                                                 {"CPU_PER_CALL", "KERNEL"},
                                                                 {"LOGICAL_READS_PER_SESSION", "KERNEL"},
                                                                 {"LOGICAL_READS_PER_CALL", "KERNEL"},
                                                                 {"IDLE_TIME", "KERNEL"},
                                                                 {"CONNECT_TIME", "KERNEL"},
                                                                 {"PRIVATE_SGA", "KERNEL"},
                                                                 {"FAILED_LOGIN_ATTEMPTS", "PASSWORD"},
                                                                 {"PASSWORD_LIFE_TIME", "PASSWORD"},
                                                                 {"PASSWORD_REUSE_TIME", "PASSWORD"},
                                                                 {"PASSWORD_REUSE_MAX", "PASSWORD"},
                                                                 {"PASSWORD_VERIFY_FUNCTION", "PASSWORD"},
                                                                 {"PASSWORD_LOCK_TIME", "PASSWORD"},
                                                                 {"PASSWORD_GRACE_TIME", "PASSWORD"}};
    auto found = resources.find(name);
    return found == resources.end() ? nullptr : &found->second;
}

// A number as the dictionary shows a limit: whole numbers as they are,
// fractions of a day with four decimals and no leading zero (".0416").
std::string limitText(double value) {
    // Whole values print through long long, so 10.0 gives "10" and never "10.0000"; the 1e15 bound
    // keeps the cast well inside the long long range.
    if (value == std::floor(value) && value < 1e15) return std::to_string(static_cast<long long>(value));
    // Truncates, not rounds, to four decimals: 1/24 = 0.041666... becomes 0.0416, printed
    // "0.0416", then shown as ".0416" once the leading zero goes.
    double truncated = std::floor(value * 10000.0) / 10000.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", truncated);
    std::string text = buffer;
    // Drops trailing zeros, so 1.5 printed as "1.5000" becomes "1.5".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    // Only a leading "0." loses its zero; "12.5" stays as it is.
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    return text;
}

// A limit must be a Number token, otherwise the cursor reports 2377 at the token it is on; the
// token text is converted with atof.
double limitNumber(DdlCursor& c) {
    if (c.peek().kind != Token::Kind::Number) throw c.error(2377);
    return std::atof(c.next().value.c_str());
}

// The value of one resource's limit after its name.
std::string limitValue(DdlCursor& c, const std::string& resource, const std::string& type, int at,
                       ProfileStatement& statement) {
    // UNLIMITED and DEFAULT are stored as these words. A verify function cannot be UNLIMITED; it
    // takes a function name, NULL or DEFAULT.
    if (c.acceptWord("UNLIMITED")) {
        if (resource == "PASSWORD_VERIFY_FUNCTION") throw c.error(2377);
        return "UNLIMITED";
    }
    if (c.acceptWord("DEFAULT")) return "DEFAULT";
    if (resource == "PASSWORD_VERIFY_FUNCTION") {
        if (c.acceptWord("NULL")) return "NULL";
        // Any other word is taken as the function's name; whether it exists is checked only in
        // applyProfile, once parsing is done.
        statement.verifyFunction = SecurityDdl::word(c);
        statement.verifyFunctionLine = at;
        return statement.verifyFunction;
    }
    if (resource == "PRIVATE_SGA") {
        // sizeValue decides the accepted forms; the limit is stored as a positive byte count.
        long long bytes = c.sizeValue();
        if (bytes <= 0) throw oracle::oraError(2377, {}, at);
        return std::to_string(bytes);
    }
    // A number, optionally divided by a second one: PASSWORD_LOCK_TIME 1/24 gives 0.041666...,
    // which is stored as ".0416". A zero divisor is refused with 2377.
    double amount = limitNumber(c);
    if (c.acceptOp("/")) {
        double divisor = limitNumber(c);
        if (divisor == 0) throw oracle::oraError(2377, {}, at);
        amount /= divisor;
    }
    // Kernel limits, FAILED_LOGIN_ATTEMPTS and PASSWORD_REUSE_MAX must be whole and positive: 10/4
    // = 2.5 fails with 2377, while other password limits accept fractions such as 1/24.
    const bool whole =
        type == "KERNEL" || resource == "FAILED_LOGIN_ATTEMPTS" || resource == "PASSWORD_REUSE_MAX";
    if (amount <= 0 || (whole && amount != std::floor(amount))) throw oracle::oraError(2377, {}, at);
    return limitText(amount);
}

// LIMIT resource value [resource value ...] to the end of the statement.
void parseLimits(DdlCursor& c, ProfileStatement& statement) {
    // The first LIMIT is required; a repeated LIMIT before a later resource is skipped, so "LIMIT
    // A 1 LIMIT B 2" parses like "LIMIT A 1 B 2". A LIMIT at the very end ends the loop.
    c.expectWord("LIMIT");
    while (!c.atEnd()) {
        c.acceptWord("LIMIT");
        if (c.atEnd()) break;
        const int at = c.peek().line;
        std::string resource = SecurityDdl::word(c);
        const std::string* type = resourceType(resource);
        // An unknown resource and a resource named twice both raise 2376 at the resource's line,
        // before its value is read.
        if (!type || statement.limits.count(resource)) throw oracle::oraError(2376, {}, at);
        statement.limits[resource] = limitValue(c, resource, *type, at, statement);
    }
}

// The cursor stands just after PROFILE. Any verb other than CREATE or ALTER is treated as DROP,
// which accepts only an optional CASCADE. CREATE and ALTER need a LIMIT clause. The whole
// statement is parsed before the store is touched.
ProfileStatement parseProfile(DdlCursor& c, const std::string& verb) {
    ProfileStatement statement;
    statement.verb = verb == "CREATE"  ? ProfileStatement::Verb::Create
                     : verb == "ALTER" ? ProfileStatement::Verb::Alter
                                       : ProfileStatement::Verb::Drop;
    statement.line = c.peek().line;
    statement.name = SecurityDdl::word(c);
    if (statement.verb == ProfileStatement::Verb::Drop) {
        statement.cascade = c.acceptWord("CASCADE");
        c.expectEnd();
    } else {
        parseLimits(c, statement);
    }
    return statement;
}

DdlResult applyProfile(const ProfileStatement& s, ProfileStore& store) {
    // The function check comes before the existence checks, so CREATE of an existing profile that
    // names a missing function raises 7443, not 2379.
    if (!s.verifyFunction.empty() && !store.verifyFunctionExists(s.verifyFunction))
        throw oracle::OracleError::ora(7443, "function " + s.verifyFunction + " not found",
                                       s.verifyFunctionLine);
    const bool exists = store.exists(s.name);
    switch (s.verb) {
        case ProfileStatement::Verb::Create:
            if (exists) throw oracle::OracleError::ora(2379, "profile " + s.name + " already exists", s.line);
            store.create(s.name);
            // Only the resources named in the statement are passed to setLimits.
            store.setLimits(s.name, s.limits);
            return {"CREATE PROFILE", std::nullopt};
        case ProfileStatement::Verb::Alter:
            if (!exists)
                throw oracle::OracleError::ora(2380, "profile " + s.name + " does not exist", s.line);
            store.setLimits(s.name, s.limits);
            return {"ALTER PROFILE", std::nullopt};
        case ProfileStatement::Verb::Drop:
            // DROP falls out of the switch into the checks below.
            break;
    }
    if (!exists) throw oracle::OracleError::ora(2380, "profile " + s.name + " does not exist", s.line);
    // DEFAULT is checked after existence, so dropping a missing DEFAULT profile reports 2380.
    if (s.name == "DEFAULT") throw oracle::oraError(2381, {}, s.line);
    if (store.hasUsers(s.name) && !s.cascade)
        throw oracle::OracleError::ora(
            2382, "profile " + s.name + " has users assigned, cannot drop without CASCADE", s.line);
    store.drop(s.name);
    return {"DROP PROFILE", std::nullopt};
}

}  // namespace

DdlResult runProfileDdl(DdlExecutor& executor, const std::string& verb) {
    ProfileStatement statement = parseProfile(executor.cursor_, verb);
    // The store is opened over the executor's database for this one statement only; if parsing
    // fails it is never built.
    ProfileStore store(executor.db_);
    return applyProfile(statement, store);
}

}  // namespace orv::localdb
