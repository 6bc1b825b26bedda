#pragma once

// The engine reads the time (SYSDATE, SYSTIMESTAMP, the time of a statement,
// the job queue's schedule) from currentDateTime(): the system's clock,
// unless a test has fixed it here.

#include <optional>

#include "localdb/functions/date_format.h"

namespace orv::localdb {

// While set, currentDateTime() gives this time, in every session of the
// process; nullopt gives the system's clock back.
void setFixedClock(std::optional<DateTime> now);

}  // namespace orv::localdb
