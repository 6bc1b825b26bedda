#pragma once

// Where a PL/SQL unit starts, the one rule every script splitter uses: a
// statement whose first words are DECLARE or BEGIN (a <<label>> may stand
// before them), or CREATE [OR REPLACE] [EDITIONABLE | NONEDITIONABLE]
// [AND RESOLVE | AND COMPILE] [NOFORCE] followed by PROCEDURE, FUNCTION,
// PACKAGE, TRIGGER, TYPE or JAVA, is a unit that ends only at a line holding
// "/"; any other statement ends at its ";".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv::base {

enum class StatementShape { Undecided, Statement, PlsqlUnit };

// The shape the first words of a statement (upper case, a <<label>> passed
// over) give it. Undecided when the words seen so far could still start a
// unit and `wordsComplete` is false (more words may follow).
StatementShape statementShape(const std::vector<std::string>& words, bool wordsComplete);

// The leading words of a text, upper case, with blanks and comments skipped:
// at most `count` words, stopping at the first token that is not a word.
std::vector<std::string> leadingWords(std::string_view text, std::size_t count);

// True when the text starts a PL/SQL unit (a <<label>> at its start passed over).
bool startsPlsqlUnit(std::string_view text);

}  // namespace orv::base
