#pragma once

// The view builder's form and the CREATE VIEW or CREATE MATERIALIZED VIEW
// statement it generates.

#include <optional>
#include <string>
#include <vector>

#include "builders/logic/refresh_interval.h"

namespace orv::builders {

// In the order of the "Tipo de refresco" radio group.
enum class RefreshKind { Never, Fast, Complete, Force };

struct ViewForm {
    std::string name;
    std::vector<std::string> comment;  // lines of "Comentarios"
    std::vector<std::string> query;    // lines of "Consulta"
    bool materialized = false;
    RefreshKind refresh = RefreshKind::Force;
    std::string period;  // "Cada", copied as typed
    RefreshUnit unit = RefreshUnit::Days;
};

// The message of the first check the form fails, or nothing.
std::optional<std::string> checkViewForm(const ViewForm& form);

// The statement, one line per entry, ending with ";". A fast refresh starts
// with the skeleton of the materialized view log it needs, for the user to
// complete in the SQL view. Blank lines closing the query, and one ";" that
// the query ends with, are left out: the statement's own ";" closes it.
std::vector<std::string> viewStatement(const ViewForm& form, int tabWidth);

// Shown after the "Errores" line when the statement fails.
std::string viewErrorMessage();

}  // namespace orv::builders
