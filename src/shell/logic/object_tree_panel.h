#pragma once

namespace orv::shell {

// The object tree in the main window's left panel, as the main window sees it.
// The program installs one; without it the panel stays empty.
class ObjectTreePanel {
  public:
    virtual ~ObjectTreePanel() = default;

    // Rebuilds the folders and fills again the ones that were open.
    virtual void refresh() = 0;
    // Writes the tree's settings (the personalised filter) at exit.
    virtual void saveSettings() = 0;
};

}  // namespace orv::shell
