#pragma once

// The procedure-or-function builder's statement and checks.

#include <QString>
#include <QStringList>
#include <vector>

namespace orv::builders {

// One row of the argument list: name, mode ("IN", "OUT", "IN OUT" or typed)
// and type, each empty until chosen.
struct RoutineArgument {
    QString name;
    QString mode;
    QString type;
};

struct RoutineForm {
    bool function = false;  // "Función"; else "Procedimiento"
    QString name;
    QString returnType;   // functions only
    QStringList comment;  // memo lines
    std::vector<RoutineArgument> arguments;
};

// The first check the form fails, as its message; empty when it passes all.
QString routineCheck(const RoutineForm& form);

// CREATE OR REPLACE PROCEDURE/FUNCTION with the arguments lined up in
// columns (names, modes padded to seven characters, types), an empty body
// and the "/" line.
QStringList routineText(const RoutineForm& form, int tabWidth);

}  // namespace orv::builders
