#include "builders/logic/tablespace_statement.h"

#include <algorithm>

#include "builders/logic/statement_text.h"

namespace orv::builders {

namespace {

using F = TablespaceField;
using T = TablespaceType;

// A value as written: the number and the first letter of its unit.
std::string sized(const TablespaceValue& value) {
    return std::to_string(value.number) + value.unit.substr(0, 1);
}

}  // namespace

const std::array<TablespaceFieldInfo, kTablespaceFieldCount>& tablespaceFields() {
    static const std::array<TablespaceFieldInfo, kTablespaceFieldCount> fields = {{
        {"SpnEdtTamanio", "CmBxUdTamanio", {500, "KB"}},
        {"SpnEdtInicial", "CmBxUdInicial", {10, "KB"}},
        {"SpnEdtSiguiente", "CmBxUdSiguiente", {50, "KB"}},
        {"SpnEdtNumMinExt", nullptr, {1, ""}},
        {"SpnEdtNumMaxExt", nullptr, {200, ""}},
        {"SpnEdtTamMax", "CmBxUdTamMax", {10, "MB"}},
        {"SpnEdtExtMin", "CmBxUdExtMin", {64, "KB"}},
        {"SpnEdtUniforme", "CmBxUdExtUniforme", {128, "KB"}},
    }};
    return fields;
}

TablespaceForm::TablespaceForm() {
    for (std::size_t i = 0; i < kTablespaceFieldCount; ++i)
        values[i] = tablespaceFields()[i].start;
}

bool tablespaceUsesField(TablespaceType type, TablespaceField field) {
    static const std::array<std::vector<F>, 6> used = {{
        {F::Size, F::Initial, F::Next, F::MinExtents, F::MaxExtents},
        {F::Size, F::Next, F::MaxSize},
        {F::Size, F::Initial, F::Next, F::MinimumExtent},
        {F::Size, F::UniformExtent},
        {F::UniformExtent},
        {},
    }};
    const std::vector<F>& fields = used[static_cast<std::size_t>(type)];
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

bool tablespaceUsesBoxes(TablespaceType type) {
    return type != T::Temporary;
}

std::optional<std::string> checkTablespaceForm(const TablespaceForm& form) {
    if (form.name.empty()) return "Debe indicar el nombre del tablespace";
    if (form.file.empty()) return "Debe indicar el nombre del fichero";
    return std::nullopt;
}

std::vector<std::string> tablespaceStatement(const TablespaceForm& form, int tabWidth) {
    const std::string in = indent(tabWidth);
    const std::string file = quotedLiteral(form.file);
    const std::string create = "CREATE TABLESPACE " + form.name;
    const std::string datafile = in + "DATAFILE " + file;
    const std::string size = " SIZE " + sized(form[F::Size]);
    const std::string log = in + (form.logging ? "LOGGING" : "NOLOGGING");
    const std::string state = in + (form.online ? "ONLINE" : "OFFLINE");
    const std::string kind = in + (form.permanent ? "PERMANENT" : "TEMPORARY");
    const std::string storage =
        in + "DEFAULT STORAGE (INITIAL " + sized(form[F::Initial]) + " NEXT " + sized(form[F::Next]) + ")";
    const std::string uniform = in + "EXTENT MANAGEMENT LOCAL UNIFORM SIZE " + sized(form[F::UniformExtent]);

    std::vector<std::string> lines;
    switch (form.type) {
        case T::DefaultStorage:
            lines = {create,
                     datafile + size,
                     log,
                     storage,
                     in + "MINEXTENTS " + std::to_string(form[F::MinExtents].number) + " MAXEXTENTS " +
                         std::to_string(form[F::MaxExtents].number),
                     state,
                     kind};
            break;
        case T::Autoextend:
            lines = {
                create,
                datafile + size + " REUSE",
                in + "AUTOEXTEND ON NEXT " + sized(form[F::Next]) + " MAXSIZE " + sized(form[F::MaxSize]),
                log,
                state,
                kind};
            break;
        case T::MinimumExtent:
            lines = {create, datafile + size, in + "MINIMUM EXTENT " + sized(form[F::MinimumExtent]),
                     log,    storage,         state,
                     kind};
            break;
        case T::LocallyManaged:
            lines = {create + " DATAFILE " + file + size, state, kind, uniform, log};
            break;
        case T::Temporary:
            lines = {"CREATE TEMPORARY TABLESPACE " + form.name + " TEMPFILE " + file, uniform};
            break;
        case T::Simple:
            lines = {create, datafile, log, state, kind};
            break;
    }
    closeStatement(lines);
    return lines;
}

}  // namespace orv::builders
