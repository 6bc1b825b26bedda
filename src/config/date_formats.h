#pragma once

#include <QString>
#include <array>

namespace orv::config {

// One element of an Oracle date format mask and what it stands for.
struct DateFormatElement {
    const char* element;
    const char* description;  // UTF-8
};

// The elements the date-format dialog lists, in its order.
inline constexpr std::array<DateFormatElement, 22> kDateFormatElements{{
    {"AM", "Indicador AM"},
    {"D", "D\u00EDa de la semana (1-7)"},
    {"DAY", "D\u00EDa de la semana (9 caracteres)"},
    {"DD", "D\u00EDa del mes (1-31)"},
    {"DDD", "D\u00EDa del a\u00F1o (1-366)"},
    {"DY", "Abreviaci\u00F3n del d\u00EDa"},
    {"HH", "Hora del d\u00EDa (1-12)"},
    {"HH12", "Hora del d\u00EDa (1-12)"},
    {"HH24", "Hora del d\u00EDa (1-24)"},
    {"J", "Fecha Juliana (d\u00EDas desde 01/01/4712 AC)"},
    {"MI", "Minuto (0-59)"},
    {"MM", "Mes (dos d\u00EDgitos)"},
    {"MON", "Abreviaci\u00F3n del mes"},
    {"MONTH", "Mes (9 caracteres)"},
    {"PM", "Indicador meridiano"},
    {"Q", "Cuarto de a\u00F1o (Ene-Mar = 1 ...)"},
    {"RM", "Mes en romano"},
    {"SS", "Segundo (0-59)"},
    {"WW", "Semana del a\u00F1o (1-53)"},
    {"W", "Semana del mes (1-5)"},
    {"YEAR", "A\u00F1o"},
    {"YYYY", "A\u00F1o (4 d\u00EDgitos)"},
}};

// An expression with an element inserted at the caret (characters before
// it), and where the caret stands afterwards: right after the element.
struct DateFormatInsertion {
    QString expression;
    int caret;
};

DateFormatInsertion insertDateFormatElement(const QString& expression, int caret, const QString& element);

}  // namespace orv::config
