#pragma once

#include <string>
#include <vector>

namespace orv::browser {

// The column description of the table shown as `nodeText` (NAME, or
// OWNER.NAME for another user's table); a bare name belongs to `sessionUser`
// (upper-cased). Names are pasted as data and compared for equality, so
// EMP_A is not taken for EMPXA.
std::vector<std::string> describeQuery(const std::string& nodeText, const std::string& sessionUser);
// Height of the describe window for that many rows.
int describeWindowHeight(long long rows);

// The source lines of the stored code shown as `nodeText`, ordered by line
// only (a package's specification and body interleave). Names are pasted as
// data and compared for equality.
std::string viewCodeQuery(const std::string& nodeText);

// Captions of the two windows.
std::string describeCaption(const std::string& nodeText);
std::string viewCodeCaption(const std::string& nodeText);

}  // namespace orv::browser
