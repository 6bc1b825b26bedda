/*
 * Ties a template tree, a code editor and three buttons to the CodeTemplateList held in
 * templates_. Every change, whether adding, renaming, removing or editing code, updates templates_
 * first, then hands the whole list to the shared expander through registerTemplates, then mirrors
 * it in the tree. Tree rows stay in the same order as templates_, so a row index picks a template.
 * selectRow fills the editor and sets the buttons, and showingCode_ keeps that refill from
 * counting as an edit.
 */
#include "config/ui/code_templates_page.h"

#include <QPushButton>
#include <QTreeWidget>

#include "browser/ui/frm_cabecera_plantilla.h"
#include "config/ini_file.h"
#include "session/ui/code_template_expander.h"
#include "session/ui/session_editor.h"

namespace orv::config {

namespace {
QString q(const std::string& text) {
    return QString::fromStdString(text);
}
}  // namespace

CodeTemplatesPage::CodeTemplatesPage(QTreeWidget* list, session::SessionEditor* code, QPushButton* add,
                                     QPushButton* edit, QPushButton* remove)
    : QObject(list), list_(list), code_(code), edit_(edit), remove_(remove) {
    connect(list_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { selectRow(item ? list_->indexOfTopLevelItem(item) : -1); });
    connect(code_, &QsciScintilla::textChanged, this, &CodeTemplatesPage::codeEdited);
    connect(add, &QPushButton::clicked, this, &CodeTemplatesPage::addTemplate);
    connect(edit_, &QPushButton::clicked, this, &CodeTemplatesPage::editTemplate);
    connect(remove_, &QPushButton::clicked, this, &CodeTemplatesPage::removeTemplate);
}

void CodeTemplatesPage::load() {
    std::optional<session::CodeTemplateList> loaded =
        session::CodeTemplateList::load(session::codeTemplateFilePath().toStdString());
    // A file that cannot be loaded leaves an empty list, not the templates held before.
    templates_ = loaded ? std::move(*loaded) : session::CodeTemplateList{};
    registerTemplates();
    fillList();
}

void CodeTemplatesPage::save() const {
    const QString path = session::codeTemplateFilePath();
    if (!templates_.save(path.toStdString())) throw WriteError(path);
}

void CodeTemplatesPage::registerTemplates() const {
    session::CodeTemplateExpander::shared().setTemplates(templates_);
}

void CodeTemplatesPage::fillList() {
    list_->clear();
    for (const session::CodeTemplate& entry : templates_.templates())
        list_->addTopLevelItem(new QTreeWidgetItem(QStringList{q(entry.name), q(entry.description)}));
    // After refilling nothing is selected, so the editor is empty and disabled.
    selectRow(-1);
}

int CodeTemplatesPage::selectedRow() const {
    QTreeWidgetItem* item = list_->currentItem();
    return item ? list_->indexOfTopLevelItem(item) : -1;
}

void CodeTemplatesPage::selectRow(int row) {
    // Any row outside templates_, e.g. -1 or one past the end, counts as no selection.
    const bool selected = row >= 0 && row < static_cast<int>(templates_.templates().size());
    edit_->setEnabled(selected);
    remove_->setEnabled(selected);
    code_->setEnabled(selected);
    // setText raises textChanged; with the flag set, codeEdited returns at once instead of writing
    // the displayed lines back into the template.
    showingCode_ = true;
    QStringList lines;
    if (selected)
        for (const std::string& line :
             session::codeTemplateDisplayLines(templates_.templates()[static_cast<std::size_t>(row)].code))
            lines << q(line);
    code_->setText(lines.join(QLatin1Char('\n')));
    showingCode_ = false;
}

void CodeTemplatesPage::codeEdited() {
    if (showingCode_) return;
    const int row = selectedRow();
    if (row < 0) return;
    std::vector<std::string> lines;
    // The editor's lines replace the selected template's code as a whole.
    for (const std::string& line : code_->lineTexts())
        lines.push_back(line);
    templates_.setCode(static_cast<std::size_t>(row), lines);
    registerTemplates();
}

void CodeTemplatesPage::addTemplate() {
    browser::TFrmCabeceraPlantilla header(list_->window());
    if (header.exec() != QDialog::Accepted) return;
    templates_.add(header.name().toStdString(), header.description().toStdString());
    registerTemplates();
    auto* item = new QTreeWidgetItem(QStringList{header.name(), header.description()});
    // The new template is appended to templates_, so its item goes at the end of the tree to keep
    // the rows aligned; making it current shows it through currentItemChanged.
    list_->addTopLevelItem(item);
    list_->scrollToItem(item);
    list_->setCurrentItem(item);
}

void CodeTemplatesPage::editTemplate() {
    const int row = selectedRow();
    if (row < 0) return;
    const session::CodeTemplate& entry = templates_.templates()[static_cast<std::size_t>(row)];
    browser::TFrmCabeceraPlantilla header(list_->window());
    header.setFields(q(entry.name), q(entry.description));
    if (header.exec() != QDialog::Accepted) return;
    templates_.setHeader(static_cast<std::size_t>(row), header.name().toStdString(),
                         header.description().toStdString());
    registerTemplates();
    // The same index names the template and its tree item, so the item is renamed in place.
    QTreeWidgetItem* item = list_->topLevelItem(row);
    item->setText(0, header.name());
    item->setText(1, header.description());
}

void CodeTemplatesPage::removeTemplate() {
    const int row = selectedRow();
    if (row < 0) return;
    templates_.remove(static_cast<std::size_t>(row));
    registerTemplates();
    {
        // Signals are blocked so removing the current item does not make the tree select and show
        // a neighbouring template; the blocked signal is why selectRow(-1) is called explicitly
        // afterwards.
        const QSignalBlocker block(list_);
        delete list_->takeTopLevelItem(row);
        list_->setCurrentItem(nullptr);
    }
    selectRow(-1);
}

}  // namespace orv::config
