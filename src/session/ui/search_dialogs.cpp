/*
 * Builds the find and replace dialogs from one layout; the replace variant adds a second text
 * field. Their state goes in and out as a SearchDialogFields: setFields fills the combo boxes and
 * options, and fields reads them back. Before closing, accept moves each typed text to the top of
 * its drop-down list, so the history handed back starts with it. The replace dialog also loads its
 * stored geometry the first time it is shown, places itself on a screen, and saves its geometry
 * each time it closes.
 */
#include "session/ui/search_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>

#include "config/ini_file.h"
#include "session/logic/dialog_placement.h"
#include "shell/ui/form_geometry.h"

namespace orv::session {

namespace {

QStringList toQt(const std::vector<std::string>& list) {
    // The list order is kept, so the first history entry becomes the first drop-down item.
    QStringList out;
    for (const std::string& s : list)
        out << QString::fromStdString(s);
    return out;
}

std::vector<std::string> comboEntries(const QComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.count(); ++i)
        out.push_back(box.itemText(i).toStdString());
    return out;
}

void fillCombo(QComboBox& box, const std::string& text, const std::vector<std::string>& history) {
    box.clear();
    // Adding items to an empty combo box makes the first one current and shows it in the edit
    // field. The given text is therefore set afterwards, so it is what shows.
    box.addItems(toQt(history));
    box.setEditText(QString::fromStdString(text));
}

// A non-empty text goes to the top of the drop-down list of its field.
void moveEditTextToTop(QComboBox& box) {
    const QString text = box.currentText();
    // An empty text leaves the list as it is, so an empty search never enters the history.
    if (text.isEmpty()) return;
    std::vector<std::string> entries = comboEntries(box);
    moveToHistoryTop(entries, text.toStdString());
    // The list is rebuilt from the reordered entries, and the edit text is set again because clear
    // and addItems replace it.
    box.clear();
    box.addItems(toQt(entries));
    box.setEditText(text);
}

QComboBox* makeTextField(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // With NoInsert, Enter does not add the text to the list. Entries change only through
    // setFields and accept.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(260);
    return box;
}

}  // namespace

// The plain find dialog has no replacement field, so replaceText_ stays null, and each use of it
// checks first.
TFrmBuscarTexto::TFrmBuscarTexto(QWidget* parent) : TFrmBuscarTexto(parent, false) {}

TFrmBuscarTexto::TFrmBuscarTexto(QWidget* parent, bool withReplacement) : QDialog(parent) {
    build(withReplacement);
}

void TFrmBuscarTexto::build(bool withReplacement) {
    // The object name is also the settings section where TFrmReemplazarTexto looks for its stored
    // Top and Left.
    setObjectName(withReplacement ? QStringLiteral("FrmReemplazarTexto") : QStringLiteral("FrmBuscarTexto"));
    setWindowTitle(withReplacement ? QStringLiteral("Reemplazar texto") : QStringLiteral("Buscar texto"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* fieldsGrid = new QGridLayout;
    searchText_ = makeTextField(this, QStringLiteral("cbSearchText"));
    auto* searchLabel = new QLabel(QStringLiteral("Buscar texto:"), this);
    searchLabel->setBuddy(searchText_);
    fieldsGrid->addWidget(searchLabel, 0, 0);
    fieldsGrid->addWidget(searchText_, 0, 1);
    if (withReplacement) {
        replaceText_ = makeTextField(this, QStringLiteral("cbReplaceText"));
        auto* replaceLabel = new QLabel(QStringLiteral("Reemplazar por:"), this);
        replaceLabel->setBuddy(replaceText_);
        fieldsGrid->addWidget(replaceLabel, 1, 0);
        fieldsGrid->addWidget(replaceText_, 1, 1);
    }
    fieldsGrid->setColumnStretch(1, 1);
    layout->addLayout(fieldsGrid);

    auto* row = new QHBoxLayout;
    auto* options = new QGroupBox(QStringLiteral("Opciones"), this);
    options->setObjectName(QStringLiteral("gbSearchOptions"));
    auto* optionsLayout = new QVBoxLayout(options);
    auto addOption = [&](const QString& name, const QString& caption) {
        auto* box = new QCheckBox(caption, options);
        box->setObjectName(name);
        optionsLayout->addWidget(box);
        return box;
    };
    caseSensitive_ =
        addOption(QStringLiteral("cbSearchCaseSensitive"), QStringLiteral("Sensible a mayus/minus"));
    // Only the caption differs between the two dialogs; the object name is the same.
    wholeWords_ = addOption(
        QStringLiteral("cbSearchWholeWords"),
        withReplacement ? QStringLiteral("Palabra completa") : QStringLiteral("S\u00F3lo palabra completa"));
    fromCursor_ = addOption(QStringLiteral("cbSearchFromCursor"), QStringLiteral("Buscar desde el cursor"));
    selectedOnly_ =
        addOption(QStringLiteral("cbSearchSelectedOnly"), QStringLiteral("S\u00F3lo texto seleccionado"));
    row->addWidget(options);

    auto* direction = new QGroupBox(QStringLiteral("Direcci\u00F3n"), this);
    direction->setObjectName(QStringLiteral("rgSearchDirection"));
    auto* directionLayout = new QVBoxLayout(direction);
    forwards_ = new QRadioButton(QStringLiteral("Hacia delante"), direction);
    forwards_->setObjectName(QStringLiteral("rgSearchDirection0"));
    backwards_ = new QRadioButton(QStringLiteral("Hacia atr\u00E1s"), direction);
    backwards_->setObjectName(QStringLiteral("rgSearchDirection1"));
    // A dialog shown without setFields searches forwards.
    forwards_->setChecked(true);
    directionLayout->addWidget(forwards_);
    directionLayout->addWidget(backwards_);
    directionLayout->addStretch();
    row->addWidget(direction);
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    searchText_->setFocus();
}

void TFrmBuscarTexto::setFields(const SearchDialogFields& fields) {
    fillCombo(*searchText_, fields.searchText, fields.searchHistory);
    if (replaceText_) fillCombo(*replaceText_, fields.replacementText, fields.replacementHistory);
    caseSensitive_->setChecked(fields.options.matchCase);
    wholeWords_->setChecked(fields.options.wholeWords);
    fromCursor_->setChecked(fields.options.fromCursor);
    selectedOnly_->setChecked(fields.options.selectedOnly);
    (fields.options.backwards ? backwards_ : forwards_)->setChecked(true);
    // The whole search text is selected, so typing replaces it.
    searchText_->lineEdit()->selectAll();
}

SearchDialogFields TFrmBuscarTexto::fields() const {
    SearchDialogFields out;
    out.searchText = searchText_->currentText().toStdString();
    // The history is read from the list as it stands, so after accept it starts with the accepted
    // text.
    out.searchHistory = comboEntries(*searchText_);
    if (replaceText_) {
        out.replacementText = replaceText_->currentText().toStdString();
        out.replacementHistory = comboEntries(*replaceText_);
    }
    out.options.matchCase = caseSensitive_->isChecked();
    out.options.wholeWords = wholeWords_->isChecked();
    out.options.fromCursor = fromCursor_->isChecked();
    out.options.selectedOnly = selectedOnly_->isChecked();
    out.options.backwards = backwards_->isChecked();
    return out;
}

void TFrmBuscarTexto::accept() {
    // The texts move to the top before QDialog::accept, so a caller reading fields() after the
    // dialog closes gets the updated histories.
    moveEditTextToTop(*searchText_);
    if (replaceText_) moveEditTextToTop(*replaceText_);
    QDialog::accept();
}

TFrmReemplazarTexto::TFrmReemplazarTexto(QWidget* parent) : TFrmBuscarTexto(parent, true) {}

void TFrmReemplazarTexto::showEvent(QShowEvent* event) {
    // Geometry is loaded only on the first show; later shows keep wherever the dialog was.
    if (!geometryLoaded_) {
        geometryLoaded_ = true;
        // A position that cannot be read is not worth a message.
        bool positionStored = false;
        try {
            // The settings file is read only to learn whether Top and Left exist under this
            // dialog's object name. LoadFormGeometry applies the geometry itself.
            const config::IniDocument settings = config::IniFile(config::settingsFilePath()).load();
            positionStored = settings.hasKey(objectName(), QStringLiteral("Top")) &&
                             settings.hasKey(objectName(), QStringLiteral("Left"));
            shell::LoadFormGeometry(*this);
        } catch (const std::exception&) {
        }
        // This runs after the try block, so the dialog is placed even when reading the settings
        // threw.
        placeOnScreen(positionStored);
    }
    TFrmBuscarTexto::showEvent(event);
}

void TFrmReemplazarTexto::placeOnScreen(bool positionStored) {
    std::vector<ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    // With no parent widget, the dialog's own rectangle stands in for the owner.
    const QWidget* owner = parentWidget() ? parentWidget() : this;
    // The owner rectangle is in global coordinates: the same space as the screens' available areas
    // and as move for a top-level dialog.
    const QPoint ownerTopLeft = owner->mapToGlobal(QPoint(0, 0));
    const ScreenRect ownerRect{ownerTopLeft.x(), ownerTopLeft.y(), owner->width(), owner->height()};
    std::optional<ScreenPoint> stored;
    // x() and y() hold whatever position the dialog has after loading. They are passed on only
    // when the settings had one.
    if (positionStored) stored = ScreenPoint{x(), y()};
    const ScreenPoint at = dialogPosition(stored, width(), height(), ownerRect, screens);
    move(at.x, at.y);
}

void TFrmReemplazarTexto::done(int result) {
    try {
        // Geometry is saved on every close, accepted or cancelled, since both go through done. A
        // failed save is dropped and the dialog still closes.
        shell::SaveFormGeometry(*this);
    } catch (const std::exception&) {
    }
    TFrmBuscarTexto::done(result);
}

}  // namespace orv::session
