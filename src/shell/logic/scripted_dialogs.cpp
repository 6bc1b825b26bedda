/*
 * Implements a scripted Dialogs service. Each call appends a record of its kind, title and text to
 * shown_ and takes its answer from the front of a queue. Open and save dialogs share one queue of
 * file names. When a queue is empty, the answer is the cancel value: Cancel, false, an empty name
 * or nothing. count and texts filter the records by kind, in the order they were shown.
 */
#include "shell/logic/scripted_dialogs.h"

namespace orv::shell {

namespace {
template <typename T>
std::optional<T> popFront(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}
}  // namespace

int ScriptedDialogs::count(const QString& kind) const {
    int n = 0;
    for (const Shown& s : shown_)
        if (s.kind == kind) ++n;
    return n;
}

QStringList ScriptedDialogs::texts(const QString& kind) const {
    QStringList out;
    for (const Shown& s : shown_)
        if (s.kind == kind) out << s.text;
    return out;
}

void ScriptedDialogs::information(const QString& title, const QString& text) {
    shown_.push_back({QStringLiteral("information"), title, text});
}

void ScriptedDialogs::warning(const QString& title, const QString& text) {
    shown_.push_back({QStringLiteral("warning"), title, text});
}

void ScriptedDialogs::error(const QString& title, const QString& text) {
    shown_.push_back({QStringLiteral("error"), title, text});
}

Answer ScriptedDialogs::question(const QString& title, const QString& text) {
    shown_.push_back({QStringLiteral("question"), title, text});
    return popFront(answers_).value_or(Answer::Cancel);
}

bool ScriptedDialogs::confirm(const QString& title, const QString& text, ConfirmIcon) {
    shown_.push_back({QStringLiteral("confirm"), title, text});
    return popFront(confirms_).value_or(false);
}

// A file question records the folder it starts in as its text.
QString ScriptedDialogs::openFileName(const QString& title, const QString& folder, const QString&) {
    shown_.push_back({QStringLiteral("open"), title, folder});
    return popFront(fileNames_).value_or(QString());
}

std::optional<QColor> ScriptedDialogs::colour(const QColor& initial) {
    // The colour dialog has no title; the initial colour's name is recorded as the text.
    shown_.push_back({QStringLiteral("colour"), {}, initial.name()});
    // The queue holds optional colours, so a queued nothing scripts a cancel; value_or merges that
    // case with an empty queue.
    return popFront(colours_).value_or(std::nullopt);
}

std::optional<QString> ScriptedDialogs::newPassword(const QString& title, const QString& text) {
    shown_.push_back({QStringLiteral("newPassword"), title, text});
    return popFront(newPasswords_).value_or(std::nullopt);
}

QString ScriptedDialogs::saveFileName(const QString& title, const QString& folder, const QString&,
                                      const QString&) {
    shown_.push_back({QStringLiteral("save"), title, folder});
    // Shares fileNames_ with openFileName, so answers are used in the order the two kinds of
    // dialog appear.
    return popFront(fileNames_).value_or(QString());
}

std::optional<LogonAnswer> ScriptedDialogs::logon(const LogonRequest& request) {
    shown_.push_back({QStringLiteral("logon"), {}, QString::fromStdString(request.preset.username)});
    // The whole request is kept so its preset and history can be inspected; only the preset user
    // is recorded as text.
    lastLogon_ = request;
    auto answer = popFront(logons_);
    // Like colour, a queued nothing and an empty queue both give no answer.
    return answer ? *answer : std::nullopt;
}

}  // namespace orv::shell
