#include "cli/cli_runner.h"

#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>

#include "cli/delimited_output.h"
#include "cli/export_output.h"
#include "cli/interrupt_watch.h"
#include "cli/table_output.h"
#include "oracle/data_set.h"
#include "oracle/script_output.h"
#include "oracle/session.h"
#include "oracle/sql_lines.h"
#include "session/logic/run_text.h"
#include "session/logic/session_runner.h"
#include "tabletools/logic/reconstruction_text.h"
#include "tabletools/logic/structure_outline.h"

namespace orv::cli {

namespace {

std::string quoteLiteral(const std::string& value) {
    std::string quoted = "'";
    for (char c : value) {
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

int runStatement(const session::SessionRunner& runner, const std::vector<std::string>& lines,
                 const CliOptions& options, const std::string& text, std::ostream& out, std::ostream& err) {
    const OutputFormat format = options.format;
    session::StatementRun run;
    // CSV, TSV and the table are written as the rows are fetched.
    std::optional<DelimitedWriter> delimited;
    std::optional<TableWriter> table;
    oracle::RowSink* sink = nullptr;
    if (format == OutputFormat::Csv) sink = &delimited.emplace(DelimitedWriter::Kind::Csv, out);
    if (format == OutputFormat::Tsv) sink = &delimited.emplace(DelimitedWriter::Kind::Tsv, out);
    if (format == OutputFormat::Table) sink = &table.emplace(out);
    try {
        run = runner.runStatement(lines, sink);
    } catch (const session::NothingToRun&) {
        err << "orvane-cli: no hay ninguna sentencia que ejecutar\n";
        return kExitUsage;
    }
    if (run.error) {
        err << session::formatErrorLine(run.error->line, run.error->message) << "\n";
        return kExitFailure;
    }
    const oracle::DataSet& dataSet = run.dataSet;
    if (isExportFormat(format)) return writeExport(options, dataSet, text, out, err);
    if (table && table->finish()) out << "\n";
    if (table) out << oracle::feedbackText(dataSet.lastResult()) << "\n";
    for (const std::string& line : dataSet.lastResult().serverOutput)
        out << line << "\n";
    // A unit created with compilation errors: Oracle's warning above, its
    // errors here.
    for (const session::RunError& error : run.unitErrors)
        err << session::formatErrorLine(error.line, error.message) << "\n";
    return kExitOk;
}

// The output is written as each command makes it, so that a long script
// holds none of it.
int runScript(const session::SessionRunner& runner, const std::vector<std::string>& lines, std::ostream& out,
              std::ostream& err) {
    const session::ScriptRun run = runner.runScript(lines, [&out](std::string line) { out << line << '\n'; });
    for (const session::RunError& error : run.errors)
        err << session::formatErrorLine(error.line, error.message) << "\n";
    if (run.exitStatus) return *run.exitStatus;
    return run.errors.empty() ? kExitOk : kExitFailure;
}

// --ddl and --outline: the texts of the reconstruction and structure windows.
int printTableTool(const CliOptions& options, oracle::Session& session, std::ostream& out,
                   std::ostream& err) {
    std::vector<std::string> lines;
    if (options.ddlTable) {
        std::optional<std::vector<std::string>> ddl =
            tabletools::createTableText(session, *options.ddlTable, tabletools::configuredIndentWidth());
        if (!ddl) {
            err << "orvane-cli: " << tabletools::kTableDoesNotExist << "\n";
            return kExitFailure;
        }
        lines = std::move(*ddl);
    } else {
        lines = tabletools::structureReport(session, options.outlineTables, options.includeReferences).lines;
    }
    for (const std::string& line : lines)
        out << line << "\n";
    return kExitOk;
}

// Runs the run on the runner's worker while Ctrl+C breaks it: the broken
// statement ends with ORA-01013 like any failure. What the run throws is
// thrown here. A run that was not broken ends as SQL*Plus ends: pending work
// is committed, or rolled back when asked.
int runInterruptibly(session::SessionRunner& runner, oracle::Session& session, bool rollbackAtEnd,
                     const std::function<int()>& run) {
    int status = kExitFailure;
    std::exception_ptr failure;
    InterruptWatch watch([&runner] { runner.cancel(); });
    runner.start(
        [&] {
            try {
                status = run();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        [](std::exception_ptr) {});
    // A Ctrl+C that came before the run was on found nothing to break.
    if (watch.interrupted()) runner.cancel();
    runner.waitIdle();
    if (failure) std::rethrow_exception(failure);
    if (watch.interrupted() || rollbackAtEnd)
        session.rollback();
    else
        session.commit();
    return status;
}

}  // namespace

namespace {

// A line typed at the terminal without echo; nullopt when standard input is
// not a terminal or ends.
std::optional<std::string> readHidden(std::ostream& prompt, const std::string& label) {
    if (!isatty(STDIN_FILENO)) return std::nullopt;
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    prompt << label << std::flush;
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    prompt << "\n";
    if (!read) return std::nullopt;
    return line;
}

// After ORA-28001 at logon: the new password typed twice at the terminal.
// nullopt (with the reason written) when it cannot be asked or is refused.
std::optional<std::string> askNewPassword(const std::string& user, std::ostream& prompt) {
    if (!isatty(STDIN_FILENO)) return std::nullopt;
    std::string upper = user;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    prompt << "La contraseña de " << upper << " ha caducado.\n";
    std::optional<std::string> first = readHidden(prompt, "Nueva contraseña: ");
    if (!first) return std::nullopt;
    std::optional<std::string> second = readHidden(prompt, "Repita la nueva contraseña: ");
    if (!second) return std::nullopt;
    if (first->empty()) {
        prompt << "orvane-cli: la nueva contraseña no puede estar vacía\n";
        return std::nullopt;
    }
    if (*first != *second) {
        prompt << "orvane-cli: las contraseñas no coinciden\n";
        return std::nullopt;
    }
    return first;
}

// Logs the session on; an expired password is changed when the user can be
// asked for the new one at the terminal. Returns false with the error written.
bool logOn(oracle::Session& session, const std::string& user, std::ostream& err) {
    std::optional<std::string> newPassword;
    try {
        session.logOn();
        return true;
    } catch (const oracle::OracleError& e) {
        if (e.code() == 28001) newPassword = askNewPassword(user, err);
        if (!newPassword) {
            err << "orvane-cli: " << e.message() << "\n";
            return false;
        }
    }
    try {
        session.logOnWithNewPassword(*newPassword);
        return true;
    } catch (const oracle::OracleError& e) {
        err << "orvane-cli: " << e.message() << "\n";
        return false;
    }
}

}  // namespace

std::optional<std::string> readPassword(std::ostream& prompt) {
    if (const char* fromEnvironment = std::getenv("ORVANE_PASSWORD")) return std::string(fromEnvironment);
    return readHidden(prompt, "Contraseña: ");
}

int runCli(const CliOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string text;
    if (options.sqlText) {
        text = *options.sqlText;
    } else if (options.sqlFile) {
        std::ifstream file(*options.sqlFile, std::ios::binary);
        if (!file) {
            err << "orvane-cli: no se puede leer el fichero \"" << *options.sqlFile << "\"\n";
            return kExitUsage;
        }
        std::ostringstream content;
        content << file.rdbuf();
        text = content.str();
    }

    std::optional<std::string> password = readPassword(err);
    if (!password) {
        err << "orvane-cli: falta la contraseña: defina ORVANE_PASSWORD o ejecute desde un terminal\n";
        return kExitUsage;
    }
    oracle::Session session;
    session.setLogonUsername(options.user);
    session.setLogonPassword(*password);
    session.setLogonDatabase(options.database);
    session.setConnectAs(options.connectAs);
    // Logged on before a script is read from standard input, so that a
    // terminal is still free to ask for a new password.
    if (!logOn(session, options.user, err)) return kExitLogon;

    const bool tableTool = options.ddlTable || !options.outlineTables.empty();
    if (!options.sqlText && !options.sqlFile && !tableTool) {
        std::ostringstream content;
        content << in.rdbuf();
        text = content.str();
    }

    try {
        if (options.nlsDateFormat) {
            oracle::DataSet alter(&session);
            alter.setSql("ALTER SESSION SET NLS_DATE_FORMAT = " + quoteLiteral(*options.nlsDateFormat));
            alter.open();
        }
        if (tableTool) return printTableTool(options, session, out, err);
        const std::vector<std::string> lines = oracle::splitSqlLines(text);
        session::SessionRunner runner(session);
        return runInterruptibly(runner, session, options.rollbackAtEnd, [&] {
            return options.script ? runScript(runner, lines, out, err)
                                  : runStatement(runner, lines, options, text, out, err);
        });
    } catch (const oracle::OracleError& e) {
        err << "orvane-cli: " << e.message() << "\n";
        return kExitFailure;
    } catch (const std::exception& e) {
        err << "orvane-cli: " << e.what() << "\n";
        return kExitFailure;
    }
}

}  // namespace orv::cli
