/*
 * Saves and loads report files as JSON, keeps the explorer's name=value configuration and works
 * out where the explorer starts. Writes go through QSaveFile, so a failed write leaves any
 * existing file as it was, and they throw std::runtime_error. Loading needs the format tag and a
 * string query; any other key that is missing or of the wrong type keeps the ReportFile default.
 * explorerStart weighs the command-line file, then readReportExplorerConfig, then the program
 * folder.
 */
#include "export/logic/report_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace orv::exporting {

namespace {

// Marks a JSON document as a report; loadReportFile rejects any other value.
const QString kFormat = QStringLiteral("orvane-informe");

}  // namespace

QString cannotLoadReportMessage(const QString& name) {
    return QStringLiteral("Imposible cargar el archivo \"%1\".\r\n").arg(name);
}

void saveReportFile(const ReportFile& report, const QString& path) {
    QJsonObject page{{QStringLiteral("papel"), report.paper},
                     {QStringLiteral("horizontal"), report.landscape},
                     {QStringLiteral("margenes_mm"),
                      QJsonArray{report.leftMm, report.topMm, report.rightMm, report.bottomMm}}};
    // loadReportFile does not read the version back.
    QJsonObject root{{QStringLiteral("formato"), kFormat},
                     {QStringLiteral("version"), 1},
                     {QStringLiteral("consulta"), report.query},
                     {QStringLiteral("columnas"), QJsonArray::fromStringList(report.columns)},
                     {QStringLiteral("pagina"), page}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit())
        throw std::runtime_error("No se puede escribir el fichero \"" + path.toStdString() + "\"");
}

ReportFile loadReportFile(const QString& path) {
    // The message names only the file, not its folder.
    const ReportFileError failure(cannotLoadReportMessage(QFileInfo(path).fileName()).toStdString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw failure;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // object() of a failed or non-object document is empty, so the format check below rejects it
    // as well.
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError ||
        root.value(QStringLiteral("formato")).toString() != kFormat ||
        !root.value(QStringLiteral("consulta")).isString())
        throw failure;
    ReportFile report;
    report.query = root.value(QStringLiteral("consulta")).toString();
    // An entry that is not a string becomes an empty name, and a missing or non-array "columnas"
    // leaves the list empty.
    for (const QJsonValue& column : root.value(QStringLiteral("columnas")).toArray())
        report.columns << column.toString();
    const QJsonObject page = root.value(QStringLiteral("pagina")).toObject();
    // toString with a default keeps "A4" when "papel" is missing or not a string.
    report.paper = page.value(QStringLiteral("papel")).toString(report.paper);
    report.landscape = page.value(QStringLiteral("horizontal")).toBool(false);
    const QJsonArray margins = page.value(QStringLiteral("margenes_mm")).toArray();
    // Margins are taken only as a set of four: any other count keeps all four 12.7 defaults, and
    // an entry that is not a number keeps its own default.
    if (margins.size() == 4) {
        report.leftMm = margins[0].toDouble(report.leftMm);
        report.topMm = margins[1].toDouble(report.topMm);
        report.rightMm = margins[2].toDouble(report.rightMm);
        report.bottomMm = margins[3].toDouble(report.bottomMm);
    }
    return report;
}

ReportExplorerConfig readReportExplorerConfig(const QString& path) {
    ReportExplorerConfig config;
    QFile file(path);
    // A missing or unreadable file gives empty fields rather than an error.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return config;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line without '=' is a bare name with an empty value, matching the bare "FileName"
        // written for no report; trimming drops a CR left by CR LF ends, and a later duplicate key
        // overwrites an earlier one.
        const QString name = (equals < 0 ? line : line.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        if (name == QLatin1String("FileName")) config.fileName = value;
        if (name == QLatin1String("RootDirectory")) config.rootDirectory = value;
    }
    return config;
}

void writeReportExplorerConfig(const QString& path, const ReportExplorerConfig& config) {
    QSaveFile file(path);
    // Only FileName is written bare when empty; RootDirectory always gets its '='.
    const QString text = (config.fileName.isEmpty() ? QStringLiteral("FileName")
                                                    : QStringLiteral("FileName=") + config.fileName) +
                         QStringLiteral("\r\nRootDirectory=") + config.rootDirectory + QStringLiteral("\r\n");
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error("No se puede escribir el fichero \"" + path.toStdString() + "\"");
}

ExplorerStart explorerStart(const QString& commandLineFile, const QString& configPath,
                            const QString& programFolder) {
    ExplorerStart start;
    // The command-line file must be an existing regular file; a folder or a missing path falls
    // through to the configuration.
    if (!commandLineFile.isEmpty() && QFileInfo(commandLineFile).isFile()) {
        start.reportFile = QFileInfo(commandLineFile).absoluteFilePath();
        start.root = QFileInfo(commandLineFile).absolutePath();
    } else if (QFileInfo::exists(configPath)) {
        const ReportExplorerConfig config = readReportExplorerConfig(configPath);
        start.root = config.rootDirectory;
        // FileName is joined to the configured root; with an empty root it stays relative.
        if (!config.fileName.isEmpty()) start.reportFile = QDir(start.root).filePath(config.fileName);
    }
    // Also runs when there is no configuration; e.g. program folder /opt/prog gives root
    // /opt/prog/Informes.
    if (start.root.isEmpty() || !QFileInfo(start.root).isDir()) {
        start.root = QDir(programFolder).filePath(QStringLiteral("Informes"));
        // A report path still relative, as from an empty configured root, is placed under the
        // fallback folder.
        if (!start.reportFile.isEmpty() && QFileInfo(start.reportFile).isRelative())
            start.reportFile = QDir(start.root).filePath(start.reportFile);
    }
    // A report that is not an existing file is dropped, while the root is kept.
    if (!start.reportFile.isEmpty() && !QFileInfo(start.reportFile).isFile()) start.reportFile.clear();
    return start;
}

}  // namespace orv::exporting
