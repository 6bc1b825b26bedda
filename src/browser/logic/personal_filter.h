#pragma once

#include <string>
#include <vector>

namespace orv::browser {

// The settings of the personalised object filter, as its dialog holds them
// and the settings file keeps them (section "FILTRO PERSONALIZADO").
struct PersonalFilter {
    enum Property { Owner = 0, Created = 1, LastDdl = 2, Status = 3 };

    std::string name = "(Ninguno)";  // Nombre
    int property = Owner;            // Propiedad: index of the property list
    int comparison = 0;              // Igualdad: index of "=", "<", ">", "<=", ">="
    int status = 0;                  // Valor1: 0 "VÁLIDO", 1 "INVÁLIDO"
    std::string date = "  /  /  ";   // Valor2: dd/mm/yy as typed
    std::string ownerPattern;        // Valor3: LIKE pattern of the owner
};

// The texts of the dialog's lists.
const std::vector<std::string>& personalFilterProperties();
const std::vector<std::string>& personalFilterComparisons();
const std::vector<std::string>& personalFilterStates();

// Which value editors the dialog shows for a property.
struct PersonalFilterEditors {
    bool owner = false;       // EdtProp
    bool comparison = false;  // CBIgualdad
    bool date = false;        // MEFecha
    bool status = false;      // CBEstado
};
PersonalFilterEditors personalFilterEditors(int property);

// The first lines of the personalised query: "SELECT * FROM ALL_OBJECTS" and
// the WHERE line of the chosen property. Typed values are pasted as data
// (quotes doubled); dates are read as dd/mm/yy and compared by day. An index
// out of its list counts as its first entry.
std::vector<std::string> personalisedQueryLines(const PersonalFilter& filter);

// The line that restricts the personalised query to one object type.
std::string personalisedTypeLine(const std::string& objectType);

}  // namespace orv::browser
