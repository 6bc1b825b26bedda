/*
 * Holds the logon values and at most one open connection, and runs registered listeners when the
 * connection state changes. Each logon goes through open, which refuses while another thread holds
 * the session, closes any old connection, then builds a new one with the injected opener or else
 * openConnection. Transaction and savepoint calls reach the connection only through connection(),
 * which checks that one is open and that holder_, an atomic the runner sets, names no other
 * thread.
 */
#include "oracle/session.h"

#include <algorithm>

namespace orv::oracle {

Session::Session() = default;

Session::~Session() {
    // Closing the connection here rolls back through the driver; listeners
    // are not told, the session is going away.
    connection_.reset();
}

void Session::logOn() {
    open(params_);
}

void Session::logOnWithNewPassword(const std::string& newPassword) {
    LogonParams params = params_;
    params.newPassword = newPassword;
    open(params);
    // Stored only after open returns, so a failed logon keeps the old password.
    params_.password = newPassword;
}

void Session::open(const LogonParams& params) {
    requireNotHeldElsewhere();
    // Closing first means that when the opener throws or returns null, the session is left not
    // connected, and the change listeners have already run once for the close.
    logOff();
    std::unique_ptr<Connection> connection = opener_ ? opener_(params) : openConnection(params);
    if (!connection) throw AccessError("No se ha podido abrir la conexión con la base de datos");
    connection_ = std::move(connection);
    // Change listeners run before after-logon ones; notify(false) selects the change
    // registrations, not a disconnect.
    notify(false);
    notify(true);
}

void Session::logOff() {
    if (!connection_) return;
    // Checked only when connected, so logging off an unconnected session never throws, even while
    // it is held.
    requireNotHeldElsewhere();
    connection_.reset();
    notify(false);
}

void Session::commit() {
    connection().commit();
}

void Session::rollback() {
    connection().rollback();
}

void Session::savepoint(const std::string& name) {
    std::vector<BindVariable> none;
    connection().execute("savepoint " + name, none);
}

void Session::rollbackToSavepoint(const std::string& name) {
    std::vector<BindVariable> none;
    connection().execute("rollback to savepoint " + name, none);
}

Connection& Session::connection() {
    requireConnection();
    requireNotHeldElsewhere();
    return *connection_;
}

void Session::cancel() {
    // The connection is not replaced while a run holds the session, so
    // reading the pointer from another thread is safe here.
    if (connection_) connection_->cancel();
}

std::string Session::connectedUser() const {
    requireConnection();
    return connection_->username();
}

Session::ListenerId Session::addChangeListener(Listener listener) {
    listeners_.push_back({nextListenerId_, false, std::move(listener)});
    // Returns the id just stored and advances the counter; ids start at 1.
    return nextListenerId_++;
}

Session::ListenerId Session::addAfterLogOnListener(Listener listener) {
    listeners_.push_back({nextListenerId_, true, std::move(listener)});
    return nextListenerId_++;
}

void Session::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Registration& r) { return r.id == id; });
}

void Session::notify(bool afterLogOn) {
    // A listener may remove listeners (or itself): call a snapshot.
    std::vector<Registration> snapshot = listeners_;
    for (const Registration& r : snapshot) {
        if (r.afterLogOn == afterLogOn && r.listener) r.listener();
    }
}

void Session::requireConnection() const {
    if (!connection_) throw AccessError("La sesión no está conectada a la base de datos");
}

void Session::requireNotHeldElsewhere() const {
    const std::thread::id holder = holder_.load();
    // A default thread id means no thread holds the session; the holding thread itself passes.
    if (holder != std::thread::id() && holder != std::this_thread::get_id())
        throw AccessError("La sesión está ejecutando una sentencia; espere a que termine o cancélela");
}

}  // namespace orv::oracle
