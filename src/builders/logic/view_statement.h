#pragma once

// The view builder's checks and the CREATE VIEW or CREATE MATERIALIZED VIEW
// statement it generates.

#include <QString>
#include <QStringList>

#include "builders/logic/refresh_interval.h"

namespace orv::builders {

// In the order of the "Tipo de refresco" radio group.
enum class RefreshKind { Never = 0, Fast = 1, Complete = 2, Force = 3 };

struct ViewForm {
    QString name;
    QStringList comment;  // lines of "Comentarios"
    QStringList query;    // lines of "Consulta"
    bool materialized = false;
    RefreshKind refresh = RefreshKind::Force;
    QString period;  // "Cada", copied as typed
    RefreshUnit unit = RefreshUnit::Days;
};

// The message of the first check the form fails; empty when none.
QString viewCheck(const ViewForm& form);

// The statement, one line per entry, ending with ";". A fast-refreshed
// materialized view starts with the statement of the materialized view log
// it needs, on the first table its query reads ("<Tabla>", for the user to
// complete in the SQL view, when none can be told). Blank lines closing the query, and one ";" that
// the query ends with, are left out: the statement's own ";" closes it.
QStringList viewStatement(const ViewForm& form, int tabWidth);

// Shown after the "Errores" line when the statement fails.
QString viewErrorMessage();

}  // namespace orv::builders
