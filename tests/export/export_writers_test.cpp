// The export writers over a small hand-made result: the text and web-page
// layouts byte for byte, the XML names and document, the spreadsheet read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sstream>

#include "export/logic/encoded_output.h"
#include "export/logic/html_report.h"
#include "export/logic/session_report.h"
#include "export/logic/txt_report.h"
#include "export/logic/xlsx_export.h"
#include "export/logic/xml_export.h"

namespace orv::exporting {
namespace {

using oracle::FieldInfo;
using oracle::FieldType;
using oracle::ResultSet;

using Row = std::vector<std::optional<std::string>>;

// Fills the result row by row: each optional value is appended, or a NULL when empty, between
// beginRow and endRow; the field count is not checked against the row length here.
ResultSet makeRows(std::vector<FieldInfo> fields, const std::vector<Row>& rows) {
    ResultSet set(std::move(fields));
    for (const Row& row : rows) {
        set.beginRow();
        for (const auto& value : row)
            value ? set.appendValue(*value) : set.appendNull();
        set.endRow();
    }
    return set;
}

// ID, NOMBRE, NOTA: two rows, a NULL, blanks to trim and HTML characters.
ResultSet sampleRows() {
    return makeRows(
        {{"ID", FieldType::Number}, {"NOMBRE", FieldType::Varchar2}, {"NOTA", FieldType::Varchar2}},
        {{"7", "Ana & Co", std::nullopt}, {"10", " <b> ", "x\"y"}});
}

// Fixed user, database, date text and two SQL lines; rows may be null, which the writers treat as
// having no table.
SessionReport sampleReport(const ResultSet* rows) {
    SessionReport report;
    report.user = "SCOTT";
    report.database = "demo";
    report.dateTime = "jueves 17/12/26 - 09:05:00 am";
    report.sqlLines = {"select *", "from t"};
    report.rows = rows;
    return report;
}

std::string txt(const SessionReport& report) {
    std::ostringstream out;
    writeTxtReport(report, out);
    return out.str();
}

// The default fragment "<SQL>" is a marker, so the expected text shows where the SQL fragment is
// copied verbatim.
std::string html(const SessionReport& report, const std::string& fragment = "<SQL>") {
    std::ostringstream out;
    writeHtmlReport(report, fragment, out);
    return out.str();
}

// The header and SQL blocks shared by the expected TXT layouts; every line ends in CRLF.
const std::string kTxtHead = "Fichero exportado por Orvane 2 Editor ver*iriz++\r\n";
const std::string kTxtSql =
    "Fecha y hora : jueves 17/12/26 - 09:05:00 am\r\n\r\n\r\n"
    "Consulta SQL:\r\nselect *\r\nfrom t\r\n";

TEST(TxtReport, WritesTheLayoutWithRows) {
    const ResultSet rows = sampleRows();
    // Worked widths: ID's longest value "10" gives 3; NOMBRE has "Ana & Co" at 8, with " <b> "
    // trimmed to 3, so 9; NOTA's name is 4, so 5. TXT does not escape HTML characters.
    EXPECT_EQ(txt(sampleReport(&rows)), kTxtHead + "Usuario      : SCOTT@demo\r\n" + kTxtSql +
                                            "\r\nTuplas seleccionadas: (2 Tuplas en total)\r\n\r\n"
                                            "ID NOMBRE   NOTA \r\n"
                                            "7  Ana & Co      \r\n"
                                            "10 <b>      x\"y  \r\n"
                                            "\r\n\r\n\r\n");
}

TEST(TxtReport, WithoutRowsWritesNoUserLineAndNoTable) {
    const ResultSet empty = makeRows({{"ID", FieldType::Number}}, {});
    // A null result and a result with no rows give the same output: no user line and no table.
    const std::string expected = kTxtHead + kTxtSql + "\r\n\r\n";
    EXPECT_EQ(txt(sampleReport(nullptr)), expected);
    EXPECT_EQ(txt(sampleReport(&empty)), expected);
}

// Width counts characters, not UTF-8 bytes: "ñ" is two bytes but one column.
TEST(TxtReport, AColumnIsOneWiderThanItsLongestValueInEveryLine) {
    // Longest value 12 characters (one of them two bytes), name 4: 13 wide.
    const ResultSet rows = makeRows({{"NAME", FieldType::Varchar2}, {"N", FieldType::Number}},
                                    {{"ab", "1"}, {"abcdefghijk\u00F1", "2"}, {std::nullopt, "3"}});
    const std::string text = txt(sampleReport(&rows));
    const std::size_t table = text.find("NAME");
    ASSERT_NE(table, std::string::npos);
    const std::string expected =
        "NAME         N \r\n"
        "ab           1 \r\n"
        "abcdefghijk\u00F1 2 \r\n"
        "             3 \r\n";
    EXPECT_EQ(text.substr(table, expected.size()), expected);
}

TEST(TxtReport, Windows1252WritesTheOldCodePage) {
    SessionReport report = sampleReport(nullptr);
    report.sqlLines = {"-- a\u00F1o \u20AC \u4E2D"};
    std::ostringstream out;
    writeTxtReport(report, out, TextEncoding::Windows1252);
    // In the Windows-1252 code page, ñ is 0xF1 and € is 0x80; the CJK character is not in the code
    // page and becomes "?".
    EXPECT_NE(out.str().find("-- a\xF1o \x80 ?\r\n"), std::string::npos);
}

const std::string kHtmlHead =
    "<html>\r\n<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n"
    "<title>Fichero exportado por Orvane 2 Editor ver*iriz++</title>\r\n"
    "</head>\r\n"
    "<!-- Fichero generado por Orvane 2 Editor ver*iriz++ -->\r\n"
    "<pre>\r\n<b>Fichero exportado por Orvane 2 Editor ver*iriz++ </b>\r\n</pre>\r\n"
    "<pre>\r\n";
const std::string kHtmlSql =
    "Fecha y hora : <b>jueves 17/12/26 - 09:05:00 am</b>\r\n\r\n\r\n</pre>\r\n"
    "<pre>\r\n<b><h3>Sentencia(s):</h3></b>\r\n</pre>\r\n"
    "<SQL>";

TEST(HtmlReport, WritesTheLayoutWithRows) {
    const ResultSet rows = sampleRows();
    // Unlike TXT, values keep their blanks, &, <, > and " are escaped, a NULL becomes "&nbsp;",
    // and every cell says width="50%" whatever the column count.
    EXPECT_EQ(html(sampleReport(&rows)),
              kHtmlHead + "Usuario      : <b>SCOTT@demo</b>\r\n" + kHtmlSql +
                  "<pre>\r\n<b><h3>Filas seleccionadas: (2 Filas en total)</h3></b>\r\n</pre>\r\n"
                  "<table border=\"1\" width=\"100%\">\r\n"
                  "<tr>\r\n<td width=\"50%\"><b>ID</b></td>\r\n<td width=\"50%\"><b>NOMBRE</b></td>\r\n"
                  "<td width=\"50%\"><b>NOTA</b></td>\r\n</tr>\r\n"
                  "<tr>\r\n<td width=\"50%\">7</td>\r\n<td width=\"50%\">Ana &amp; Co</td>\r\n"
                  "<td width=\"50%\">&nbsp;</td>\r\n</tr>\r\n"
                  "<tr>\r\n<td width=\"50%\">10</td>\r\n<td width=\"50%\"> &lt;b&gt; </td>\r\n"
                  "<td width=\"50%\">x&quot;y</td>\r\n</tr>\r\n"
                  "</table>\r\n"
                  "\r\n</body>\r\n</html>");
}

TEST(HtmlReport, WithoutRowsWritesNoUserLineAndNoTable) {
    EXPECT_EQ(html(sampleReport(nullptr)), kHtmlHead + kHtmlSql + "\r\n</body>\r\n</html>");
}

TEST(HtmlReport, DeclaresTheChosenEncoding) {
    std::ostringstream out;
    writeHtmlReport(sampleReport(nullptr), "", out, TextEncoding::Windows1252);
    // The meta charset follows the chosen encoding.
    EXPECT_NE(out.str().find("charset=windows-1252\">"), std::string::npos);
}

TEST(SqlHtmlFragment, WrapsStyledRunsInTheirTags) {
    // Each run gives text, colour, then bold, italic and underline flags; a run with colour 0 and
    // no style is written with no tags at all.
    const std::vector<StyledRun> runs = {
        {"select", 0x000080, true, false, false},
        {" a ", 0, false, false, false},
        {"-- x<y\r\n", 0x008000, false, true, false},
        {"'&'", 0xFF0000, false, false, true},
    };
    EXPECT_EQ(sqlHtmlFragment(runs),
              "\r\n<body text=\"#000000\" bgcolor=\"#FFFFFF\">\r\n"
              "<pre><code><font size=3 face=\"Courier New\">"
              "<font color=\"#000080\"><b>select</b></font> a "
              "<font color=\"#008000\"><i>-- x&lt;y\r\n</i></font>"
              "<font color=\"#FF0000\"><u>'&amp;'</u></font>"
              "</font>\r\n</code></pre>\r\n");
}

TEST(XmlName, EncodesWhatAnXmlNameCannotHold) {
    // Characters not allowed in a name become _xHHHH_; a leading digit or a leading "xml" is
    // encoded too, as is an underscore that would otherwise read as an escape; an empty name
    // becomes "_", and non-ASCII letters stay.
    const std::pair<std::string, std::string> cases[] = {
        {"EMPNO", "EMPNO"},           {"COUNT(*)", "COUNT_x0028__x002A__x0029_"},
        {"1A", "_x0031_A"},           {"A B", "A_x0020_B"},
        {"a:b", "a_x003A_b"},         {"xmlData", "_x0078_mlData"},
        {"_x0041_", "_x005F_x0041_"}, {"A_B", "A_B"},
        {"A\u00D1O", "A\u00D1O"},     {"", "_"},
    };
    for (const auto& [name, encoded] : cases)
        EXPECT_EQ(encodeXmlName(name), encoded) << name;
}

TEST(XmlExport, WritesRowsWithEncodedNamesEscapedValuesAndEmptyNulls) {
    const ResultSet rows = makeRows(
        {{"DEPTNO", FieldType::Number}, {"COUNT(*)", FieldType::Number}, {"NOTA", FieldType::Varchar2}},
        {{"10", "3", "a<b & c\r\n"}, {"20", "5", std::nullopt}});
    std::ostringstream out;
    writeXml(rows, out);
    // CR is written as &#13; while LF stays literal, a NULL becomes an empty element, and each row
    // sits on its own line indented two spaces.
    EXPECT_EQ(out.str(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RESULTADOS>\n"
              "  <fila><DEPTNO>10</DEPTNO><COUNT_x0028__x002A__x0029_>3</COUNT_x0028__x002A__x0029_>"
              "<NOTA>a&lt;b &amp; c&#13;\n</NOTA></fila>\n"
              "  <fila><DEPTNO>20</DEPTNO><COUNT_x0028__x002A__x0029_>5</COUNT_x0028__x002A__x0029_>"
              "<NOTA/></fila>\n"
              "</RESULTADOS>\n");
}

TEST(XmlExport, ReplacesCharactersXmlCannotCarry) {
    // Control character 0x01 is replaced by U+FFFD, while tab and é pass through.
    const ResultSet rows = makeRows({{"V", FieldType::Varchar2}}, {{std::string("a\x01") + "b\t\u00E9"}});
    std::ostringstream out;
    writeXml(rows, out);
    EXPECT_NE(out.str().find("<V>a\uFFFDb\t\u00E9</V>"), std::string::npos);
}

TEST(DateTimeText, UsesTheLongWeekdayAndTheTwelveHourClock) {
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    // Hours run on a twelve-hour clock: 14:32 gives 02:32 pm, midnight gives 12:00:00 am, and
    // 12:01 gives 12:01:00 pm; the year has two digits.
    const std::pair<QDateTime, std::string> cases[] = {
        {QDateTime(QDate(2026, 12, 16), QTime(14, 32, 5)), "mi\u00E9rcoles 16/12/26 - 02:32:05 pm"},
        {QDateTime(QDate(2027, 1, 4), QTime(0, 0, 0)), "lunes 04/01/27 - 12:00:00 am"},
        {QDateTime(QDate(2027, 1, 4), QTime(12, 1, 0)), "lunes 04/01/27 - 12:01:00 pm"},
    };
    for (const auto& [when, text] : cases)
        EXPECT_EQ(formatReportDateTime(when, spanish), text);
}

TEST(ExportFileNames, AddTheDefaultExtensionOnlyToANameWithout) {
    // Only the last path component is checked for a dot, so "dir.v2" does not count; an existing
    // different extension is kept.
    EXPECT_EQ(withDefaultExtension("informe", ".html"), "informe.html");
    EXPECT_EQ(withDefaultExtension("dir.v2/informe", ".txt"), "dir.v2/informe.txt");
    EXPECT_EQ(withDefaultExtension("informe.htm", ".html"), "informe.htm");
    EXPECT_EQ(withDefaultExtension("informe.dat", ".txt"), "informe.dat");
}

TEST(EditorLines, SplitsOnLineEndsWithoutATrailingEmptyLine) {
    // A trailing line end yields no empty last line, while an empty line in the middle is kept;
    // empty input gives no lines.
    EXPECT_EQ(editorLines("a\r\nb\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(editorLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(editorLines("").empty());
}

// The sheet's XML of an .xlsx, through the unzip command.
QString sheetXml(const QString& path) {
    // Needs an unzip command on the PATH; "-p" writes the sheet member to standard output, and a
    // process that fails to start or finish gives an empty string.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    if (!unzip.waitForFinished(-1)) return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

TEST(XlsxExport, StoresNumbersAsNumbersDatesAsDatesAndABoldHeader) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("emp.xlsx"));
    std::vector<FieldInfo> fields = {{"EMPNO", FieldType::Number, 22},
                                     {"ENAME", FieldType::Varchar2, 10},
                                     {"HIREDATE", FieldType::Date, 7},
                                     {"COMM", FieldType::Number, 22},
                                     {"BIG", FieldType::Number, 40}};
    // 29637.5625 − 29572 = 65 days from 17 Dec 1980 to 20 Feb 1981 (14 + 31 + 20), and 13:30 is
    // 13.5 / 24 = 0.5625 of a day.
    ResultSet rows =
        makeRows(fields, {{"7369", "SMITH & CO", "1980-12-17 00:00:00", std::nullopt, "12345678901234567890"},
                          {"7499", "ALLEN", "1981-02-20 13:30:00", "300.5", "1"}});
    writeXlsx(rows, path.toStdString());
    const QString xml = sheetXml(path);
    ASSERT_FALSE(xml.isEmpty()) << "unzip could not read the sheet";

    // Widths: min(size, 255), a text column one more, a date column as wide as its format.
    EXPECT_TRUE(xml.contains(QStringLiteral("<col min=\"1\" max=\"1\" width=\"22.7109375\"")) ||
                xml.contains(QStringLiteral("min=\"1\" max=\"1\" width=\"22.")))
        << xml.toStdString();
    // Header cells share one bold style; numbers carry no type (numeric) and a value.
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>EMPNO</t></is></c>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"E1\" s=\"1\" t=\"inlineStr\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"A2\"><v>7369</v></c>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"D3\"><v>300.5</v></c>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("r=\"D2\"")));  // NULL: no cell
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<c r=\"B2\" t=\"inlineStr\"><is><t>SMITH &amp; CO</t></is></c>")));
    // 17/12/1980 is day 29572 of the spreadsheet calendar; 20/02/1981 13:30 is 29637.5625.
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"C2\" s=\"2\"><v>29572</v></c>"))) << xml.toStdString();
    // Style 2 is used for a date at midnight and style 3 for a date with a time of day.
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"C3\" s=\"3\"><v>29637.5625</v></c>")));
    // Twenty digits do not fit a spreadsheet number: kept as text.
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"E2\" t=\"inlineStr\"><is><t>12345678901234567890</t>")));
}

TEST(XlsxExport, ThirtyColumnsRunFromAToAD) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.xlsx"));
    std::vector<FieldInfo> fields;
    Row row;
    for (int i = 0; i < 30; ++i) {
        // Thirty one-row number columns, so the header letters must go past Z.
        fields.push_back({"C" + std::to_string(i), FieldType::Number, 5});
        row.push_back(std::to_string(i));
    }
    writeXlsx(makeRows(fields, {row}), path.toStdString());
    const QString xml = sheetXml(path);
    // Column indexes 0, 25, 26 and 29 map to A, Z, AA and AD; no thirty-first column AE may
    // appear.
    for (const char* cell : {"A1", "Z1", "AA1", "AD1"})
        EXPECT_TRUE(
            xml.contains(QStringLiteral("<c r=\"%1\" s=\"1\" t=\"inlineStr\">").arg(QLatin1String(cell))))
            << cell;
    EXPECT_FALSE(xml.contains(QStringLiteral("r=\"AE1\"")));
}

TEST(XlsxExport, AFileThatCannotBeWrittenIsAnError) {
    const ResultSet rows = sampleRows();
    QTemporaryDir dir;
    // The "falta" folder does not exist, so writing fails and XlsxError is thrown.
    EXPECT_THROW(writeXlsx(rows, dir.filePath(QStringLiteral("falta/x.xlsx")).toStdString()), XlsxError);
}

}  // namespace
}  // namespace orv::exporting
