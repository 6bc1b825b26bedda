/*
 * Drives the completion popup of one editor. The lists are shared and loaded lazily. execute loads
 * the list file for the word before the caret and records where the typed word starts; fill then
 * builds the rows, placeAtCaret positions the frame and filter hides the rows that do not match.
 * After that, every typed character and caret move refilters, and the event filter on the editor
 * steers the list with the keys while the editor keeps the focus. complete replaces the text from
 * the recorded start up to the caret with the chosen entry.
 */
#include "session/ui/completion_proposal.h"

#include <Qsci/qsciscintilla.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "session/logic/completion_item.h"
#include "session/ui/scintilla_search_target.h"
#include "shell/logic/completion_context.h"

namespace orv::session {

namespace {

// Bytes of 0x80 and above count as word bytes, so the bytes of a multi-byte UTF-8 character never
// end a word.
bool isWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
}

// Icons 0-3: procedure, function, other, variable.
QIcon itemIcon(int image) {
    static const struct {
        QColor colour;
        char letter;
    } kinds[] = {{QColor(0x2E, 0x7D, 0x32), 'P'},
                 {QColor(0x15, 0x65, 0xC0), 'F'},
                 {QColor(0x75, 0x75, 0x75), 'O'},
                 {QColor(0xC6, 0x28, 0x28), 'V'}};
    // Any other image number gives a null icon, and the row then shows no icon.
    if (image < 0 || image > 3) return {};
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kinds[image].colour);
    p.drawRoundedRect(0, 0, 14, 14, 3, 3);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString(QLatin1Char(kinds[image].letter)));
    return QIcon(pixmap);
}

long currentPosition(const QsciScintilla& editor) {
    return editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
}

}  // namespace

// The default list is loaded once, on first use, through the list file of an empty word.
shell::CompletionLists& sharedCompletionLists() {
    static shell::CompletionLists lists;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        shell::LoadCompletionList(shell::CompletionListFile(QString()), lists);
    }
    return lists;
}

void loadDefaultCompletionList() {
    shell::CompletionLists& lists = sharedCompletionLists();
    // The lists are emptied before loading so that no entry of a word-specific list remains.
    lists = {};
    shell::LoadCompletionList(shell::CompletionListFile(QString()), lists);
}

CompletionProposal::CompletionProposal(QsciScintilla& editor)
    : QFrame(&editor, Qt::ToolTip | Qt::FramelessWindowHint), editor_(editor) {
    setObjectName(QStringLiteral("SynCmplPrpLista"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    title_ = new QLabel(QStringLiteral("Lista de autocompletado"), this);
    title_->setObjectName(QStringLiteral("LblTitulo"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setAutoFillBackground(true);
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::Window, QColor(0x31, 0x6A, 0xC5));
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(titlePalette);
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    title_->setFont(titleFont);
    title_->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(title_);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("LstPropuesta"));
    list_->setColumnCount(2);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformRowHeights(true);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(true);
    layout->addWidget(list_);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { complete(item); });

    trigger_ = new QTimer(this);
    trigger_->setObjectName(QStringLiteral("TmrDisparo"));
    trigger_->setSingleShot(true);
    trigger_->setInterval(kTriggerDelayMs);
    connect(trigger_, &QTimer::timeout, this, &CompletionProposal::execute);

    // A "." starts the single-shot trigger and any other character cancels a pending one, so
    // typing on within the trigger delay after the dot keeps the proposal from opening.
    connect(&editor_, &QsciScintillaBase::SCN_CHARADDED, this, [this](int character) {
        if (attached_ && character == '.')
            trigger_->start();
        else
            trigger_->stop();
        // The caret has moved past the character by now.
        if (isOpen()) filter();
    });
    // Caret moves also refilter, so moving the caret back before the start closes the proposal
    // through typedText.
    connect(&editor_, &QsciScintilla::cursorPositionChanged, this, [this] {
        if (isOpen()) filter();
    });
    // The filter receives the editor's key, focus and hide events before the editor itself does.
    editor_.installEventFilter(this);
    hide();
}

void CompletionProposal::setAttached(bool attached) {
    attached_ = attached;
    // Detaching only stops a pending trigger; an open proposal stays open.
    if (!attached) trigger_->stop();
}

bool CompletionProposal::isOpen() const {
    return isVisible();
}

void CompletionProposal::cancel() {
    trigger_->stop();
    hide();
}

void CompletionProposal::execute() {
    trigger_->stop();
    const QString word = shell::CompletionWordBeforeCaret(QString::fromStdString(lineBeforeCaret(editor_)));
    // The list file is loaded before fill so that the rows come from it.
    shell::LoadCompletionList(shell::CompletionListFile(word), sharedCompletionLists());
    // What is completed is the run of word characters just before the caret.
    const std::string line = lineBeforeCaret(editor_);
    // Counts the word bytes at the end of the line. For "x := emp.na" the count is 2, because the
    // dot stops it, and start_ lands on the "n".
    std::size_t typed = 0;
    while (typed < line.size() && isWordByte(line[line.size() - 1 - typed]))
        ++typed;
    start_ = currentPosition(editor_) - static_cast<long>(typed);
    // fill sizes the frame before placeAtCaret and show. filter runs last and hides the frame at
    // once when nothing matches.
    fill();
    placeAtCaret();
    show();
    raise();
    filter();
}

void CompletionProposal::fill() {
    list_->clear();
    const shell::CompletionLists& lists = sharedCompletionLists();
    QFont bold = list_->font();
    bold.setBold(true);
    for (qsizetype i = 0; i < lists.items.size(); ++i) {
        const CompletionItemParts parts = parseCompletionItem(lists.items[i].toStdString());
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, QString::fromStdString(parts.name));
        item->setFont(0, bold);
        item->setIcon(0, itemIcon(parts.image));
        item->setText(1, QString::fromStdString(parts.detail));
        // Each row keeps the index of its entry, which filter and complete use to reach
        // lists.items and lists.inserts; the two lists are read as parallel.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    const int rowHeight = list_->topLevelItemCount() > 0 ? list_->sizeHintForRow(0)
                                                          : list_->fontMetrics().height() + 4;
    // The list is between 1 and kVisibleLines rows high: 5 items give 5 rows, 0 items give 1 row,
    // and 50 items give 20 rows with a scroll bar.
    const int rows = std::min(kVisibleLines, std::max(1, list_->topLevelItemCount()));
    list_->setFixedHeight(rows * rowHeight + 2 * list_->frameWidth());
    // Wide enough for the signatures, within reason.
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics plainMetrics(list_->font());
    int nameWidth = 0;
    int detailWidth = 0;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        nameWidth = std::max(nameWidth, boldMetrics.horizontalAdvance(list_->topLevelItem(i)->text(0)));
        detailWidth = std::max(detailWidth, plainMetrics.horizontalAdvance(list_->topLevelItem(i)->text(1)));
    }
    const int wanted = nameWidth + detailWidth + list_->iconSize().width() + 40 + 2 * list_->frameWidth() +
                       list_->verticalScrollBar()->sizeHint().width();
    // Clamped, so a wanted width of 900 becomes 760 and one of 200 becomes 360.
    list_->setFixedWidth(std::clamp(wanted, 360, 760));
    adjustSize();
}

std::string CompletionProposal::typedText() const {
    const long caret = currentPosition(editor_);
    // A caret before start_ returns a lone NUL byte. That byte is not a word byte, so filter
    // closes the proposal.
    if (caret < start_) return std::string(1, '\0');
    ScintillaSearchTarget target(editor_);
    return target.text().substr(static_cast<std::size_t>(start_), static_cast<std::size_t>(caret - start_));
}

void CompletionProposal::filter() {
    const std::string typed = typedText();
    bool stop = false;
    // Any non-word byte, such as a space or a second dot, ends the completion.
    for (char c : typed)
        if (!isWordByte(c)) stop = true;
    if (stop) {
        hide();
        return;
    }
    const shell::CompletionLists& lists = sharedCompletionLists();
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        const int index = item->data(0, Qt::UserRole).toInt();
        // The bound check skips rows whose entry is gone because the shared lists were reloaded
        // with fewer items.
        const bool keep = index < lists.items.size() &&
                          completionItemMatches(parseCompletionItem(lists.items[index].toStdString()), typed);
        item->setHidden(!keep);
        if (keep && !first) first = item;
    }
    if (!first) {
        hide();
        return;
    }
    QTreeWidgetItem* current = list_->currentItem();
    // The current row stays while it is visible; otherwise the first visible row becomes current.
    if (!current || current->isHidden()) list_->setCurrentItem(first);
}

void CompletionProposal::placeAtCaret() {
    const long caret = currentPosition(editor_);
    // The left edge follows the start of the word and the top follows the caret's line, moved down
    // one text height so the list sits under that line.
    const int x = static_cast<int>(
        editor_.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(start_)));
    const int y = static_cast<int>(
        editor_.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(caret)));
    const long line =
        editor_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const int height = static_cast<int>(
        editor_.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    // Viewport coordinates are mapped to global ones because the frame is a top-level window.
    move(editor_.viewport()->mapToGlobal(QPoint(x, y + height)));
}

void CompletionProposal::moveCurrent(int step) {
    QTreeWidgetItem* current = list_->currentItem();
    // Moves over visible rows only, up to |step| of them, stopping at the first or last visible
    // row. With no current row, Down picks the first visible row and Up does nothing.
    int row = current ? list_->indexOfTopLevelItem(current) : -1;
    int target = row;
    for (int moved = 0, i = row + (step > 0 ? 1 : -1); i >= 0 && i < list_->topLevelItemCount();
         i += (step > 0 ? 1 : -1)) {
        if (list_->topLevelItem(i)->isHidden()) continue;
        target = i;
        if (++moved == std::abs(step)) break;
    }
    if (target >= 0) list_->setCurrentItem(list_->topLevelItem(target));
}

QStringList CompletionProposal::shownNames() const {
    QStringList names;
    // While closed nothing counts as shown, even though the rows remain in the list.
    if (!isOpen()) return names;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (!list_->topLevelItem(i)->isHidden()) names << list_->topLevelItem(i)->text(0);
    return names;
}

bool CompletionProposal::choose(const QString& name) {
    if (!isOpen()) return false;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (!item->isHidden() && item->text(0) == name) {
            complete(item);
            return true;
        }
    }
    return false;
}

void CompletionProposal::completeCurrent() {
    complete(list_->currentItem());
}

void CompletionProposal::complete(QTreeWidgetItem* item) {
    // Hidden first, so every early return below still closes the proposal.
    hide();
    if (!item) return;
    const shell::CompletionLists& lists = sharedCompletionLists();
    const int index = item->data(0, Qt::UserRole).toInt();
    // A row whose index has no insert text is ignored.
    if (index < 0 || index >= lists.inserts.size()) return;
    const QString insert = lists.inserts[index];
    const long caret = currentPosition(editor_);
    if (caret < start_) return;
    ScintillaSearchTarget target(editor_);
    editor_.beginUndoAction();
    target.replaceRange(static_cast<std::size_t>(start_), static_cast<std::size_t>(caret),
                        insert.toStdString());
    // The caret goes after the insert, measured in UTF-8 bytes.
    const long end = start_ + static_cast<long>(insert.toUtf8().size());
    target.setSelection(static_cast<std::size_t>(end), static_cast<std::size_t>(end));
    editor_.endUndoAction();
    // After "NAME();" the caret goes back between the parentheses.
    const int shift = shell::CaretShiftAfterCompletion(insert);
    for (int i = 0; i < shift; ++i)
        editor_.SendScintilla(QsciScintillaBase::SCI_CHARLEFT);
    // Emitted after the caret shift, so handlers see the final caret.
    emit completed(insert);
}

bool CompletionProposal::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &editor_) return QFrame::eventFilter(watched, event);
    // Hiding the editor also hides its proposal; returning false lets the editor handle the event
    // as well.
    if (event->type() == QEvent::Hide) {
        if (isOpen()) hide();
        return false;
    }
    // A menu opening over the editor (the one that opened the proposal) does not close it.
    if (event->type() == QEvent::FocusOut) {
        if (isOpen() && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) hide();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Space opens the proposal whether or not it is already open, and the key is consumed so
    // the editor inserts nothing.
    if (attached_ && key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)) {
        execute();
        return true;
    }
    // Keys are consumed only while the proposal is open. Other keys reach the editor, whose
    // SCN_CHARADDED then refilters.
    if (!isOpen()) return false;
    switch (key->key()) {
        case Qt::Key_Up:
            moveCurrent(-1);
            return true;
        case Qt::Key_Down:
            moveCurrent(1);
            return true;
        case Qt::Key_PageUp:
            moveCurrent(-kVisibleLines);
            return true;
        case Qt::Key_PageDown:
            moveCurrent(kVisibleLines);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            completeCurrent();
            return true;
        case Qt::Key_Escape:
            cancel();
            return true;
        default:
            return false;
    }
}

}  // namespace orv::session
