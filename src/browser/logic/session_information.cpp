/*
 * Gathers what the session-information window shows by running six statements in turn on one
 * reused DataSet. They are the version query, a PL/SQL block whose output variables fill userData,
 * the session id query, and three queries whose whole result sets are kept for the grids. The
 * statement builders and userDataVariables are shared with the loader, so the names bound here
 * must be the ones the block assigns.
 */
#include "browser/logic/session_information.h"

#include "oracle/data_set.h"
#include "oracle/session.h"

namespace orv::browser {

std::vector<std::string> versionQuery() {
    return {"SELECT VALUE \"VERSION\" FROM NLS_DATABASE_PARAMETERS", "WHERE PARAMETER='NLS_RDBMS_VERSION'"};
}

std::vector<std::string> userDataBlock() {
    return {"BEGIN", "  SELECT USERNAME, USER_ID, DEFAULT_TABLESPACE, TEMPORARY_TABLESPACE, CREATED",
            "  INTO :USUARIO, :ID_USUARIO, :TABLESPACE_DEF, :TABLESPACE_TEMP, :CREADO", "  FROM USER_USERS;",
            "END;"};
}

std::vector<std::string> sessionIdQuery() {
    return {"SELECT USERENV('SESSIONID') \"ID_SESION\" FROM DUAL"};
}

std::vector<std::string> rolesQuery() {
    return {"SELECT ROLE \"ROLES\" FROM SESSION_ROLES"};
}

std::vector<std::string> privilegesQuery() {
    return {"SELECT PRIVILEGE FROM SESSION_PRIVS"};
}

std::vector<std::string> limitsQuery() {
    return {"SELECT RESOURCE_NAME \"RECURSO\", LIMIT \"LIMITACION\" FROM USER_RESOURCE_LIMITS"};
}

const std::vector<std::string>& userDataVariables() {
    static const std::vector<std::string> names = {"USUARIO", "ID_USUARIO", "TABLESPACE_DEF",
                                                   "TABLESPACE_TEMP", "CREADO"};
    return names;
}

std::string rolesCaption(std::size_t count) {
    // rolesCaption(3) gives "Roles ( 3 )".
    return "Roles ( " + std::to_string(count) + " )";
}
std::string privilegesCaption(std::size_t count) {
    return "Privilegios de sesion ( " + std::to_string(count) + " )";
}
std::string limitsCaption(std::size_t count) {
    return "Limitaciones ( " + std::to_string(count) + " )";
}

namespace {

// Closing first lets the same data set take a new statement even while the previous one is still
// open.
void openWith(oracle::DataSet& dataSet, std::vector<std::string> lines) {
    dataSet.close();
    dataSet.sql() = std::move(lines);
    dataSet.open();
}

std::string firstValue(oracle::DataSet& dataSet) {
    dataSet.first();
    // Gives an empty string when the query returns no rows.
    return dataSet.eof() ? std::string() : dataSet.field(0).text();
}

}  // namespace

SessionInformation loadSessionInformation(oracle::Session& session) {
    SessionInformation info;
    // Fills a fresh value; an error thrown part way through reaches the caller with no result.
    loadSessionInformation(session, info);
    return info;
}

void loadSessionInformation(oracle::Session& session, SessionInformation& info) {
    oracle::DataSet dataSet(&session);

    openWith(dataSet, versionQuery());
    info.version = firstValue(dataSet);

    dataSet.close();
    // Bind variables are cleared before the five outputs are declared and again after they are
    // read, so no other statement runs with them bound.
    dataSet.deleteVariables();
    for (const std::string& name : userDataVariables())
        dataSet.declareVariable(name, oracle::BindVariable::Type::String);
    openWith(dataSet, userDataBlock());
    for (const std::string& name : userDataVariables())
        info.userData.push_back(dataSet.getVariable(name).value_or(std::string()));
    dataSet.deleteVariables();

    openWith(dataSet, sessionIdQuery());
    info.sessionId = firstValue(dataSet);

    openWith(dataSet, rolesQuery());
    // Each result set is taken right after its own query opens, before the next openWith closes
    // the data set.
    info.roles = dataSet.resultSet();
    openWith(dataSet, privilegesQuery());
    info.privileges = dataSet.resultSet();
    openWith(dataSet, limitsQuery());
    info.limits = dataSet.resultSet();
    dataSet.close();
}

}  // namespace orv::browser
