/*
 * Turns the command-line arguments into a CliOptions in a single pass, then checks how the chosen
 * options combine. Each option with a value takes the next argument, and a repeated option keeps
 * its last value. The first problem found ends parsing with a UsageError whose Spanish text says
 * why. --help and --create-demo skip every combination check. cliHelpText returns the matching
 * usage text.
 */
#include "cli/cli_options.h"

namespace orv::cli {

namespace {
// Takes a copy and lowers it one byte at a time; the cast to unsigned char keeps bytes above 127
// from reaching tolower as negative values.
std::string lowerCase(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

CliOptions parseCliOptions(const std::vector<std::string>& args) {
    CliOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the option's value by advancing i, so the loop's own ++i moves past it. For {"-u",
        // "scott"}, i goes from 0 to 1 and the loop then ends. An option given as the last
        // argument throws instead.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{"falta el valor de la opción " + arg};
            return args[++i];
        };
        if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "-d" || arg == "--database") {
            options.database = value();
        } else if (arg == "-u" || arg == "--user") {
            options.user = value();
        } else if (arg == "--as") {
            // The role is matched without regard to case, so SYSDBA and sysdba are the same.
            // "normal" is also accepted and sets the default role.
            std::string role = lowerCase(value());
            if (role == "sysdba")
                options.connectAs = oracle::ConnectAs::SysDba;
            else if (role == "sysoper")
                options.connectAs = oracle::ConnectAs::SysOper;
            else if (role == "normal")
                options.connectAs = oracle::ConnectAs::Normal;
            else
                throw UsageError{"--as admite sysdba o sysoper, no \"" + role + "\""};
        } else if (arg == "-e" || arg == "--execute") {
            // -e and -f may both be stored here; their conflict is rejected only after the loop.
            options.sqlText = value();
        } else if (arg == "-f" || arg == "--file") {
            options.sqlFile = value();
        } else if (arg == "--script") {
            options.script = true;
        } else if (arg == "--format") {
            // The format is lowered first, so CSV and csv both select the same writer.
            std::string format = lowerCase(value());
            if (format == "table")
                options.format = OutputFormat::Table;
            else if (format == "csv")
                options.format = OutputFormat::Csv;
            else if (format == "tsv")
                options.format = OutputFormat::Tsv;
            else if (format == "html")
                options.format = OutputFormat::Html;
            else if (format == "txt")
                options.format = OutputFormat::Txt;
            else if (format == "xml")
                options.format = OutputFormat::Xml;
            else if (format == "xlsx")
                options.format = OutputFormat::Xlsx;
            else
                throw UsageError{"formato desconocido \"" + format +
                                 "\" (table, csv, tsv, html, txt, xml o xlsx)"};
        } else if (arg == "-o" || arg == "--output") {
            options.outputFile = value();
        } else if (arg == "--encoding") {
            // utf-8 is accepted but changes nothing, because windows1252 starts out false.
            std::string encoding = lowerCase(value());
            if (encoding == "windows-1252")
                options.windows1252 = true;
            else if (encoding != "utf-8")
                throw UsageError{"--encoding admite utf-8 o windows-1252, no \"" + encoding + "\""};
        } else if (arg == "--nls-date-format") {
            options.nlsDateFormat = value();
        } else if (arg == "--create-demo") {
            options.createDemo = value();
        } else if (arg == "--ddl") {
            options.ddlTable = value();
        } else if (arg == "--outline") {
            // The first table is taken even if it begins with '-'. Later arguments are added until
            // one is empty or begins with '-'. For --outline emp dept -u scott, the tables are emp
            // and dept, and -u is still read as an option.
            options.outlineTables.push_back(value());
            while (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-')
                options.outlineTables.push_back(args[++i]);
        } else if (arg == "--include-refs") {
            options.includeReferences = true;
        } else if (arg == "--rollback") {
            options.rollbackAtEnd = true;
        } else if (arg == "-p" || arg == "--password" || arg.rfind("--password=", 0) == 0) {
            throw UsageError{
                "la contraseña no se admite en la línea de órdenes: use la variable ORVANE_PASSWORD "
                "o escríbala cuando se pida"};
        } else {
            throw UsageError{"opción desconocida \"" + arg + "\""};
        }
    }
    // Help and demo creation return before the checks below, so neither needs -u.
    if (options.help || options.createDemo) return options;
    if (options.sqlText && options.sqlFile) throw UsageError{"use -e o -f, no ambas"};
    // --ddl and --outline print table texts instead of running SQL; the next checks keep them
    // apart from each other and from SQL input and output options.
    const bool tableTool = options.ddlTable || !options.outlineTables.empty();
    if (options.ddlTable && !options.outlineTables.empty())
        throw UsageError{"use --ddl o --outline, no ambas"};
    if (tableTool && (options.sqlText || options.sqlFile || options.script))
        throw UsageError{"--ddl y --outline no ejecutan SQL: no se usan con -e, -f ni --script"};
    // The table tools only allow the default Table format; any other --format, or -o, is refused.
    if (tableTool && (options.format != OutputFormat::Table || options.outputFile))
        throw UsageError{"--ddl y --outline escriben texto: no se usan con --format ni -o"};
    // --include-refs only works with --outline.
    if (options.includeReferences && options.outlineTables.empty())
        throw UsageError{"--include-refs solo se usa con --outline"};
    // Every remaining mode connects, so a user is required from here on.
    if (options.user.empty()) throw UsageError{"falta el usuario (-u USUARIO)"};
    // Table, csv and tsv always go to standard output, so -o is only allowed with the export
    // formats.
    if (options.outputFile && !isExportFormat(options.format))
        throw UsageError{"-o solo se usa con --format html, txt, xml o xlsx"};
    // xlsx is the one export that cannot go to standard output.
    if (options.format == OutputFormat::Xlsx && !options.outputFile)
        throw UsageError{"--format xlsx necesita un fichero de salida (-o FICHERO)"};
    // A script may use table, csv or tsv output, but an export covers a single statement.
    if (options.script && isExportFormat(options.format))
        throw UsageError{"--format html, txt, xml y xlsx exportan una sentencia, no un script"};
    return options;
}

// The help is a raw string literal, so its line breaks and quotes are printed exactly as written.
std::string cliHelpText() {
    return R"(Uso: orvane-cli [-d BASE] -u USUARIO [--as sysdba|sysoper]
                  (-e SQL | -f FICHERO | lee la entrada estándar)
                  [--script] [--format table|csv|tsv] [--nls-date-format FORMATO]
                  [--rollback]
                  [--format html|txt|xml|xlsx [-o FICHERO] [--encoding utf-8|windows-1252]]
       orvane-cli [-d BASE] -u USUARIO --ddl TABLA
       orvane-cli [-d BASE] -u USUARIO --outline TABLA... [--include-refs]
       orvane-cli --create-demo FICHERO

Ejecuta SQL sobre la base local de Orvane o sobre un servidor Oracle.

Opciones:
  -d, --database BASE     base de datos: vacía es la base local de demostración;
                          un fichero existente o un nombre acabado en .odb es
                          esa base local; cualquier otro texto es una cadena
                          de conexión de Oracle: host:puerto/servicio (Easy
                          Connect), un alias de tnsnames.ora o un descriptor
                          (DESCRIPTION=...) completo
  -u, --user USUARIO      usuario con el que conectar
  --as sysdba|sysoper     conectar con ese papel
  -e, --execute SQL       el texto que se ejecuta
  -f, --file FICHERO      lee el texto de un fichero
  --script                modo script: ejecuta cada orden por turno y sigue tras
                          un error; la salida va a la salida estándar y cada
                          error, como "L: línea -> mensaje", a la de errores
  --format FORMATO        table (columnas alineadas), csv (RFC 4180) o tsv; o los
                          ficheros de "Exportar" de Orvane: html y txt (la sentencia
                          y sus filas), xml y xlsx (las filas)
  -o, --output FICHERO    fichero de html, txt, xml o xlsx (xlsx lo necesita; los
                          demás van a la salida estándar sin él)
  --encoding CODIFICACION utf-8 (por omisión) o windows-1252, para html y txt
  --nls-date-format FMT   formato de las fechas de la sesión (NLS_DATE_FORMAT)
  --rollback              al terminar, deshace los cambios pendientes en vez de
                          confirmarlos
  --ddl TABLA             escribe la sentencia CREATE TABLE de la tabla (TABLA o
                          PROPIETARIO.TABLA), como "Reconstruir sentencia CREATE
                          TABLE"
  --outline TABLA...      escribe el esquema de las tablas del usuario, como
                          "Estructura de la BD"
  --include-refs          con --outline: añade las tablas referenciadas por
                          claves foráneas
  --create-demo FICHERO   crea la base de demostración en FICHERO y termina
  -h, --help              esta ayuda

La contraseña se toma de la variable de entorno ORVANE_PASSWORD o, si la
entrada estándar es un terminal, se pide sin eco. Nunca de la línea de órdenes.
Si la contraseña ha caducado y la entrada es un terminal, se pide la nueva.

Como en SQL*Plus, al terminar con normalidad se confirman (COMMIT) los cambios
pendientes, salvo con --rollback. Un script admite además:
  EXIT | QUIT [SUCCESS | FAILURE | WARNING | n | SQL.SQLCODE] [COMMIT | ROLLBACK]
      termina el script con ese estado (0, 1, 2, n o el código ORA del último
      error), confirmando los cambios salvo ROLLBACK;
  WHENEVER SQLERROR EXIT [estado] [COMMIT | ROLLBACK]
      termina así tras la primera orden que falle;
  WHENEVER SQLERROR CONTINUE [COMMIT | ROLLBACK | NONE]
      sigue tras los errores (lo habitual).

Los servidores Oracle se alcanzan con Oracle Instant Client (paquete Basic,
19 o posterior), que se busca en este orden: la clave DirectorioCliente de
la sección CONF.ORACLE de Orvane2.ini, la variable ORVANE_ORACLE_CLIENT, la
carpeta del programa, la ruta de búsqueda del sistema (LD_LIBRARY_PATH,
ldconfig) y $ORACLE_HOME/lib. Los alias se leen del tnsnames.ora de la
carpeta TNS_ADMIN.

Ctrl+C cancela la sentencia en ejecución (ORA-01013, estado 1; un script se
detiene en la orden cancelada); un segundo Ctrl+C termina el programa al instante.

Estado de salida: 0 todo se ejecutó, 1 falló una sentencia o una orden del
script (o --ddl no encontró la tabla, o se canceló), 2 error de uso, 3 no se
pudo conectar; o el que pidió EXIT o WHENEVER SQLERROR EXIT (el sistema lo
reduce a 0-255).

Ejemplos:
  ORVANE_PASSWORD=tiger orvane-cli -u scott -e "select * from emp"
  ORVANE_PASSWORD=tiger orvane-cli -u scott --format csv -e "select * from dept" > dept.csv
  ORVANE_PASSWORD=tiger orvane-cli -u scott --format xlsx -o emp.xlsx -e "select * from emp"
  ORVANE_PASSWORD=tiger orvane-cli -u scott --script -f cambios.sql
  ORVANE_PASSWORD=tiger orvane-cli -u scott --ddl emp > emp.sql
  ORVANE_PASSWORD=tiger orvane-cli -u scott --outline emp --include-refs
  ORVANE_PASSWORD=tiger orvane-cli -u scott --script < cambios.sql
  ORVANE_PASSWORD=tiger orvane-cli -d dbhost:1521/ORCLPDB1 -u scott -e "select * from emp"
)";
}

}  // namespace orv::cli
