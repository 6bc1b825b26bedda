/*
 * Reads and writes the logon history as an INI document with one section per entry, "Logon0" the
 * most recent. Each section holds the user, the database, the role text and the password passed
 * through the SecretBox. remember reads the current file, edits the list in memory and saves a
 * newly built document. Roles are written as "SYSDBA", "SYSOPER" or "Normal" and read back without
 * regard to case, with any other text read as Normal.
 */
#include "shell/logic/logon_history.h"

#include "config/ini_file.h"
#include "config/program_folder.h"

namespace orv::shell {

namespace {
QString sectionName(int index) {
    return QStringLiteral("Logon%1").arg(index);
}

// User names match without regard to case, while database and role must match exactly: "scott" and
// "SCOTT" on "orcl" with the same role are one entry.
bool sameTarget(const oracle::LogonParams& a, const oracle::LogonParams& b) {
    return QString::fromStdString(a.username)
                   .compare(QString::fromStdString(b.username), Qt::CaseInsensitive) == 0 &&
           a.database == b.database && a.connectAs == b.connectAs;
}
}  // namespace

QString connectAsText(oracle::ConnectAs role) {
    // Normal breaks out to the final return, which also covers any value outside the enum.
    switch (role) {
        case oracle::ConnectAs::SysDba:
            return QStringLiteral("SYSDBA");
        case oracle::ConnectAs::SysOper:
            return QStringLiteral("SYSOPER");
        case oracle::ConnectAs::Normal:
            break;
    }
    return QStringLiteral("Normal");
}

oracle::ConnectAs connectAsFromText(const QString& text) {
    if (text.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0) return oracle::ConnectAs::SysDba;
    if (text.compare(QStringLiteral("SYSOPER"), Qt::CaseInsensitive) == 0) return oracle::ConnectAs::SysOper;
    return oracle::ConnectAs::Normal;
}

LogonHistory::LogonHistory(QString path, config::SecretBox secretBox)
    : path_(std::move(path)), secretBox_(std::move(secretBox)) {}

LogonHistory LogonHistory::inProgramFolder() {
    return LogonHistory(config::ProgramFolder::file(QStringLiteral("Logons")),
                        config::SecretBox(config::SecretBox::defaultKeyFilePath()));
}

std::vector<oracle::LogonParams> LogonHistory::load() const {
    config::IniDocument doc = config::IniFile(path_).load();
    std::vector<oracle::LogonParams> entries;
    // Reading stops at the first missing section number, and at most kMaxEntries sections are
    // read: Logon0, Logon1 and Logon3 give two entries.
    for (int i = 0; i < kMaxEntries && doc.hasSection(sectionName(i)); ++i) {
        const QString section = sectionName(i);
        oracle::LogonParams p;
        p.username = doc.readString(section, QStringLiteral("Usuario")).toStdString();
        p.database = doc.readString(section, QStringLiteral("BD")).toStdString();
        p.connectAs = connectAsFromText(doc.readString(section, QStringLiteral("ConectarComo")));
        p.password = secretBox_.unprotect(doc.readString(section, QStringLiteral("Clave"))).toStdString();
        // A section with an empty user is skipped, yet it does not stop the loop and still counts
        // toward the limit.
        if (!p.username.empty()) entries.push_back(std::move(p));
    }
    return entries;
}

void LogonHistory::remember(const oracle::LogonParams& logon, bool savePassword) const {
    std::vector<oracle::LogonParams> entries = load();
    // Any earlier entry for the same target is dropped, so the new logon appears once, at the top.
    std::erase_if(entries, [&](const oracle::LogonParams& e) { return sameTarget(e, logon); });
    oracle::LogonParams entry = logon;
    if (!savePassword) entry.password.clear();
    // newPassword is always cleared, so a pending password change is never stored.
    entry.newPassword.clear();
    entries.insert(entries.begin(), std::move(entry));
    // The oldest entries are cut: with 20 stored and a new target, the 21st is dropped.
    if (entries.size() > static_cast<std::size_t>(kMaxEntries)) entries.resize(kMaxEntries);
    // The document starts empty, so it holds only the entries kept above.
    config::IniDocument doc;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QString section = sectionName(static_cast<int>(i));
        doc.writeString(section, QStringLiteral("Usuario"), QString::fromStdString(entries[i].username));
        doc.writeString(section, QStringLiteral("BD"), QString::fromStdString(entries[i].database));
        doc.writeString(section, QStringLiteral("ConectarComo"), connectAsText(entries[i].connectAs));
        doc.writeString(section, QStringLiteral("Clave"),
                        secretBox_.protect(QString::fromStdString(entries[i].password)));
    }
    config::IniFile(path_).save(doc);
}

}  // namespace orv::shell
