#pragma once

#include <QString>
#include <QStringList>

namespace orv::shell {

// The two parallel lists of the autocompletion proposal: entry i of `items`
// (what the drop-down shows, in the proposal's formatting mark-up) belongs to
// entry i of `inserts` (what choosing it inserts).
struct CompletionLists {
    QStringList items;
    QStringList inserts;
};

// What one line of an autocompletion list file yields.
struct CompletionEntry {
    QString item;
    QString insert;
};

// Reads one line of a list file ("KIND NAME[(params)][: TYPE][;]").
CompletionEntry ReadCompletionLine(const QString& line);

// Every line, blank ones included, gives exactly one item and one insert entry.
CompletionLists ReadCompletionLines(const QStringList& lines);

// Replaces the lists with those read from a list file (UTF-8, else
// Windows-1252). When the file is missing or cannot be read the lists are left
// as they were and false is returned.
bool LoadCompletionList(const QString& path, CompletionLists& lists);

// The list file for the word before the caret: "<word>.lat" in the folder
// "Autocompletado" of the program folder, "Oracle.lat" there for an empty
// word. File names are matched without regard to case, as on the system the
// list files come from; an exact match wins. When no file matches, the exact
// path is returned (and does not exist).
QString CompletionListFile(const QString& word);

}  // namespace orv::shell
