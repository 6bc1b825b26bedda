/*
 * Turns line edits into whole-number fields. A validator limits the typing. keepAtLeast hooks
 * textEdited to raise low values, and refillWhenLeftEmpty hooks editingFinished to refill an empty
 * field. Values are read and written as long long.
 */
#include "builders/ui/number_field.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace orv::builders {

QString emptyNumberFieldMessage() {
    return QStringLiteral("No pueden haber campos vacíos.\rSe reemplazará por el valor por defecto");
}

void makeNumberField(QLineEdit* field) {
    // At most 18 digits keeps any accepted text inside long long: 999999999999999999 is below
    // about 9.22e18. The pattern also accepts "" and "-", which numberFieldEmpty counts as empty.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,18}")), field));
    field->setAlignment(Qt::AlignRight);
}

bool numberFieldEmpty(const QLineEdit* field) {
    const QString text = field->text();
    return text.isEmpty() || text == QLatin1String("-");
}

long long numberFieldValue(const QLineEdit* field) {
    // toLongLong gives 0 for text it cannot read, such as a lone "-", so callers test
    // numberFieldEmpty first.
    return field->text().toLongLong();
}

void setNumberFieldValue(QLineEdit* field, long long value) {
    field->setText(QString::number(value));
}

void keepAtLeast(QLineEdit* field, long long floor) {
    // textEdited fires on typing but not on setText, so writing the floor does not re-enter this
    // slot. With floor 1, typing "0" turns the text into "1".
    QObject::connect(field, &QLineEdit::textEdited, field, [field, floor] {
        if (!numberFieldEmpty(field) && numberFieldValue(field) < floor) setNumberFieldValue(field, floor);
    });
}

void refillWhenLeftEmpty(QLineEdit* field, long long emptyDefault, std::function<void()> onEmpty) {
    QObject::connect(field, &QLineEdit::editingFinished, field, [field, emptyDefault, onEmpty] {
        if (!numberFieldEmpty(field)) return;
        setNumberFieldValue(field, emptyDefault);
        onEmpty();
        // After the focus change that ended the editing has settled.
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
    });
}

}  // namespace orv::builders
