/*
 * Drives the main window's object tree. It takes over widgets found by their object names and
 * creates one top-level folder for each entry of the tree file, or for each kind when the file
 * gives none. Each folder starts with a placeholder child. A folder is loaded from the active
 * session on its first expansion. rebuildFolders resets every folder to unfilled and increments
 * rebuilds_. A fill records that counter before its query runs and drops its rows when a rebuild
 * happened meanwhile, because the node it would fill was deleted. The combo filter and the
 * personalised filter both shape the folder query. The node data roles store owner and name, which
 * the selection methods read back for the menu commands.
 */
#include "browser/ui/object_tree.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <stdexcept>

#include "browser/logic/display_text.h"
#include "browser/logic/query_files.h"
#include "browser/logic/tree_text.h"
#include "browser/ui/frm_person_filtro.h"
#include "browser/ui/object_tree_icons.h"
#include "config/program_folder.h"
#include "config/settings_store.h"
#include "config/text_encoding.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/ui/main_window.h"

namespace orv::browser {

namespace {

// This is the combo index whose text is the personalised filter's name. applyPersonalFilterName
// pads the combo with empty entries up to this index.
constexpr int kPersonalisedEntry = 3;

template <typename T>
T* childOf(QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    // A missing widget throws here, so the constructor fails at once instead of leaving a null
    // member.
    if (!found) throw std::logic_error(std::string("the main window has no ") + name);
    return found;
}

// The folder texts of the initial tree: the tree file in the program folder,
// or the kinds table when that file cannot be read.
std::vector<std::string> initialFolders() {
    std::vector<std::string> folders;
    QFile file(config::ProgramFolder::file(QString::fromLatin1(kInitialFoldersFile)));
    if (file.open(QIODevice::ReadOnly)) {
        // The tree file is decoded as UTF-8, or as Windows-1252 when it is not valid UTF-8.
        const QString text = config::decodeUtf8OrWindows1252(file.readAll());
        for (const TreeTextNode& node : parseTreeText(text.toStdString()))
            folders.push_back(node.text);
    }
    // An unreadable file and a file with no nodes both fall back to the kinds table.
    if (folders.empty()) {
        for (const ObjectKindInfo& info : objectKinds())
            folders.emplace_back(info.folder);
    }
    return folders;
}

}  // namespace

// The object is parented to the main window, which owns it. The widgets are found before anything
// is connected, and the menu is built before the folders.
ObjectTree::ObjectTree(shell::TFrmPrincipal& main) : QObject(&main), main_(main) {
    setObjectName(QStringLiteral("ObjectTree"));
    tree_ = childOf<QTreeWidget>(main_, "TVObjetos");
    combo_ = childOf<QComboBox>(main_, "CBObjetos");
    filterButton_ = childOf<QToolButton>(main_, "TLBFiltro");

    tree_->setIconSize(QSize(16, 16));
    // Long qualified names widen the column and bring the horizontal scroll bar.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // TVObjetosDblClick does the toggling itself, and only for top-level folders, so the tree's
    // own double-click expansion is turned off.
    tree_->setExpandsOnDoubleClick(false);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter catches the Delete key and the tree's first Show event.
    tree_->installEventFilter(this);
    connect(tree_, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* node) { TVObjetosExpanded(node); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { TVObjetosDblClick(node); });
    connect(tree_, &QWidget::customContextMenuRequested, this, &ObjectTree::showContextMenu);
    // activated fires only on a user's choice, not on setCurrentIndex, so the index reset in
    // CBObjetosChange does not call this slot again.
    connect(combo_, &QComboBox::activated, this, &ObjectTree::CBObjetosChange);
    connect(filterButton_, &QToolButton::clicked, this, [this] { TLBFiltroClick(); });

    personalDialog_ = new TFrmPersonFiltro(&main_);
    connect(personalDialog_, &TFrmPersonFiltro::filterNamed, this, &ObjectTree::applyPersonalFilterName);
    // A failure to read the settings is reported, and construction goes on with the dialog's own
    // filter.
    shell::runReportingErrors([this] {
        PersonalFilter stored = config::SettingsStore().loadPersonalFilter();
        // A filter never saved keeps the dialog's own name.
        if (stored.name.isEmpty()) stored.name = personalDialog_->filter().name;
        personalDialog_->setFilter(stored);
        applyPersonalFilterName(stored.name);
    });

    buildMenu();
    rebuildFolders();
    // The panel is registered only once the tree, the menu and the folders exist.
    main_.setObjectTreePanel(this);
}

ObjectTree::~ObjectTree() = default;

void ObjectTree::saveSettings() {
    config::SettingsStore().savePersonalFilter(personalDialog_->filter());
}

ObjectFilter ObjectTree::filter() const {
    return filterFromIndex(combo_->currentIndex());
}

shell::SessionWindow& ObjectTree::activeSession() const {
    shell::SessionWindow* window = main_.activeSession();
    if (!window) throw std::runtime_error("No hay ninguna sesión activa");
    return *window;
}

session::TFrmEditor& ObjectTree::activeEditor() const {
    // Only session windows that are editors qualify. Any other kind of active window gets the same
    // error as having no session.
    auto* editor = dynamic_cast<session::TFrmEditor*>(main_.activeSession());
    if (!editor) throw std::runtime_error("No hay ninguna sesión activa");
    return *editor;
}

void ObjectTree::applyPersonalFilterName(const QString& name) {
    // Adding the first item to an empty combo makes it current, so the user's selection is
    // restored afterwards. For example, with two entries, entries 2 and 3 are added and entry 3
    // gets the name.
    const int selected = combo_->currentIndex();
    while (combo_->count() <= kPersonalisedEntry)
        combo_->addItem(QString());
    combo_->setItemText(kPersonalisedEntry, name);
    combo_->setCurrentIndex(selected);
}

// --- Folders ---------------------------------------------------------------------

void ObjectTree::rebuildFolders() {
    // The counter goes up before the tree is cleared, so any fill still running sees that its node
    // is gone.
    ++rebuilds_;
    tree_->clear();
    for (const std::string& text : initialFolders()) {
        auto* node = new QTreeWidgetItem(tree_, {QString::fromStdString(text)});
        node->setIcon(0, treeImage(kFolderIcon));
        node->setData(0, kImageRole, kFolderIcon);
        node->setData(0, kStateRole, kUnfilled);
        // The placeholder gives the folder an expand arrow before it is loaded. fillFolder
        // replaces it with the objects.
        new QTreeWidgetItem(node, {QString::fromLatin1(kPlaceholderNode)});
    }
}

QTreeWidgetItem* ObjectTree::folder(ObjectKind kind) const {
    const QString text = QString::fromUtf8(objectKindInfo(kind).folder);
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        if (tree_->topLevelItem(i)->text(0) == text) return tree_->topLevelItem(i);
    return nullptr;
}

void ObjectTree::refresh() {
    std::vector<int> open;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = tree_->topLevelItem(i);
        // Expanded folders are remembered by position, and only folders that name a kind are
        // remembered.
        if (node->isExpanded() && kindOfFolder(node->text(0).toStdString())) open.push_back(i);
    }
    {
        // Signals are blocked so the rebuild emits nothing to the connected slots.
        const QSignalBlocker block(tree_);
        rebuildFolders();
    }
    // Without a session a fill would throw, so the folders stay collapsed.
    if (!main_.activeSession()) return;
    for (int index : open)
        if (QTreeWidgetItem* node = tree_->topLevelItem(index)) node->setExpanded(true);
}

void ObjectTree::TVObjetosExpanded(QTreeWidgetItem* node) {
    // Only unfilled top-level folders run a query. Object nodes and folders that are already
    // filled just expand.
    if (!node || node->parent() || node->data(0, kStateRole).toInt() == kFilled) return;
    const auto kind = kindOfFolder(node->text(0).toStdString());
    if (!kind) return;
    tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // If the fill fails after a rebuild, the pointer refers to a deleted item, so the node is
    // collapsed only while the counter is unchanged.
    const int rebuilds = rebuilds_;
    const bool filled = shell::runReportingErrors([&] { fillFolder(node, *kind); });
    if (!filled && rebuilds == rebuilds_) {
        // The folder keeps its placeholder and is tried again on the next expansion.
        const QSignalBlocker block(tree_);
        node->setExpanded(false);
    }
    tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ObjectTree::fillFolder(QTreeWidgetItem* node, ObjectKind kind) {
    shell::SessionWindow& window = activeSession();
    // The query depends on both the combo filter and the personalised filter. It comes as inline
    // lines or as the name of a query file.
    const FolderQuery query = folderQuery(kind, filter(), personalDialog_->filter());
    const std::vector<std::string> lines =
        query.queryFile.empty() ? query.lines : loadQueryFile(query.queryFile);
    // The query runs on the session's worker while the window goes on handling events, so a
    // refresh can rebuild the folders before it returns.
    const int rebuilds = rebuilds_;
    oracle::DataSet& rows = ActConsultaTree(lines);
    const TreeViewer viewer{window.session().logonUsername(), window.session().connectAs()};
    const std::vector<ObjectNode> nodes = folderNodes(rows, viewer);
    // The data set is closed before the rebuild check, so it is closed even when the rows are
    // discarded.
    rows.close();
    // The folders were made anew while the query ran: the node is gone.
    if (rebuilds != rebuilds_) return;

    const QSignalBlocker block(tree_);
    // takeChildren detaches the placeholder, or any earlier children, and qDeleteAll frees them.
    qDeleteAll(node->takeChildren());
    const int image = objectKindInfo(kind).icon;
    const QIcon icon = treeImage(image);
    for (const ObjectNode& object : nodes) {
        auto* child = new QTreeWidgetItem(node, {QString::fromStdString(object.text)});
        child->setIcon(0, icon);
        child->setData(0, kImageRole, image);
        child->setData(0, kOwnerRole, QString::fromStdString(object.object.owner));
        child->setData(0, kNameRole, QString::fromStdString(object.object.name));
    }
    // The folder is marked filled before it expands. Signals are still blocked, so this expansion
    // does not come back into TVObjetosExpanded.
    node->setData(0, kStateRole, kFilled);
    node->setExpanded(true);
}

oracle::DataSet& ObjectTree::ActConsultaTree(const std::vector<std::string>& lines) {
    return activeSession().treeQueries().open(lines);
}

void ObjectTree::TVObjetosDblClick(QTreeWidgetItem* node) {
    if (node && !node->parent()) node->setExpanded(!node->isExpanded());
}

std::optional<NodeKind> ObjectTree::SelectedObjectKind() const {
    QTreeWidgetItem* node = tree_->currentItem();
    // A current item can exist without being selected, so both conditions are needed before a node
    // counts as selected.
    if (!node || !node->isSelected()) return std::nullopt;
    return browser::SelectedObjectKind(node->parent() == nullptr, node->text(0).toStdString(),
                                       node->data(0, kImageRole).toInt());
}

QString ObjectTree::selectedText() const {
    QTreeWidgetItem* node = tree_->currentItem();
    return node && node->isSelected() ? node->text(0) : QString();
}

QualifiedName ObjectTree::selectedObject() const {
    QTreeWidgetItem* node = tree_->currentItem();
    if (!node || !node->isSelected()) return {};
    // Nodes without a name role, which fillFolder did not create, are read from their text as
    // OWNER.NAME.
    if (!node->data(0, kNameRole).isValid()) return nodeObjectName(node->text(0).toStdString());
    return {node->data(0, kOwnerRole).toString().toStdString(),
            node->data(0, kNameRole).toString().toStdString()};
}

// --- Filters ---------------------------------------------------------------------

void ObjectTree::CBObjetosChange(int index) {
    shell::SessionWindow* window = main_.activeSession();
    // With no session the role is taken as Normal.
    const oracle::ConnectAs role = window ? window->session().connectAs() : oracle::ConnectAs::Normal;
    const FilterChange change = changeFilter(filterFromIndex(index), role);
    // When changeFilter refuses the choice, the message is shown and the combo goes back to
    // change.filter with its signals blocked. The cast relies on the combo index matching the
    // ObjectFilter value, as filterFromIndex does.
    if (change.message) {
        shell::dialogs().error(QString::fromUtf8(shell::kApplicationTitle),
                               QString::fromStdString(*change.message));
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(static_cast<int>(change.filter));
    }
    if (change.refresh) refresh();
}

void ObjectTree::TLBFiltroClick() {
    personalDialog_->exec();
}

// --- Keys and context menu -------------------------------------------------------

bool ObjectTree::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_ && event->type() == QEvent::Show && !sized_) {
        // The panel was laid out while the tree was hidden: the first time the
        // tree shows, it takes three quarters of the panel, the templates the rest.
        sized_ = true;
        QWidget* objects = main_.findChild<QWidget*>(QStringLiteral("GBObjetos"));
        if (auto* panel = objects ? qobject_cast<QSplitter*>(objects->parentWidget()) : nullptr) {
            const int total = panel->height();
            // For example, a panel 400 high gives 300 to the objects and 100 to the other pane, in
            // whichever order the splitter holds them.
            const int objectsSize = total * 3 / 4;
            panel->setSizes(panel->indexOf(objects) == 0 ? QList<int>{objectsSize, total - objectsSize}
                                                         : QList<int>{total - objectsSize, objectsSize});
        }
    }
    // The Delete key runs BorrarClick, and returning true keeps the key from reaching the tree.
    if (watched == tree_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        BorrarClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ObjectTree::showContextMenu(const QPoint& position) {
    // A right click first selects the node under the cursor, so the menu's commands act on that
    // node.
    if (QTreeWidgetItem* node = tree_->itemAt(position)) {
        tree_->setCurrentItem(node);
        node->setSelected(true);
    }
    // When nothing is selected and no text is shown, no menu opens.
    if (!SelectedObjectKind() && selectedText().isEmpty()) return;
    PpMnuObjetosPopup();
    menu_->popup(tree_->viewport()->mapToGlobal(position));
}

ObjectTree* installObjectTree(shell::TFrmPrincipal& main) {
    // The QObject parent makes the main window own the tree.
    return new ObjectTree(main);
}

}  // namespace orv::browser
