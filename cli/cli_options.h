#pragma once

#include <optional>
#include <string>
#include <vector>

#include "oracle/connection.h"

namespace orv::cli {

enum class OutputFormat { Table, Csv, Tsv, Html, Txt, Xml, Xlsx };

// The formats written by the session window's exports (to -o FILE).
inline bool isExportFormat(OutputFormat format) {
    return format == OutputFormat::Html || format == OutputFormat::Txt || format == OutputFormat::Xml ||
           format == OutputFormat::Xlsx;
}

// What the command line asks for.
struct CliOptions {
    std::string database;                                     // -d: empty is the default local database
    std::string user;                                         // -u
    oracle::ConnectAs connectAs = oracle::ConnectAs::Normal;  // --as sysdba|sysoper
    std::optional<std::string> sqlText;                       // -e
    std::optional<std::string> sqlFile;                       // -f
    bool script = false;                                      // --script
    OutputFormat format = OutputFormat::Table;
    std::optional<std::string>
        outputFile;            // -o: where html, txt, xml and xlsx go (standard output when absent)
    bool windows1252 = false;  // --encoding windows-1252: html and txt in the old code page
    std::optional<std::string> nlsDateFormat;
    std::optional<std::string> createDemo;   // --create-demo FILE
    std::optional<std::string> ddlTable;     // --ddl TABLE: the table's CREATE TABLE statement
    std::vector<std::string> outlineTables;  // --outline TABLE...: the structure outline of the tables
    bool includeReferences = false;          // --include-refs: the outline follows foreign keys
    bool rollbackAtEnd = false;  // --rollback: pending work is rolled back, not committed, at the end
    bool help = false;
};

// Thrown for a command line that cannot be used; the text says why, in Spanish.
struct UsageError {
    std::string message;
};

// Reads the arguments (without the program name). Passwords are never taken
// from the command line: an option that tries is a usage error.
CliOptions parseCliOptions(const std::vector<std::string>& args);

// The --help text.
std::string cliHelpText();

}  // namespace orv::cli
