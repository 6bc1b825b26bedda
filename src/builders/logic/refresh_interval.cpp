#include "builders/logic/refresh_interval.h"

namespace orv::builders {

std::string refreshUnitTerm(RefreshUnit unit) {
    switch (unit) {
        case RefreshUnit::Minutes:
            return " / (24 * 60)";
        case RefreshUnit::Days:
            return "";
        case RefreshUnit::Months:
            return " * 30";
        case RefreshUnit::Years:
            return " * 30 * 12";
    }
    return "";
}

}  // namespace orv::builders
