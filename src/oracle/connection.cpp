/*
 * Fallback streaming: execute() fetches every row, the held rows then go to the sink, and the
 * result drops them.
 */
#include "oracle/connection.h"

namespace orv::oracle {

StatementResult Connection::executeStreaming(const std::string& sql, std::vector<BindVariable>& binds,
                                             RowSink& sink) {
    StatementResult result = execute(sql, binds);
    if (result.rows) {
        streamHeldRows(*result.rows, sink);
        result.rows.reset();
    }
    return result;
}

}  // namespace orv::oracle
