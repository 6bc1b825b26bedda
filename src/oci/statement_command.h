#pragma once

#include <string>
#include <string_view>

#include "oracle/connection.h"

namespace orv::oci {

struct StatementCommand {
    oracle::StatementResult::Kind kind = oracle::StatementResult::Kind::Ddl;
    std::string command;  // as the script output names it: "SELECT", "CREATE TABLE", "PL/SQL", ...
};

// What kind of statement the text is, from its leading words, named as the
// local database names it so that the feedback of both drivers is the same.
StatementCommand describeCommand(std::string_view sql);

}  // namespace orv::oci
