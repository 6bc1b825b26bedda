#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "oracle/connection.h"

namespace orv::oracle {

// A database session: the logon values, the open connection and the
// notifications that windows and status bars listen to. A session that is not
// connected refuses every database call with AccessError.
class Session {
  public:
    using Listener = std::function<void()>;
    using ListenerId = int;
    // Opens a connection for the logon values; the default opener picks the
    // driver from the database name (openConnection).
    using ConnectionOpener = std::function<std::unique_ptr<Connection>(const LogonParams&)>;

    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& logonUsername() const { return params_.username; }
    void setLogonUsername(std::string username) { params_.username = std::move(username); }
    const std::string& logonPassword() const { return params_.password; }
    void setLogonPassword(std::string password) { params_.password = std::move(password); }
    const std::string& logonDatabase() const { return params_.database; }
    void setLogonDatabase(std::string database) { params_.database = std::move(database); }
    ConnectAs connectAs() const { return params_.connectAs; }
    void setConnectAs(ConnectAs role) { params_.connectAs = role; }

    bool connected() const { return connection_ != nullptr; }

    // Logs on with the logon values. A connected session first closes its old
    // connection. A failed logon throws OracleError and leaves the session not
    // connected.
    void logOn();
    // The same for an account whose password has expired (ORA-28001): the
    // logon changes it to newPassword, which becomes the logon password.
    void logOnWithNewPassword(const std::string& newPassword);
    // Closes the connection (uncommitted work is rolled back). Nothing happens
    // when the session is not connected.
    void logOff();

    void commit();
    void rollback();
    void savepoint(const std::string& name);
    void rollbackToSavepoint(const std::string& name);

    // The open connection; AccessError when the session is not connected, or
    // when another thread holds the session for a run (below).
    Connection& connection();

    // A connection serves one thread at a time. While a thread holds the
    // session, calls from any other thread that need the connection (and
    // logons and logoffs) are refused with AccessError instead of racing it.
    // hold() and release() are called by the runner that hands the session to
    // its worker; cancel() may be called from any thread and breaks the call
    // running on the connection (Connection::cancel).
    void hold(std::thread::id holder) { holder_.store(holder); }
    void release() { holder_.store(std::thread::id()); }
    bool held() const { return holder_.load() != std::thread::id(); }
    void cancel();
    // The schema logged on, upper case; AccessError when not connected.
    std::string connectedUser() const;

    // OnChange: after each change of the connection state. AfterLogOn: after
    // each successful logon (following the OnChange of that logon).
    ListenerId addChangeListener(Listener listener);
    ListenerId addAfterLogOnListener(Listener listener);
    void removeListener(ListenerId id);

    void setConnectionOpener(ConnectionOpener opener) { opener_ = std::move(opener); }

  private:
    void open(const LogonParams& params);

    struct Registration {
        ListenerId id;
        bool afterLogOn;
        Listener listener;
    };
    void notify(bool afterLogOn);
    void requireConnection() const;
    void requireNotHeldElsewhere() const;

    LogonParams params_;
    std::unique_ptr<Connection> connection_;
    ConnectionOpener opener_;
    std::vector<Registration> listeners_;
    ListenerId nextListenerId_ = 1;
    std::atomic<std::thread::id> holder_{};
};

}  // namespace orv::oracle
