// Saved reports and the explorer's configuration: the file format read back,
// bad files refused with the explorer's message, and where the explorer starts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "export/logic/report_file.h"

namespace orv::exporting {
namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // An ASSERT in a void helper returns only from the helper, so the test itself carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ReportFile, ReadsBackWhatItSaved) {
    QTemporaryDir dir;
    ReportFile report;
    // The query has a line break, a non-ASCII Ñ and '%' signs, so the round trip covers all three.
    report.query = QStringLiteral("select ename, sal\nfrom emp where ename like '%\u00D1%'");
    report.columns = {QStringLiteral("ENAME"), QStringLiteral("SAL")};
    report.paper = QStringLiteral("Letter");
    report.landscape = true;
    report.leftMm = 20;
    const QString path = dir.filePath(QStringLiteral("nomina.informe"));
    saveReportFile(report, path);
    // The comparison uses ReportFile's operator==, so every field it compares must come back
    // unchanged.
    EXPECT_EQ(loadReportFile(path), report);
}

TEST(ReportFile, ABadFileIsRefusedWithItsName) {
    QTemporaryDir dir;
    // The three bad files are: text that is not JSON, a wrong "formato" value, and no "consulta"
    // key.
    const std::pair<const char*, QByteArray> files[] = {
        {"roto.informe", "{ no es json"},
        {"otro.informe", R"({"formato": "otra-cosa", "consulta": "select 1 from dual"})"},
        {"sin_consulta.informe", R"({"formato": "orvane-informe"})"},
    };
    for (const auto& [name, bytes] : files) {
        write(dir.filePath(QLatin1String(name)), bytes);
        try {
            // The full path is passed in, but the expected message names only the file name and
            // ends with CRLF.
            loadReportFile(dir.filePath(QLatin1String(name)));
            // ADD_FAILURE does not stop the loop, so every bad file is checked even after one
            // fails.
            ADD_FAILURE() << name;
        } catch (const ReportFileError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Imposible cargar el archivo \"%1\".\r\n").arg(QLatin1String(name)));
        }
    }
    // A file that does not exist is refused too.
    EXPECT_THROW(loadReportFile(dir.filePath(QStringLiteral("falta.informe"))), ReportFileError);
}

TEST(ReportExplorerConfig, WritesTwoLinesAndReadsThemBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ReportExplorer.config"));
    // An empty file name is written as a bare "FileName" line with no '=', and each line ends with
    // CRLF.
    writeReportExplorerConfig(path, {QString(), QStringLiteral("/informes")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("FileName\r\nRootDirectory=/informes\r\n"));
    // A second write replaces the whole file, and both values read back.
    writeReportExplorerConfig(path, {QStringLiteral("a/b.informe"), QStringLiteral("/r")});
    const ReportExplorerConfig read = readReportExplorerConfig(path);
    EXPECT_EQ(read.fileName, QStringLiteral("a/b.informe"));
    EXPECT_EQ(read.rootDirectory, QStringLiteral("/r"));
}

TEST(ExplorerStart, CommandLineThenConfigurationThenTheInformesFolder) {
    QTemporaryDir program, elsewhere;
    const QString config = program.filePath(QStringLiteral("ReportExplorer.config"));
    // The fallback root is the "Informes" folder under the program path.
    const QString informes = QDir(program.path()).filePath(QStringLiteral("Informes"));
    const QString report = elsewhere.filePath(QStringLiteral("ventas.informe"));
    // The content "{}" is not a valid report, so explorerStart must only need the file to exist.
    write(report, "{}");

    // Nothing known: the folder "Informes", no report.
    ExplorerStart start = explorerStart(QString(), config, program.path());
    EXPECT_EQ(start.root, informes);
    EXPECT_TRUE(start.reportFile.isEmpty());

    // The configuration's root and file.
    writeReportExplorerConfig(config, {QStringLiteral("ventas.informe"), elsewhere.path()});
    start = explorerStart(QString(), config, program.path());
    EXPECT_EQ(start.root, elsewhere.path());
    EXPECT_EQ(start.reportFile, report);

    // A file named on the command line wins; a name that is no file does not.
    start = explorerStart(report, config, program.path());
    // A file given on the command line is reported by its absolute path.
    EXPECT_EQ(start.reportFile, QFileInfo(report).absoluteFilePath());
    // An argument that names no file is ignored, and the configured root still applies.
    start = explorerStart(QStringLiteral("--no-es-un-fichero"), config, program.path());
    EXPECT_EQ(start.root, elsewhere.path());

    // A root that is gone falls back to "Informes"; a report that is gone is none.
    writeReportExplorerConfig(config,
                              {QStringLiteral("falta.informe"), elsewhere.filePath(QStringLiteral("no"))});
    start = explorerStart(QString(), config, program.path());
    EXPECT_EQ(start.root, informes);
    EXPECT_TRUE(start.reportFile.isEmpty());
}

}  // namespace
}  // namespace orv::exporting
