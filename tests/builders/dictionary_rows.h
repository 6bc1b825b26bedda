#pragma once

// The rows of a dictionary query, for tests that check what a builder made.

#include <QStringList>

namespace orv::oracle {
class Session;
}

namespace orv::builders {

// The rows the query returns on the session, each with its columns joined by "|".
QStringList dictionaryRows(oracle::Session& session, const char* sql);

}  // namespace orv::builders
