#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::session {

// One code template: the name typed before expanding it, a description for
// the list of templates, and the code (lines joined with "\n").
struct CodeTemplate {
    std::string name;
    std::string description;
    std::string code;
};

// The code-template file ("Orvane2.lac"): one entry after another, each a
// header line "[name | description]", the code lines and one empty line.
// Lines before the first header are kept but belong to no template.
//
// The file is held as its raw lines, which the editing operations change;
// the templates are read from those lines. The file is written back only when
// asked (save), so unsaved edits are lost by the next load.
class CodeTemplateList {
  public:
    CodeTemplateList() = default;
    explicit CodeTemplateList(std::vector<std::string> lines);

    // Reads the file (UTF-8, or Windows-1252 when the bytes are not valid
    // UTF-8). A missing or unreadable file gives nothing.
    static std::optional<CodeTemplateList> load(const std::string& path);
    // Writes the raw lines as UTF-8, each ended by the line break the file was
    // read with ("\r\n" when it had those, else "\n"). False when the file
    // cannot be written.
    bool save(const std::string& path) const;

    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<CodeTemplate>& templates() const { return templates_; }

    // The template of that name: an exact match first, else one that differs
    // only in case; null when there is none.
    const CodeTemplate* find(std::string_view name) const;

    // Appends the header of a new template with no code yet.
    void add(const std::string& name, const std::string& description);
    // Replaces the header of template `index`.
    void setHeader(std::size_t index, const std::string& name, const std::string& description);
    // Replaces the code lines of template `index` (the lines between its header
    // and the next one) with `code` followed by one empty line.
    void setCode(std::size_t index, const std::vector<std::string>& code);
    // Removes template `index`: its header and every line up to the next header.
    void remove(std::size_t index);

    void setLineBreak(std::string lineBreak) { lineBreak_ = std::move(lineBreak); }
    const std::string& lineBreak() const { return lineBreak_; }

  private:
    void reparse();

    std::vector<std::string> lines_;
    std::vector<CodeTemplate> templates_;
    std::vector<std::size_t> headerLines_;  // index in lines_ of each template's header
    std::string lineBreak_ = "\n";
};

// A header line: "[" + name + " | " + description + "]".
std::string codeTemplateHeader(const std::string& name, const std::string& description);

// Reads a header line (any line starting with "["). The name runs from after
// the "[" to the first blank, control character, "|" or "]"; the description
// starts after the following blanks, an optional "|" and further blanks, and
// runs to the end of the line with one final "]" removed. Nothing for a line
// that is not a header.
std::optional<CodeTemplate> parseCodeTemplateHeader(std::string_view line);

// Lines of code as the template page shows them: split at line breaks, empty
// lines left out.
std::vector<std::string> codeTemplateDisplayLines(const std::string& code);

// The caret mark inside a template's code: the first "|" that stands alone
// (neither preceded nor followed by another "|", so that SQL's "||" is left
// as it is). It is removed on expansion and the caret put in its place.
inline constexpr char kCodeTemplateCaretMark = '|';

// What expanding a template at the caret does to the editor: remove the
// `wordLength` bytes before the caret (the template's name as typed), insert
// `text` there and put the caret `caretOffset` bytes after the start of the
// inserted text. Lines are separated by "\n"; the lines after the first are
// indented to the column where the name started.
struct CodeTemplateExpansion {
    std::size_t wordLength = 0;
    std::string text;
    std::size_t caretOffset = 0;
};

// The word just before the caret, given the caret's line up to the caret: the
// run of characters that are neither blanks nor one of ()[].,;'" ending at the
// caret.
std::string_view wordBeforeCaret(std::string_view lineBeforeCaret);

// Expands the template named by the word before the caret. Nothing when there
// is no word or no template of that name. Without a caret mark the caret goes
// to the end of the inserted text.
std::optional<CodeTemplateExpansion> expandCodeTemplate(const CodeTemplateList& templates,
                                                        std::string_view lineBeforeCaret);

}  // namespace orv::session
