#pragma once

#include <QString>

#include "config/ini_file.h"
#include "config/secret_box.h"
#include "config/settings.h"

namespace orv::config {

// Reads and writes the groups of settings in the settings file. Every load or
// save opens the file, reads or writes one group and closes it. Loads never
// fail: a missing file, section or key gives the default, a value that is not
// a number gives the default, and a number outside its range is clamped.
// Saves throw WriteError ("Unable to write to <path>") when the file cannot be
// written; the file is created by the first save.
class SettingsStore {
  public:
    // The settings file of the program folder, and the user's key file for
    // the stored password.
    SettingsStore();
    SettingsStore(IniFile file, SecretBox secretBox);

    const IniFile& file() const { return file_; }

    EditorSettings loadEditor() const;
    void saveEditor(const EditorSettings& settings) const;

    SyntaxSettings loadSyntax() const;
    void saveSyntax(const SyntaxSettings& settings) const;

    PrintSettings loadPrint() const;
    void savePrint(const PrintSettings& settings) const;

    // "CONF.ORACLE"/"Documentacion", the one key of the group read at start.
    QString loadDocumentation() const;
    // Every key of "CONF.ORACLE", the password decrypted (empty when it was
    // protected with another user's key). Keys not stored keep the record's
    // defaults.
    OracleSettings loadConnection() const;
    // Writes every key of "CONF.ORACLE". The password is written, in
    // protected form only, when it is remembered and the connection form is
    // ConnectAs; with ConnectAs and no remembering it is written empty; with
    // the other forms the stored value is left as it is.
    void saveConnection(const OracleSettings& settings) const;

    // The Oracle client keys of "CONF.ORACLE" (folder of the client, LOB limit).
    OracleClientSettings loadOracleClient() const;

    ProgramsSettings loadPrograms() const;
    void savePrograms(const ProgramsSettings& settings) const;

    MainWindowSettings loadMainWindow() const;
    // Every numbered key of "MRU" (in number order) and "MaxFiles".
    MruList loadMru() const;
    // Writes the switches of "FrmPrincipal" and the first maxFiles entries of
    // the recent files as keys "0", "1", ...; keys beyond them stay as they are.
    void saveMainWindow(const MainWindowSettings& settings, const MruList& mru) const;

    PersonalFilter loadPersonalFilter() const;
    void savePersonalFilter(const PersonalFilter& filter) const;

    // "Top", "Height", "Left", "Width" of the section named after the window.
    WindowGeometry loadGeometry(const QString& windowName) const;
    // Writes the values that are set.
    void saveGeometry(const QString& windowName, const WindowGeometry& geometry) const;

    LocalDatabaseSettings loadLocalDatabase() const;
    void saveLocalDatabase(const LocalDatabaseSettings& settings) const;

    // Every group, as the program holds them after start-up.
    Settings loadAll() const;
    // The groups the configuration dialog confirms, in this order: editor,
    // highlighting, print, connection, programs. Stops at the first failure,
    // leaving the groups before it written.
    void saveDialogGroups(const Settings& settings) const;

  private:
    IniFile file_;
    SecretBox secretBox_;
};

}  // namespace orv::config
