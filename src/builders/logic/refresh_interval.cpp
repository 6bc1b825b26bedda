/*
 * Maps each refresh unit to the arithmetic that turns a count into the days that date arithmetic
 * adds.
 */
#include "builders/logic/refresh_interval.h"

namespace orv::builders {

QString refreshUnitTerm(RefreshUnit unit) {
    switch (unit) {
        case RefreshUnit::Minutes:
            return QStringLiteral(" / (24 * 60)");
        case RefreshUnit::Days:
            return {};
        case RefreshUnit::Months:
            return QStringLiteral(" * 30");
        case RefreshUnit::Years:
            return QStringLiteral(" * 30 * 12");
    }
    // This is reached only for a value outside the four enumerators, such as a cast integer; like
    // Days, it adds nothing.
    return {};
}

}  // namespace orv::builders
