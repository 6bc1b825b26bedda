/*
 * Reads, edits and writes the code-template file and expands a template at the editor's caret.
 * load decodes the bytes as UTF-8 (dropping a BOM) or else as Windows-1252, splits them into lines
 * and builds a CodeTemplateList. Its raw lines_ are what is kept and saved. Each edit changes
 * lines_ and then calls reparse, which rebuilds templates_ and headerLines_ so that template
 * indices stay in step with the lines. expandCodeTemplate takes the word before the caret, finds
 * the template by that name, removes its caret mark and indents the lines that follow to the
 * column of the name.
 */
#include "session/logic/code_templates.h"

#include "base/utf8_text.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace orv::session {

namespace {

bool isBlankOrControl(unsigned char c) {
    // Space, tab, CR, LF, NUL and every other byte up to space count as blank, and so does DEL.
    return c <= ' ' || c == 0x7F;
}

bool isHeaderLine(std::string_view line) {
    // Any line starting with "[" is a header, even without a closing "]", so such a line ends the
    // code of the template before it.
    return !line.empty() && line.front() == '[';
}

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // All `extra` continuation bytes must exist: a lead at index 5 with extra 2 needs indices
        // 6 and 7, so the size must be at least 8.
        if (i + extra >= bytes.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Windows-1252 bytes as UTF-8; the five bytes the code page leaves undefined
// become the C1 control characters of the same value.
std::string windows1252ToUtf8(std::string_view bytes) {
    static constexpr char16_t kHighHalf[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string text;
    // Each input byte yields at least one output byte.
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80)
            text.push_back(byte);
        else
            base::utf8Append(text, c < 0xA0 ? kHighHalf[c - 0x80] : c);
    }
    return text;
}

// Splits at "\r\n", "\n" or "\r"; a final line break does not start another line.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        // A "\r\n" pair counts as one break, so "a\r\nb" gives "a" and "b" with no empty line
        // between them.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last break becomes a final line; "a\n" gives only "a", and empty text gives
    // no lines.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

bool isTokenEnd(unsigned char c) {
    return isBlankOrControl(c) ||
           std::string_view("()[].,;'\"").find(static_cast<char>(c)) != std::string_view::npos;
}

// The offset of the caret mark in a template's code, or npos.
std::size_t caretMarkOffset(std::string_view code) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] != kCodeTemplateCaretMark) continue;
        // Runs of two or more marks are skipped whole: in "a||b|c" the run at 1–2 is passed over
        // and 4 is returned.
        const bool pairedBefore = i > 0 && code[i - 1] == kCodeTemplateCaretMark;
        const bool pairedAfter = i + 1 < code.size() && code[i + 1] == kCodeTemplateCaretMark;
        if (!pairedBefore && !pairedAfter) return i;
        while (i + 1 < code.size() && code[i + 1] == kCodeTemplateCaretMark)
            ++i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string codeTemplateHeader(const std::string& name, const std::string& description) {
    // parseCodeTemplateHeader reads this form back into the same name and description, as long as
    // the name has no blank, "|" or "]".
    return "[" + name + " | " + description + "]";
}

std::optional<CodeTemplate> parseCodeTemplateHeader(std::string_view line) {
    if (!isHeaderLine(line)) return std::nullopt;
    std::size_t i = 1;
    while (i < line.size() && !isBlankOrControl(static_cast<unsigned char>(line[i])) && line[i] != '|' &&
           line[i] != ']')
        ++i;
    CodeTemplate entry;
    entry.name = std::string(line.substr(1, i - 1));
    // The blanks and the "|" are each optional, so "[sel|Select all]" gives the name "sel" and the
    // description "Select all".
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i < line.size() && line[i] == '|') ++i;
    while (i < line.size() && line[i] == ' ')
        ++i;
    std::string_view description = line.substr(i);
    if (!description.empty() && description.back() == ']') description.remove_suffix(1);
    entry.description = std::string(description);
    return entry;
}

CodeTemplateList::CodeTemplateList(std::vector<std::string> lines) : lines_(std::move(lines)) {
    reparse();
}

void CodeTemplateList::reparse() {
    templates_.clear();
    headerLines_.clear();
    // Lines before the first header are passed over and produce no template.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::optional<CodeTemplate> header = parseCodeTemplateHeader(lines_[i]);
        if (!header) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !isHeaderLine(lines_[end]))
            ++end;
        // The empty lines that close the entry are not part of the code.
        std::size_t last = end;
        // Trailing empty lines are dropped: with a header at 0, then "select", "", and the next
        // header at 3, the code is "select".
        while (last > i + 1 && lines_[last - 1].empty())
            --last;
        for (std::size_t k = i + 1; k < last; ++k) {
            if (k > i + 1) header->code += '\n';
            header->code += lines_[k];
        }
        templates_.push_back(std::move(*header));
        // headerLines_ stays parallel to templates_, which is why the index-based edits can find a
        // template's lines.
        headerLines_.push_back(i);
    }
}

std::optional<CodeTemplateList> CodeTemplateList::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A read that fails part-way gives nothing rather than a partly read list.
    if (file.bad()) return std::nullopt;
    std::string text;
    if (isValidUtf8(bytes)) {
        // A pure-ASCII file is valid UTF-8 and takes this branch.
        text = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : std::move(bytes);
    } else {
        text = windows1252ToUtf8(bytes);
    }
    CodeTemplateList list(splitLines(text));
    // A single "\r\n" anywhere is enough to save the whole file with CRLF; otherwise the default
    // "\n" stays.
    if (text.find("\r\n") != std::string::npos) list.lineBreak_ = "\r\n";
    return list;
}

bool CodeTemplateList::save(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    // Every line, the last one included, gets a break; because splitLines drops a final break,
    // loading and then saving keeps the same lines.
    for (const std::string& line : lines_)
        file << line << lineBreak_;
    // Closing first flushes the stream, so that a write error surfaces in fail().
    file.close();
    return !file.fail();
}

const CodeTemplate* CodeTemplateList::find(std::string_view name) const {
    // An exact match wins: with "Sel" and "sel" both present, typing "sel" picks "sel".
    for (const CodeTemplate& entry : templates_)
        if (entry.name == name) return &entry;
    const std::string lowered = base::utf8Lower(name);
    // Both sides are lowered with base::utf8Lower before comparing.
    for (const CodeTemplate& entry : templates_)
        if (base::utf8Lower(entry.name) == lowered) return &entry;
    return nullptr;
}

void CodeTemplateList::add(const std::string& name, const std::string& description) {
    lines_.push_back(codeTemplateHeader(name, description));
    reparse();
}

void CodeTemplateList::setHeader(std::size_t index, const std::string& name, const std::string& description) {
    // An index past the last template is ignored, as it is in setCode and remove.
    if (index >= headerLines_.size()) return;
    lines_[headerLines_[index]] = codeTemplateHeader(name, description);
    reparse();
}

void CodeTemplateList::setCode(std::size_t index, const std::vector<std::string>& code) {
    if (index >= headerLines_.size()) return;
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(headerLines_[index] + 1);
    const auto end = index + 1 < headerLines_.size()
                         ? lines_.begin() + static_cast<std::ptrdiff_t>(headerLines_[index + 1])
                         : lines_.end();
    const auto at = lines_.erase(first, end);
    std::vector<std::string> replacement = code;
    // The added empty line separates this entry from the next one; reparse leaves it out of the
    // code.
    replacement.emplace_back();
    lines_.insert(at, replacement.begin(), replacement.end());
    reparse();
}

void CodeTemplateList::remove(std::size_t index) {
    if (index >= headerLines_.size()) return;
    // The header and every line up to the next header are removed together, blank separators
    // included.
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(headerLines_[index]);
    const auto end = index + 1 < headerLines_.size()
                         ? lines_.begin() + static_cast<std::ptrdiff_t>(headerLines_[index + 1])
                         : lines_.end();
    lines_.erase(first, end);
    reparse();
}

std::vector<std::string> codeTemplateDisplayLines(const std::string& code) {
    std::vector<std::string> shown;
    for (std::string& line : splitLines(code))
        if (!line.empty()) shown.push_back(std::move(line));
    return shown;
}

std::string_view wordBeforeCaret(std::string_view lineBeforeCaret) {
    std::size_t start = lineBeforeCaret.size();
    // Bytes of 0x80 and above are never token ends, so non-ASCII letters stay inside the word; for
    // "  x := sel" the word is "sel".
    while (start > 0 && !isTokenEnd(static_cast<unsigned char>(lineBeforeCaret[start - 1])))
        --start;
    return lineBeforeCaret.substr(start);
}

std::optional<CodeTemplateExpansion> expandCodeTemplate(const CodeTemplateList& templates,
                                                        std::string_view lineBeforeCaret) {
    const std::string_view word = wordBeforeCaret(lineBeforeCaret);
    if (word.empty()) return std::nullopt;
    const CodeTemplate* entry = templates.find(word);
    if (!entry) return std::nullopt;

    // Blanks as wide as the text before the name; tabs are kept so that the
    // columns match whatever the tab width.
    std::string indent;
    const std::string_view before = lineBeforeCaret.substr(0, lineBeforeCaret.size() - word.size());
    // Each UTF-8 character before the name adds exactly one blank or tab, so a multi-byte
    // character counts as one column.
    for (std::size_t i = 0; i < before.size(); i += base::utf8CharSize(before, i))
        indent.push_back(before[i] == '\t' ? '\t' : ' ');

    std::string code = entry->code;
    const std::size_t mark = caretMarkOffset(code);
    // After the erase, mark is the offset of the character that followed the mark, which is where
    // the caret belongs.
    if (mark != std::string::npos) code.erase(mark, 1);

    CodeTemplateExpansion expansion;
    expansion.wordLength = word.size();
    expansion.caretOffset = std::string::npos;
    for (std::size_t i = 0; i < code.size(); ++i) {
        // The offset counts indentation already inserted, so it is measured in the expanded text,
        // not in the code.
        if (i == mark) expansion.caretOffset = expansion.text.size();
        expansion.text.push_back(code[i]);
        // Empty lines get no indentation, unless the caret goes there.
        if (code[i] == '\n' && i + 1 < code.size() && (code[i + 1] != '\n' || i + 1 == mark))
            expansion.text += indent;
    }
    if (expansion.caretOffset == std::string::npos) expansion.caretOffset = expansion.text.size();
    return expansion;
}

}  // namespace orv::session
