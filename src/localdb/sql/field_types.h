#pragma once

#include <string>
#include <string_view>

#include "oracle/result_set.h"

namespace orv::localdb {

// The description of a result column from its Oracle type text as the
// translator or a column declaration gives it: "NUMBER(7,2)", "VARCHAR2(10)",
// "VARCHAR2(10 CHAR)", "DATE", "TIMESTAMP(6)", "CLOB", "RAW(16)", ... An empty
// or unknown text gives FieldType::Unknown.
oracle::FieldInfo fieldInfoFromType(std::string name, std::string_view oracleType);

}  // namespace orv::localdb
