#pragma once

namespace orv::session {

// Which mode the main "Ejecutar" button runs: the last mode any session window
// ran, shared by all of them for the whole program run. Statement mode at start.
class ExecutionModeMemory {
  public:
    void statementRun() {
        statementTag_ = 1;
        scriptTag_ = 0;
    }
    void scriptRun() {
        statementTag_ = 0;
        scriptTag_ = 1;
    }
    // The button runs scripts exactly when the script tag is 1.
    bool runsScripts() const { return scriptTag_ == 1; }
    int statementTag() const { return statementTag_; }
    int scriptTag() const { return scriptTag_; }

  private:
    int statementTag_ = 0;
    int scriptTag_ = 0;
};

}  // namespace orv::session
