/*
 * Lets the user show, hide and reorder the commands of each main-window toolbar and keeps the
 * choice in an INI file. Commands are matched by objectName, and named non-separator actions are
 * the only commands it handles. Hidden commands leave the bar but stay in its "orvHiddenActions"
 * property, so later rebuilds can still find them. TFrmPersonalizar edits a per-toolbar copy of
 * the entries; once it is accepted, customiseToolbars applies each copy and writes it, encoded,
 * under the toolbar's name. At startup applyStoredToolbarLayout decodes those strings and merges
 * them with the commands each bar knows now.
 */
#include "config/ui/toolbar_customisation.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/ini_file.h"
#include "config/program_folder.h"
#include "shell/logic/error_report.h"

namespace orv::config {

namespace {

// Every command a toolbar may carry: the ones it carries now and the ones
// hidden by an earlier customisation (kept as children of the bar).
QList<QAction*> knownActions(const QToolBar& bar) {
    // Shown commands come first in bar order, then hidden ones; the contains check keeps an action
    // from being listed twice.
    QList<QAction*> actions;
    for (QAction* a : bar.actions())
        if (!a->isSeparator() && !a->objectName().isEmpty()) actions << a;
    for (QAction* a : bar.property("orvHiddenActions").value<QList<QAction*>>())
        if (!actions.contains(a)) actions << a;
    return actions;
}

// Linear search: when two actions share a name the first wins, and null comes back when none
// matches.
QAction* actionNamed(const QList<QAction*>& actions, const QString& name) {
    for (QAction* a : actions)
        if (a->objectName() == name) return a;
    return nullptr;
}

QList<QToolBar*> toolbarsOf(QMainWindow& main) {
    // Only direct children of the main window count, so a toolbar nested inside another widget is
    // never customised.
    return main.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
}

QString captionOf(const QAction* action) {
    // Each '&' mnemonic marker is removed, e.g. "&Abrir" gives "Abrir".
    return action->text().remove(QLatin1Char('&'));
}

}  // namespace

// Separators get an empty name; hidden commands follow as invisible entries, and unnamed actions
// are left out.
std::vector<ToolbarEntry> currentToolbarEntries(const QToolBar& bar) {
    std::vector<ToolbarEntry> entries;
    for (QAction* a : bar.actions()) {
        if (a->isSeparator())
            entries.push_back({QString(), true});
        else if (!a->objectName().isEmpty())
            entries.push_back({a->objectName(), true});
    }
    const QList<QAction*> hidden = bar.property("orvHiddenActions").value<QList<QAction*>>();
    for (QAction* a : hidden)
        if (!bar.actions().contains(a)) entries.push_back({a->objectName(), false});
    return entries;
}

void applyToolbarEntries(QToolBar& bar, const std::vector<ToolbarEntry>& entries) {
    // Gathered before clear(), so commands that are shown now can still be found by name while the
    // bar is rebuilt.
    const QList<QAction*> known = knownActions(bar);
    bar.clear();
    QList<QAction*> hidden;
    for (const ToolbarEntry& entry : entries) {
        // A hidden separator is dropped, not remembered, since there is no action to bring back.
        if (entry.isSeparator()) {
            if (entry.visible) bar.addSeparator();
            continue;
        }
        QAction* action = actionNamed(known, entry.name);
        // A name the bar no longer knows is skipped.
        if (!action) continue;
        if (!entry.visible) {
            hidden << action;
            continue;
        }
        bar.addAction(action);
        // Commands with a drop-down keep their drop-down button.
        if (action->menu())
            if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(action)))
                button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // The hidden list is replaced whole: a known command named in no entry is neither on the bar
    // nor remembered afterwards.
    bar.setProperty("orvHiddenActions", QVariant::fromValue(hidden));
}

void applyStoredToolbarLayout(QMainWindow& main) {
    // The file is read once; a bar without a stored string keeps its built-in layout.
    const IniDocument doc = IniFile(ProgramFolder::file(kToolbarLayoutFile)).load();
    for (QToolBar* bar : toolbarsOf(main)) {
        const QString stored = doc.readString(kToolbarEntriesSection, bar->objectName());
        if (stored.isEmpty()) continue;
        // Every command the bar knows now, shown or hidden, goes to the merge alongside the stored
        // entries.
        QStringList present;
        for (QAction* a : knownActions(*bar))
            present << a->objectName();
        applyToolbarEntries(*bar, mergeToolbarEntries(decodeToolbarEntries(stored), present));
    }
}

void customiseToolbars(QMainWindow& main) {
    TFrmPersonalizar dialog(main, &main);
    // Cancelling leaves both the bars and the file untouched.
    if (dialog.exec() != QDialog::Accepted) return;
    for (QToolBar* bar : toolbarsOf(main)) {
        auto it = dialog.layout().find(bar->objectName());
        if (it != dialog.layout().end()) applyToolbarEntries(*bar, it->second);
    }
    // Writing comes after applying, so if it fails the report is shown and the new layout stays on
    // screen for this run; every bar in the dialog is written, changed or not.
    shell::runReportingErrors([&] {
        IniFile(ProgramFolder::file(kToolbarLayoutFile)).update([&](IniDocument& doc) {
            for (const auto& [name, entries] : dialog.layout())
                doc.writeString(kToolbarEntriesSection, name, encodeToolbarEntries(entries));
        });
    });
}

TFrmPersonalizar::TFrmPersonalizar(QMainWindow& main, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFrmPersonalizar"));
    setWindowTitle(QStringLiteral("Personalizar barras de herramientas"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Barra:"), this));
    bars_ = new QComboBox(this);
    bars_->setObjectName(QStringLiteral("CmbBxBarras"));
    top->addWidget(bars_, 1);
    layout->addLayout(top);
    auto* middle = new QHBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("LstBxComandos"));
    middle->addWidget(list_, 1);
    auto* moves = new QVBoxLayout;
    auto* up = new QPushButton(QStringLiteral("Subir"), this);
    up->setObjectName(QStringLiteral("BtnSubir"));
    auto* down = new QPushButton(QStringLiteral("Bajar"), this);
    down->setObjectName(QStringLiteral("BtnBajar"));
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch();
    middle->addLayout(moves);
    layout->addLayout(middle);
    layout->addWidget(new QLabel(QStringLiteral("Marque los comandos que la barra debe mostrar."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtnAceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    layout->addWidget(buttons);

    // Each bar starts from its current entries; captions are gathered by name across all bars, and
    // the combo item data holds the bar name that showToolbar and selectToolbar rely on.
    for (QToolBar* bar : toolbarsOf(main)) {
        layout_[bar->objectName()] = currentToolbarEntries(*bar);
        for (QAction* a : knownActions(*bar))
            captions_[a->objectName()] = captionOf(a);
        bars_->addItem(bar->windowTitle(), bar->objectName());
    }
    // Connected after the combo is filled, since adding the first item already emits
    // currentIndexChanged; showToolbar(0) then fills the list once.
    connect(bars_, &QComboBox::currentIndexChanged, this, &TFrmPersonalizar::showToolbar);
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    // Check toggles are stored at once into layout_, so switching to another bar keeps the edits.
    connect(list_, &QListWidget::itemChanged, this, &TFrmPersonalizar::storeList);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showToolbar(0);
    resize(420, 420);
}

void TFrmPersonalizar::selectToolbar(const QString& name) {
    // The index change reaches showToolbar through the combo's signal.
    bars_->setCurrentIndex(bars_->findData(name));
}

void TFrmPersonalizar::showToolbar(int index) {
    // shown_ tells storeList which bar's entries to rewrite.
    shown_ = bars_->itemData(index).toString();
    // Without the blocker, adding items would emit itemChanged and storeList would save a
    // half-built list.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const ToolbarEntry& entry : layout_[shown_]) {
        auto* item = new QListWidgetItem(entry.isSeparator() ? QStringLiteral("\u2014 separador \u2014")
                                                             : captions_[entry.name]);
        // The name rides with the item, so storeList rebuilds entries from the list alone, and
        // separators keep their empty name.
        item->setData(Qt::UserRole, entry.name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.visible ? Qt::Checked : Qt::Unchecked);
        list_->addItem(item);
    }
}

void TFrmPersonalizar::storeList() {
    // The bar's entries are rebuilt from the list order and check states.
    std::vector<ToolbarEntry>& entries = layout_[shown_];
    entries.clear();
    for (int i = 0; i < list_->count(); ++i) {
        const QListWidgetItem* item = list_->item(i);
        entries.push_back({item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked});
    }
}

void TFrmPersonalizar::moveSelected(int step) {
    const int row = list_->currentRow();
    const int target = row + step;
    // Nothing moves without a selection or past either end; e.g. row 0 with step -1 gives target
    // -1.
    if (row < 0 || target < 0 || target >= list_->count()) return;
    {
        // Signals stay blocked during take and insert so storeList runs once, after the move.
        const QSignalBlocker block(list_);
        QListWidgetItem* item = list_->takeItem(row);
        list_->insertItem(target, item);
        list_->setCurrentRow(target);
    }
    storeList();
}

}  // namespace orv::config
