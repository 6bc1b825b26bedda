#pragma once

// The trigger builder's statement and checks.

#include <QString>
#include <QStringList>

namespace orv::builders {

// "Lanzamiento", by its index in the group.
enum class TriggerTiming { Before = 0, After = 1, InsteadOf = 2 };

struct TriggerForm {
    QString name;
    QString table;
    QStringList comment;  // memo lines, written inside the body
    TriggerTiming timing = TriggerTiming::Before;
    bool onInsert = false;
    bool onDelete = false;
    bool onUpdate = false;
    bool updateOfColumn = false;  // "Update sobre columna"
    QString column{};
    bool forEachRow = false;  // "A nivel de fila"
};

QString triggerCheck(const TriggerForm& form);

// CREATE OR REPLACE TRIGGER with its timing, events (INSERT, DELETE, UPDATE
// joined by OR, in that order), the column of an UPDATE OF, the table and
// FOR EACH ROW, then an empty body holding the comment and the "/" line.
QStringList triggerText(const TriggerForm& form, int tabWidth);

}  // namespace orv::builders
