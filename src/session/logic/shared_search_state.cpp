/*
 * Holds the program's single SearchState in a function-local static, created on the first call.
 */
#include "session/logic/shared_search_state.h"

namespace orv::session {

SearchState& sharedSearchState() {
    static SearchState state;
    return state;
}

}  // namespace orv::session
