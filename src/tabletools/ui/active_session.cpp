/*
 * Resolves the active session window through the ActiveSession callback, throwing runtime_error
 * when the callback is empty or returns nullptr.
 */
#include "tabletools/ui/active_session.h"

#include <stdexcept>

namespace orv::tabletools {

shell::SessionWindow& requireActiveSession(const ActiveSession& active) {
    shell::SessionWindow* window = active ? active() : nullptr;
    if (!window) throw std::runtime_error("No hay ninguna sesi\u00F3n activa");
    return *window;
}

}  // namespace orv::tabletools
