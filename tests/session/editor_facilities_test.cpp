// The editor facilities of a session window on a temporary local database:
// find and replace through their dialogs, bookmarks and the gutter marker,
// highlighter and font size, the execution buffer dialog, the completion
// proposal and code templates. Dialogs are answered by the scripted service
// or, for the program's own modal windows, from the event loop they run.
#include <gtest/gtest.h>

#include "session/ui/sql_highlighter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "config/program_folder.h"
#include "config/settings_store.h"
#include "drivers/local_database_setup.h"
#include "session/logic/execution_buffer.h"
#include "session/logic/shared_search_state.h"
#include "session/ui/buffer_dialog.h"
#include "session/ui/completion_proposal.h"
#include "session/ui/frm_editor.h"
#include "session/ui/replace_confirmation_dialog.h"
#include "session/ui/search_dialogs.h"
#include "session/ui/secondary_editor_menu.h"
#include "session/ui/session_editor.h"
#include "shell/logic/scripted_dialogs.h"
#include "shell/ui/main_window.h"
#include "support/main_window_fixture.h"

// gtest finds PrintTo by argument-dependent lookup, so the overload sits in Qt's namespace.
// Failure messages then print QString values as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace orv;
using session::SessionEditor;
using session::TFrmEditor;
using shell::ScriptedDialogs;
using shell::TFrmPrincipal;

namespace {

using test::scott;

// Runs `answer` on the next modal window of type T once its event loop runs.
template <typename T>
void answerModal(std::function<void(T*)> answer) {
    // A zero-delay single shot fires once an event loop runs, which here is the modal dialog's own
    // loop started by the trigger that follows. answerModal must therefore be called before the
    // action that opens the dialog. A failing ASSERT only leaves the lambda.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

// Answers every replace confirmation that shows up with the next queued button
// ("Cancelar" when none is left) and records its question. It runs whenever
// the event loop of a modal window is idle.
class ConfirmationAnswerer {
  public:
    // The zero-interval timer repeats as long as the answerer lives, so one answerer serves every
    // confirmation of a whole replace run.
    explicit ConfirmationAnswerer(QStringList buttons) : buttons_(std::move(buttons)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<session::TFrmConfirmarReemplazo*>(QApplication::activeModalWidget());
            // Ticks with no confirmation on screen, or with one not yet visible, do nothing.
            if (!dialog || !dialog->isVisible()) return;
            questions << dialog->questionText();
            const QString button = buttons_.isEmpty() ? QStringLiteral("btnCancel") : buttons_.takeFirst();
            dialog->findChild<QPushButton*>(button)->click();
        });
        timer_.start();
    }
    // The questions, in the order the confirmations appeared.
    QStringList questions;

  private:
    QStringList buttons_;
    QTimer timer_;
};

class EditorFacilitiesTest : public test::MainWindowTest {
  protected:
    // The search state is shared and outlives windows. Resetting it before SetUp keeps one test's
    // text, history and options out of the next. On failure, the error dialogs' texts explain why
    // the window could not connect.
    void SetUp() override {
        session::sharedSearchState() = session::SearchState{};
        MainWindowTest::SetUp();
        window_ = newWindow(scott());
        ASSERT_NE(window_, nullptr)
            << dialogs_->texts(QStringLiteral("error")).join(QLatin1Char('\n')).toStdString();
        editor_ = window_->editor();
    }

    // Written through the settings store. The buffer tests change it after the window exists and
    // see it take effect on later runs.
    void setBufferCapacity(int capacity) {
        config::SettingsStore store;
        config::EditorSettings settings = store.loadEditor();
        settings.bufferSlots = capacity;
        store.saveEditor(settings);
    }

    // Replaces the whole text and runs it through the fixture, which waits for the run to end.
    void run(const QString& text) {
        editor_->setText(text);
        runStatement(window_);
    }

    // The find or replace dialog, filled and accepted.
    void search(const char* item, const QString& text, const QString& replacement = {},
                std::function<void(session::TFrmBuscarTexto*)> adjust = {}) {
        // The replace combo exists only in the replace dialog. adjust runs before OK, so it can
        // read or change the dialog's options.
        answerModal<session::TFrmBuscarTexto>([=](session::TFrmBuscarTexto* dialog) {
            dialog->findChild<QComboBox*>(QStringLiteral("cbSearchText"))->setEditText(text);
            if (auto* replace = dialog->findChild<QComboBox*>(QStringLiteral("cbReplaceText")))
                replace->setEditText(replacement);
            if (adjust) adjust(dialog);
            dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        // The trigger opens the modal dialog, whose event loop runs the queued answer.
        main_->item(QString::fromLatin1(item))->trigger();
    }

    // Moves the caret; the editor reports the move when it next paints.
    void caretAt(int line, int column) {
        editor_->setCursorPosition(line, column);
        // Tests read the status panels and the search start right after moving the caret, so the
        // pending events are processed here.
        QApplication::processEvents();
    }
    // Zero-based, like setCursorPosition.
    int caretLine() {
        int line = 0, column = 0;
        editor_->getCursorPosition(&line, &column);
        return line;
    }

    // Types text into the editor as key presses.
    void type(const QString& text) {
        for (QChar c : text) {
            // Qt key codes for letters are the upper-case values, and the event text carries the
            // character as typed. sendEvent delivers each press and release synchronously.
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor_, &press);
            QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor_, &release);
        }
    }

    TFrmEditor* window_ = nullptr;
    SessionEditor* editor_ = nullptr;
};

// --- Execution buffer ---------------------------------------------------------

TEST_F(EditorFacilitiesTest, BufferOfTwoSlotsAfterThreeRunsListsThemInPositionOrder) {
    QString indexText;
    // With no run yet the list is empty and the index line shows the default capacity of 1024
    // slots.
    answerModal<session::TFrmBuffer>([&](session::TFrmBuffer* dialog) {
        indexText = dialog->findChild<QLineEdit*>(QStringLiteral("EdtIndice"))->text();
        EXPECT_EQ(dialog->findChild<QTreeWidget*>(QStringLiteral("LstVwSlots"))->topLevelItemCount(), 0);
        dialog->reject();
    });
    main_->item(QStringLiteral("dxBarLargeButtonBuffer"))->trigger();
    EXPECT_EQ(indexText, QStringLiteral("0 de 1024 slots"));

    // With two slots, the third run overwrites the first slot, which the dialog numbers 1, and it
    // is flagged "Si" as an error. Slot 2 keeps the second run.
    setBufferCapacity(2);
    run(QStringLiteral("select 1 from dual"));
    run(QStringLiteral("select 2 from dual;\n\n"));
    run(QStringLiteral("select * from no_such_table"));

    QStringList rows;
    answerModal<session::TFrmBuffer>([&](session::TFrmBuffer* dialog) {
        indexText = dialog->findChild<QLineEdit*>(QStringLiteral("EdtIndice"))->text();
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("LstVwSlots"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            // Columns 0 and 2 hold the row number and the error flag. The slot text is read from
            // the buffer at the same position, to check that rows follow slot order.
            rows << row->text(0) + QLatin1Char('|') + row->text(2) + QLatin1Char('|') +
                        session::slotText(*window_->executionBuffer().slotAt(i));
        }
        dialog->reject();
    });
    main_->item(QStringLiteral("dxBarLargeButtonBuffer"))->trigger();
    EXPECT_EQ(indexText, QStringLiteral("1 de 2 slots"));
    // The text as typed: the trailing empty lines and the ";" are kept.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1|Si|select * from no_such_table"),
                                 QStringLiteral("2|No|select 2 from dual;\n\n")}));
}

TEST_F(EditorFacilitiesTest, LoweringTheCapacityWrapsAtTheNewOneAndKeepsTheSlotsBeyond) {
    // Six runs fill slots 0 to 5 of ten. Once the capacity is lowered to 3, the seventh run wraps
    // to slot 0, but slots 3 to 5 are neither dropped nor rewritten, so six slots remain.
    setBufferCapacity(10);
    for (int i = 1; i <= 6; ++i)
        run(QStringLiteral("select %1 from dual").arg(i));
    setBufferCapacity(3);
    run(QStringLiteral("select 7 from dual"));
    const session::ExecutionBuffer& buffer = window_->executionBuffer();
    EXPECT_EQ(buffer.index(), 0);
    ASSERT_EQ(buffer.slotList().size(), 6u);
    const std::vector<std::string> expected[] = {{"select 7 from dual"}, {"select 2 from dual"},
                                                 {"select 3 from dual"}, {"select 4 from dual"},
                                                 {"select 5 from dual"}, {"select 6 from dual"}};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(buffer.slotList()[i].text, expected[i]) << i;
}

TEST_F(EditorFacilitiesTest, RecoverTakesTheSelectedSlotAndNothingWithoutARow) {
    run(QStringLiteral("select 1 from dual"));
    run(QStringLiteral("select 2 from dual"));
    editor_->setText(QStringLiteral("current text"));

    // OK with no row selected leaves the editor text as it was.
    answerModal<session::TFrmBuffer>([](session::TFrmBuffer* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("cxButtonOK"))->click();
    });
    main_->item(QStringLiteral("dxBarLargeButtonBuffer"))->trigger();
    EXPECT_EQ(editor_->text(), QStringLiteral("current text"));

    QString preview;
    answerModal<session::TFrmBuffer>([&](session::TFrmBuffer* dialog) {
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("LstVwSlots"));
        // Selecting row 0 fills the preview with the first run's text, and OK copies that text
        // into the editor.
        list->setCurrentItem(list->topLevelItem(0));
        preview = dialog->findChild<QsciScintilla*>(QStringLiteral("SynEditBuffer"))->text();
        dialog->findChild<QPushButton*>(QStringLiteral("cxButtonOK"))->click();
    });
    main_->item(QStringLiteral("dxBarLargeButtonBuffer"))->trigger();
    EXPECT_EQ(preview, QStringLiteral("select 1 from dual"));
    EXPECT_EQ(editor_->text(), QStringLiteral("select 1 from dual"));
}

// --- Find and replace ---------------------------------------------------------------

TEST_F(EditorFacilitiesTest, FirstSearchStartsAtTheCaretAndLeavesFromCursorSet) {
    editor_->setText(QStringLiteral("abc\nfoo\nabc\nfoo"));
    caretAt(1, 1);
    // Nothing to search again before a text has been entered.
    EXPECT_FALSE(main_->item(QStringLiteral("TlBtnBuscarSiguiente"))->isEnabled());
    EXPECT_FALSE(main_->item(QStringLiteral("TlBtnBuscarAnterior"))->isEnabled());
    // "Buscar desde el cursor" unchecked for this search only: the whole text is searched.
    bool fromCursorShown = false;
    search("TlBtnBuscar", QStringLiteral("abc"), {}, [&](session::TFrmBuscarTexto* dialog) {
        auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("cbSearchFromCursor"));
        fromCursorShown = box->isChecked();
    });
    EXPECT_TRUE(fromCursorShown);
    EXPECT_EQ(caretLine(), 2);
    EXPECT_EQ(editor_->selectedText(), QStringLiteral("abc"));

    caretAt(3, 0);
    search("TlBtnBuscar", QStringLiteral("abc"), {}, [](session::TFrmBuscarTexto* dialog) {
        dialog->findChild<QCheckBox*>(QStringLiteral("cbSearchFromCursor"))->setChecked(false);
    });
    EXPECT_EQ(caretLine(), 0);
    EXPECT_TRUE(session::sharedSearchState().options.fromCursor);
    EXPECT_EQ(dialogs_->count(QStringLiteral("confirm")), 0);
}

TEST_F(EditorFacilitiesTest, CyclicQuestionOnceThenNotFoundWithoutAsking) {
    editor_->setText(QStringLiteral("target\nline\nline\nline"));
    caretAt(2, 0);
    dialogs_->queueConfirm(true);
    search("TlBtnBuscar", QStringLiteral("target"));
    ASSERT_EQ(dialogs_->count(QStringLiteral("confirm")), 1);
    EXPECT_EQ(dialogs_->texts(QStringLiteral("confirm")).first(),
              QStringLiteral("No hay m\u00E1s apariciones.\nDeseas continuar ciclicamente?"));
    EXPECT_EQ(caretLine(), 0);
    EXPECT_EQ(editor_->selectedText(), QStringLiteral("target"));
    EXPECT_TRUE(main_->item(QStringLiteral("TlBtnBuscarSiguiente"))->isEnabled());

    // Coming round: the caret reaches the start line again without a question.
    caretAt(3, 0);
    main_->item(QStringLiteral("TlBtnBuscarSiguiente"))->trigger();
    // The confirmation count stays 1, and panel 5 reports the text as not found.
    EXPECT_EQ(dialogs_->count(QStringLiteral("confirm")), 1);
    EXPECT_EQ(panel(5), QStringLiteral("Texto no encontrado"));
}

TEST_F(EditorFacilitiesTest, ReplacingATextByItselfAsksNothing) {
    editor_->setText(QStringLiteral("a a a"));
    caretAt(0, 0);
    // An empty queue would answer "Cancelar" if anything were asked, but the same text must raise
    // no question at all and leave no confirmation dialog current.
    ConfirmationAnswerer answerer({});
    search("TlBtnReemplazar", QStringLiteral("a"), QStringLiteral("a"));
    EXPECT_TRUE(answerer.questions.isEmpty());
    EXPECT_EQ(session::TFrmConfirmarReemplazo::current(), nullptr);
    EXPECT_EQ(editor_->text(), QStringLiteral("a a a"));
}

TEST_F(EditorFacilitiesTest, ReplaceAsksForEachOccurrenceUntilYesToAll) {
    editor_->setText(QStringLiteral("uno x dos x tres x"));
    caretAt(0, 0);
    // The first "x" is skipped. "btnReplaceAll" then replaces that occurrence and every later one
    // without asking again, so only two questions are recorded.
    ConfirmationAnswerer answerer({QStringLiteral("btnSkip"), QStringLiteral("btnReplaceAll")});
    search("TlBtnReemplazar", QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(editor_->text(), QStringLiteral("uno x dos y tres y"));
    EXPECT_EQ(answerer.questions, (QStringList{QStringLiteral("Reemplazar la ocurrencia de \"x\"?"),
                                               QStringLiteral("Reemplazar la ocurrencia de \"x\"?")}));
    EXPECT_EQ(session::TFrmConfirmarReemplazo::current(), nullptr);
    // The replace dialog keeps its place in the settings file.
    EXPECT_TRUE(config::SettingsStore().loadGeometry(QStringLiteral("FrmReemplazarTexto")).top.has_value());
}

TEST_F(EditorFacilitiesTest, ElevenSearchesKeepTheTenNewestInTheDialogList) {
    editor_->setText(QStringLiteral("text"));
    // A refused confirmation is queued for each search in case it asks to wrap. None of the words
    // is in the text.
    for (int i = 0; i < 11; ++i) {
        dialogs_->queueConfirm(false);
        search("TlBtnBuscar", QStringLiteral("word%1").arg(i));
    }
    QStringList shown;
    answerModal<session::TFrmBuscarTexto>([&](session::TFrmBuscarTexto* dialog) {
        auto* box = dialog->findChild<QComboBox*>(QStringLiteral("cbSearchText"));
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        // The combo keeps the ten newest entries, newest first: word10 down to word1, with word0
        // dropped. The current text is the last search.
        EXPECT_EQ(box->currentText(), QStringLiteral("word10"));
        dialog->reject();
    });
    main_->item(QStringLiteral("TlBtnBuscar"))->trigger();
    ASSERT_EQ(shown.size(), 10);
    EXPECT_EQ(shown.first(), QStringLiteral("word10"));
    EXPECT_EQ(shown.last(), QStringLiteral("word1"));
}

// --- Bookmarks, gutter marker, highlighter, font -----------------------------------------

TEST_F(EditorFacilitiesTest, BookmarkThreeTogglesAtTheCaretAndMoves) {
    editor_->setText(QStringLiteral("one\ntwo\nthree\nfour"));
    QAction* toggle = window_->editorMenu()->findChild<QAction*>(QStringLiteral("MIConmutarMarca3"));
    ASSERT_NE(toggle, nullptr);
    // A toggle at the caret sets bookmark 3, and a toggle at the same place clears it.
    caretAt(1, 2);
    toggle->trigger();
    EXPECT_EQ(editor_->bookmark(3), (session::TextPosition{1, 2}));
    EXPECT_TRUE(toggle->isChecked());
    toggle->trigger();
    EXPECT_FALSE(editor_->bookmark(3));
    EXPECT_FALSE(toggle->isChecked());

    toggle->trigger();
    caretAt(3, 1);
    toggle->trigger();
    EXPECT_EQ(editor_->bookmark(3), (session::TextPosition{3, 1}));
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(editor_->markerFindNext(0, 1u << 3), 3);

    caretAt(0, 0);
    window_->editorMenu()->findChild<QAction*>(QStringLiteral("MIGotoMarca3"))->trigger();
    EXPECT_EQ(caretLine(), 3);
    window_->editorMenu()->findChild<QAction*>(QStringLiteral("MILimpiarMarcas"))->trigger();
    EXPECT_FALSE(editor_->bookmark(3));
}

TEST_F(EditorFacilitiesTest, GutterMarkerCountsTheOffsetInPanelOne) {
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QStringLiteral("line %1").arg(i);
    editor_->setText(lines.join(QLatin1Char('\n')));
    // Clicking the gutter on the error-marked line removes the error mark and puts the gutter
    // marker there.
    editor_->markerAdd(9, SessionEditor::kErrorMark);
    window_->gutterClicked(9);  // line 10
    EXPECT_EQ(editor_->markerFindNext(0, 1u << SessionEditor::kErrorMark), -1);
    EXPECT_EQ(panel(1), QStringLiteral("Offset: 1"));
    caretAt(13, 0);  // line 14
    EXPECT_EQ(panel(1), QStringLiteral("Offset: 5"));
    caretAt(8, 0);  // line 9
    EXPECT_EQ(panel(1), QString());
    window_->gutterClicked(2);
    EXPECT_EQ(editor_->gutterMarkerLine(), 2);
    EXPECT_EQ(editor_->markerFindNext(3, 1u << SessionEditor::kGutterMarker), -1);
}

TEST_F(EditorFacilitiesTest, UncheckingSqlLeavesTheEditorWithoutHighlighting) {
    // SQL highlighting is on by default with its lexer. Unchecking it removes the lexer
    // altogether. The highlighter entries exclude each other, so checking SQL unchecks Java.
    QAction* sql = window_->editorMenu()->findChild<QAction*>(QStringLiteral("MIResaltadoSQL"));
    QAction* java = window_->editorMenu()->findChild<QAction*>(QStringLiteral("MIResaltadoJava"));
    ASSERT_TRUE(sql && java);
    EXPECT_TRUE(sql->isChecked());
    EXPECT_NE(qobject_cast<orv::session::OracleSqlLexer*>(editor_->lexer()), nullptr);
    sql->trigger();
    EXPECT_FALSE(sql->isChecked());
    EXPECT_EQ(editor_->lexer(), nullptr);
    java->trigger();
    EXPECT_EQ(editor_->highlighter(), SessionEditor::Highlighter::Java);
    sql->trigger();
    EXPECT_FALSE(java->isChecked());
    EXPECT_EQ(editor_->highlighter(), SessionEditor::Highlighter::Sql);
}

TEST_F(EditorFacilitiesTest, FontSizeEntriesSetTheEditorFont) {
    // Size 10 starts checked. Choosing 14 sets the editor's font and the lexer's default font
    // alike, so highlighted text changes size too.
    QAction* size14 = window_->editorMenu()->findChild<QAction*>(QStringLiteral("MIFuenteEditorTam14"));
    ASSERT_NE(size14, nullptr);
    EXPECT_TRUE(
        window_->editorMenu()->findChild<QAction*>(QStringLiteral("MIFuenteEditorTam10"))->isChecked());
    size14->trigger();
    EXPECT_EQ(editor_->fontSize(), 14);
    EXPECT_EQ(editor_->lexer()->defaultFont().pointSize(), 14);
}

TEST_F(EditorFacilitiesTest, ContextMenuHoldsTheEntriesInOrder) {
    // Separators appear as "|" so the check covers their places too.
    QStringList captions;
    for (QAction* a : window_->editorMenu()->actions())
        captions << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Deshacer"), QStringLiteral("Rehacer"), QStringLiteral("|"),
                           QStringLiteral("Cor&tar"), QStringLiteral("&Copiar"), QStringLiteral("&Pegar"),
                           QStringLiteral("|"), QStringLiteral("Seleccion&ar todo"), QStringLiteral("|"),
                           QStringLiteral("Conmutar marcas de l\u00EDnea"),
                           QStringLiteral("Ir a marca de l\u00EDnea"),
                           QStringLiteral("Resaltador de sintaxis"), QStringLiteral("Tama\u00F1o de fuente"),
                           QStringLiteral("|"), QStringLiteral("Agregar a favoritos"), QStringLiteral("|"),
                           QStringLiteral("Informaci\u00F3n de la sesi\u00F3n")}));
}

// --- Completion and code templates ---------------------------------------------------------

TEST_F(EditorFacilitiesTest, PackageNameAndDotOpenThePackageListAndPutLineLeavesTheCaretInside) {
    // Typing a package name and "." starts the trigger timer. execute() is called directly instead
    // of waiting for the timer.
    session::CompletionProposal* proposal = window_->completionProposal();
    ASSERT_TRUE(proposal->attached());
    editor_->setFocus();
    type(QStringLiteral("BEGIN DBMS_OUTPUT."));
    EXPECT_TRUE(proposal->findChild<QTimer*>(QStringLiteral("TmrDisparo"))->isActive());
    proposal->execute();  // what the trigger delay ends in
    ASSERT_TRUE(proposal->isOpen());
    const QStringList names = proposal->shownNames();
    EXPECT_TRUE(names.contains(QStringLiteral("PUT_LINE")));
    // A line without parameters names the entry as written, ";" included.
    EXPECT_TRUE(names.contains(QStringLiteral("NEW_LINE;")));
    // The list holds that package's entries only, so the general function NVL is absent.
    EXPECT_FALSE(names.contains(QStringLiteral("NVL")));

    // "pu" filters by prefix regardless of case. Choosing PUT_LINE replaces "pu" with
    // "PUT_LINE();" and leaves the caret between the parentheses.
    type(QStringLiteral("pu"));
    EXPECT_EQ(proposal->shownNames(), (QStringList{QStringLiteral("PUT"), QStringLiteral("PUT_LINE")}));
    ASSERT_TRUE(proposal->choose(QStringLiteral("PUT_LINE")));
    EXPECT_FALSE(proposal->isOpen());
    EXPECT_EQ(editor_->text(), QStringLiteral("BEGIN DBMS_OUTPUT.PUT_LINE();"));
    int line = 0, column = 0;
    editor_->getCursorPosition(&line, &column);
    EXPECT_EQ(column, QStringLiteral("BEGIN DBMS_OUTPUT.PUT_LINE(").size());
}

TEST_F(EditorFacilitiesTest, WithoutTheAutomaticListOnlyTheMenuEntryOpensIt) {
    // The setting is saved, then activate() makes the window pick it up, as the detached proposal
    // shows.
    config::SettingsStore store;
    config::EditorSettings settings = store.loadEditor();
    settings.attachCompletionList = false;
    store.saveEditor(settings);
    window_->activate();
    session::CompletionProposal* proposal = window_->completionProposal();
    EXPECT_FALSE(proposal->attached());
    type(QStringLiteral("DBMS_OUTPUT."));
    EXPECT_FALSE(proposal->findChild<QTimer*>(QStringLiteral("TmrDisparo"))->isActive());
    EXPECT_FALSE(proposal->isOpen());
    // The menu entry opens the list at once, with no timer.
    main_->item(QStringLiteral("dxBarLargeButtonListaAutoc"))->trigger();
    EXPECT_TRUE(proposal->shownNames().contains(QStringLiteral("PUT_LINE")));
}

TEST_F(EditorFacilitiesTest, AWordWithoutListFileKeepsThePreviousLists) {
    session::CompletionProposal* proposal = window_->completionProposal();
    // The list for UTL_FILE is opened and then cancelled. For a word the proposal has no list for,
    // the next execute shows the previous list again.
    type(QStringLiteral("UTL_FILE."));
    proposal->execute();
    ASSERT_TRUE(proposal->shownNames().contains(QStringLiteral("FOPEN")));
    proposal->cancel();
    type(QStringLiteral(" NO_SUCH_PACKAGE."));
    proposal->execute();
    EXPECT_TRUE(proposal->shownNames().contains(QStringLiteral("FOPEN")));
}

TEST_F(EditorFacilitiesTest, CtrlJExpandsTheTemplateNamedBeforeTheCaret) {
    editor_->setText(QStringLiteral("  bloque"));
    caretAt(0, 8);
    main_->item(QStringLiteral("dxBarLargeButtonAutCom"))->trigger();
    EXPECT_EQ(editor_->text(), QStringLiteral("  BEGIN\n    \n  END;"));
    int line = 0, column = 0;
    editor_->getCursorPosition(&line, &column);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 4);

    // An unknown word leaves the text and the caret untouched.
    editor_->setText(QStringLiteral("nosuchtemplate"));
    caretAt(0, 14);
    main_->item(QStringLiteral("dxBarLargeButtonAutCom"))->trigger();
    EXPECT_EQ(editor_->text(), QStringLiteral("nosuchtemplate"));
}

// --- Secondary editors ---------------------------------------------------------------------

TEST_F(EditorFacilitiesTest, SecondaryEditorSavesToDiskAndPastesFromTheActiveWindow) {
    // A plain Scintilla editor gets the secondary menu bound to the main window.
    QsciScintilla other;
    QMenu* menu = session::buildSecondaryEditorMenu(other, *main_);
    QStringList captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) captions << a->text();
    EXPECT_EQ(captions.mid(0, 2), (QStringList{QStringLiteral("Guardar en disco..."),
                                               QStringLiteral("Pegar desde ventana activa")}));

    editor_->setText(QStringLiteral("select * from emp"));
    // The session editor's whole text is copied, since nothing is selected, and the session editor
    // is left with no selection.
    menu->findChild<QAction*>(QStringLiteral("MIPegarDesdeVentanaActiva"))->trigger();
    EXPECT_EQ(other.text(), QStringLiteral("select * from emp"));
    EXPECT_FALSE(editor_->hasSelectedText());
    // The menu sets the enabled state of its entries when it is about to show, so the signal is
    // emitted by hand. After the paste, undo is enabled and redo is not.
    emit menu->aboutToShow();
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("ActEdicionDeshacer"))->isEnabled());
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("ActEdicionRehacer"))->isEnabled());

    const QString path = folder_.file(QStringLiteral("saved.sql"));
    // The queued file name answers the save dialog. The file holds the text's bytes exactly, with
    // no newline added, and one save dialog is recorded with its title.
    dialogs_->queueFileName(path);
    menu->findChild<QAction*>(QStringLiteral("ActGuardarSentencia"))->trigger();
    EXPECT_EQ(folder_.readFile(QStringLiteral("saved.sql")), QByteArray("select * from emp"));
    ASSERT_EQ(dialogs_->count(QStringLiteral("save")), 1);
    EXPECT_EQ(dialogs_->shown().back().title, QStringLiteral("Guardar en disco ..."));
}

}  // namespace
