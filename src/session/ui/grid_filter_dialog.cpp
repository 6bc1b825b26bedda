/*
 * Turns table rows into a grid filter and back: each row holds a column combo, an operator combo
 * and a value line edit, `filter()` reads those widgets into a `GridFilter`, and `setFilter()`
 * rebuilds the rows from one. Filter files are read and written as text through `readFilterFile`
 * and `writeFilterFile`, and failures are reported through the dialogs service. Accepting passes
 * the current filter to the `apply` callback. The dialog closes only when that callback returns
 * true; otherwise its error lines are shown and editing goes on.
 */
#include "session/ui/grid_filter_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSaveFile>

#include "config/program_folder.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/text_file.h"
#include "ui_grid_filter_dialog.h"

namespace orv::session {

namespace {

// Cell positions inside each condition row; `addCondition` puts the widgets at these columns and
// `filter()` looks them up the same way.
enum Column { ColumnName = 0, ColumnOperator = 1, ColumnValue = 2 };

const char* const kFileTypes = "Filtros (*.flt);;Todos los ficheros (*)";

// Builds one message from several error lines, separated by newlines; an empty vector gives an
// empty string.
QString joined(const std::vector<std::string>& lines) {
    QStringList texts;
    for (const std::string& line : lines)
        texts << QString::fromStdString(line);
    return texts.join(QLatin1Char('\n'));
}

}  // namespace

GridFilterDialog::GridFilterDialog(QStringList columns, Apply apply, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::FrmConstructorFiltros>()),
      columns_(std::move(columns)),
      apply_(std::move(apply)) {
    ui_->setupUi(this);
    ui_->TWCondiciones->setColumnWidth(ColumnName, 170);
    ui_->TWCondiciones->setColumnWidth(ColumnOperator, 170);
    connect(ui_->BtnAnadir, &QPushButton::clicked, this, [this] {
        // A new row starts on the first column with Equal and an empty value; with no columns,
        // `value(0)` gives an empty string for the column name.
        addCondition({columns_.value(0).toStdString(), FilterOperator::Equal, {}});
    });
    connect(ui_->BtnQuitar, &QPushButton::clicked, this, &GridFilterDialog::removeCurrentCondition);
    connect(ui_->BtnAbrir, &QPushButton::clicked, this, &GridFilterDialog::openFile);
    connect(ui_->BtnGuardar, &QPushButton::clicked, this, &GridFilterDialog::saveFile);
    connect(ui_->BtnAceptar, &QPushButton::clicked, this, &GridFilterDialog::tryAccept);
    connect(ui_->BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The table starts with no rows, so Remove stays off until `addCondition` enables it.
    ui_->BtnQuitar->setEnabled(false);
}

GridFilterDialog::~GridFilterDialog() = default;

void GridFilterDialog::addCondition(const FilterCondition& condition) {
    QTableWidget* table = ui_->TWCondiciones;
    const int row = table->rowCount();
    table->insertRow(row);

    auto* column = new QComboBox;
    column->addItems(columns_);
    const QString name = QString::fromStdString(condition.column);
    const int known = columns_.indexOf(name, 0);
    // Falls back to an upper-case match, so a stored "name" still selects "NAME". When neither
    // matches, the index is -1 and the combo has no selection, so `filter()` reads an empty column
    // name for that row.
    column->setCurrentIndex(known >= 0 ? known : int(columns_.indexOf(name.toUpper())));
    table->setCellWidget(row, ColumnName, column);

    auto* op = new QComboBox;
    for (FilterOperator each : filterOperators())
        op->addItem(QString::fromStdString(operatorCaption(each)), static_cast<int>(each));
    // `findData` gives -1 for an operator missing from `filterOperators()`, which leaves the combo
    // without a selection.
    op->setCurrentIndex(op->findData(static_cast<int>(condition.op)));
    table->setCellWidget(row, ColumnOperator, op);

    auto* value = new QLineEdit(QString::fromStdString(condition.value));
    table->setCellWidget(row, ColumnValue, value);
    // Enables the value edit only for operators that take a value. It runs once at once so the new
    // row starts in the right state, then again on every operator change.
    auto takesValue = [op, value] {
        value->setEnabled(operatorTakesValue(static_cast<FilterOperator>(op->currentData().toInt())));
    };
    connect(op, &QComboBox::currentIndexChanged, value, takesValue);
    takesValue();

    // Puts the cursor on the new row's value cell, so Remove acts on this row until another cell
    // is chosen.
    table->setCurrentCell(row, ColumnValue);
    ui_->BtnQuitar->setEnabled(true);
}

void GridFilterDialog::removeCurrentCondition() {
    QTableWidget* table = ui_->TWCondiciones;
    const int row = table->currentRow();
    // `currentRow()` is -1 when no cell is current; nothing is removed then.
    if (row < 0) return;
    table->removeRow(row);
    ui_->BtnQuitar->setEnabled(table->rowCount() > 0);
}

void GridFilterDialog::setFilter(const GridFilter& filter) {
    // Drops every existing row and its cell widgets before the given conditions are added.
    ui_->TWCondiciones->setRowCount(0);
    // Index 1 of the union combo means "any condition matches" and index 0 means "all match";
    // `filter()` reads it back with the same mapping.
    ui_->CBUnion->setCurrentIndex(filter.matchAny ? 1 : 0);
    for (const FilterCondition& condition : filter.conditions)
        addCondition(condition);
    ui_->BtnQuitar->setEnabled(!filter.conditions.empty());
}

GridFilter GridFilterDialog::filter() const {
    GridFilter filter;
    filter.matchAny = ui_->CBUnion->currentIndex() == 1;
    const QTableWidget* table = ui_->TWCondiciones;
    for (int row = 0; row < table->rowCount(); ++row) {
        FilterCondition c;
        // These casts rely on every row having been built by `addCondition` with these widget
        // types at these columns.
        c.column = static_cast<QComboBox*>(table->cellWidget(row, ColumnName))->currentText().toStdString();
        c.op = static_cast<FilterOperator>(
            static_cast<QComboBox*>(table->cellWidget(row, ColumnOperator))->currentData().toInt());
        // For operators without a value, the text left in the disabled edit is ignored and the
        // value stays empty.
        if (operatorTakesValue(c.op))
            c.value = static_cast<QLineEdit*>(table->cellWidget(row, ColumnValue))->text().toStdString();
        filter.conditions.push_back(std::move(c));
    }
    return filter;
}

QString GridFilterDialog::filtersFolder() {
    const QString folder = config::ProgramFolder::file(QStringLiteral("Filtros"));
    // `mkpath` also creates missing parent folders; the path is returned whether or not the
    // creation succeeded.
    QDir().mkpath(folder);
    return folder;
}

void GridFilterDialog::openFile() {
    const QString path = shell::dialogs().openFileName(QStringLiteral("Abrir filtro"), filtersFolder(),
                                                       QString::fromLatin1(kFileTypes));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty()) return;
    const auto lines = shell::ReadTextFileLines(path);
    if (!lines) {
        shell::dialogs().error(
            QString::fromLatin1(shell::kApplicationTitle),
            QStringLiteral("No se puede leer el fichero %1.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // `readFilterFile` checks names against plain `std::string` columns, so the Qt list is
    // converted first.
    std::vector<std::string> columns;
    for (const QString& column : columns_)
        columns.push_back(column.toStdString());
    std::vector<std::string> errors;
    // The lines are joined back with newlines into one text; problems found while parsing are
    // collected in `errors`.
    const auto loaded = readFilterFile(lines->join(QLatin1Char('\n')).toStdString(), columns, errors);
    if (!loaded) {
        shell::dialogs().error(QString::fromLatin1(shell::kApplicationTitle),
                               QStringLiteral("No se puede cargar el filtro %1:\n%2")
                                   .arg(QDir::toNativeSeparators(path), joined(errors)));
        return;
    }
    // Only a filter that loaded in full replaces the rows on screen.
    setFilter(*loaded);
}

void GridFilterDialog::saveFile() {
    const QString path =
        shell::dialogs().saveFileName(QStringLiteral("Guardar filtro"), filtersFolder(),
                                      QString::fromLatin1(kFileTypes), QStringLiteral("flt"));
    if (path.isEmpty()) return;
    // `QSaveFile` writes to a temporary file and replaces the target only on `commit()`, so a
    // failed save leaves any existing file unchanged.
    QSaveFile file(path);
    const QByteArray text = QByteArray::fromStdString(writeFilterFile(filter()));
    // Opening, a short write or a failed commit each stop the chain, and the error shows
    // `errorString()` for whichever step failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        shell::dialogs().error(QString::fromLatin1(shell::kApplicationTitle),
                               QStringLiteral("No se puede guardar el filtro en %1: %2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()));
}

void GridFilterDialog::tryAccept() {
    std::vector<std::string> errors;
    // `apply_` appends its reasons to `errors`. On false the dialog stays open with the user's
    // rows intact.
    if (!apply_(filter(), errors)) {
        shell::dialogs().error(QString::fromLatin1(shell::kApplicationTitle), joined(errors));
        return;
    }
    accept();
}

}  // namespace orv::session
