/*
 * Tests the code template module. It covers reading and writing "[name | description]" header
 * lines, and the CodeTemplateList, which keeps a file's raw lines and derives its templates from
 * them. It also covers loading and saving files with their line endings and encoding, taking the
 * word before the caret, and expanding a template into text plus a caret offset. Every edit of a
 * list (setCode, setHeader, add, remove) is checked on both the raw lines and the templates read
 * back, so an edit must keep the two in step. File tests work in a folder of their own that the
 * fixture's destructor removes.
 */
#include "session/logic/code_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace orv::session {
namespace {

using Lines = std::vector<std::string>;

// One header line and the name and description it must parse into.
struct HeaderCase {
    const char* line;
    const char* name;
    const char* description;
};

class ParseCodeTemplateHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

// Each parameter line must parse, and the name and description must match exactly, including
// trimmed blanks.
TEST_P(ParseCodeTemplateHeaderTest, ReadsNameAndDescription) {
    const HeaderCase& c = GetParam();
    std::optional<CodeTemplate> header = parseCodeTemplateHeader(c.line);
    ASSERT_TRUE(header) << c.line;
    EXPECT_EQ(header->name, c.name) << c.line;
    EXPECT_EQ(header->description, c.description) << c.line;
}

// "[arr | Elemento [i]]" keeps the inner "]" because only the last one is dropped. "[solo]" has an
// empty description. "[]" still counts as a header, with an empty name and an empty description.
INSTANTIATE_TEST_SUITE_P(Headers, ParseCodeTemplateHeaderTest,
                         ::testing::Values(HeaderCase{"[bloque | Bloque anónimo]", "bloque",
                                                      "Bloque anónimo"},
                                           // Blanks and the "|" are optional.
                                           HeaderCase{"[bloque Bloque anónimo]", "bloque", "Bloque anónimo"},
                                           HeaderCase{"[bloque|Bloque]", "bloque", "Bloque"},
                                           HeaderCase{"[bloque    |    Bloque]", "bloque", "Bloque"},
                                           // Only one final "]" is removed; a missing one is no matter.
                                           HeaderCase{"[arr | Elemento [i]]", "arr", "Elemento [i]"},
                                           HeaderCase{"[arr | Sin corchete", "arr", "Sin corchete"},
                                           HeaderCase{"[solo]", "solo", ""}, HeaderCase{"[]", "", ""}));

// A header must begin with "[" in the first column: a blank before the "[" makes it an ordinary
// line, and so do an empty line and a code line.
TEST(ParseCodeTemplateHeaderTest, OtherLinesAreNoHeaders) {
    EXPECT_FALSE(parseCodeTemplateHeader(""));
    EXPECT_FALSE(parseCodeTemplateHeader(" [bloque | x]"));
    EXPECT_FALSE(parseCodeTemplateHeader("BEGIN"));
}

// The writer joins name and description with " | ". A description that itself holds " | " reads
// back whole, so only the first "|" separates the name from the description.
TEST(CodeTemplateHeaderTest, WritesTheHeaderThatReadsBack) {
    EXPECT_EQ(codeTemplateHeader("proc", "Procedimiento"), "[proc | Procedimiento]");
    std::optional<CodeTemplate> header = parseCodeTemplateHeader(codeTemplateHeader("proc", "Un | dos"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->name, "proc");
    EXPECT_EQ(header->description, "Un | dos");
}

class CodeTemplateListTest : public ::testing::Test {
  protected:
    // The comment line before the first header belongs to no template. "bloque" keeps its "  |"
    // mark line, "sel" is followed by two empty lines, and "vacia" has only one empty line after
    // its header.
    CodeTemplateList list{Lines{"; comentario antes de la primera plantilla", "[bloque | Bloque anónimo]",
                                "BEGIN", "  |", "END;", "", "[sel | Consulta]", "SELECT * FROM DUAL;", "", "",
                                "[vacia | Sin código]", ""}};
};

// Trailing empty lines are not part of a template's code: "bloque" ends at "END;" and "sel" at its
// single line. "vacia", which has nothing else, ends up with empty code.
TEST_F(CodeTemplateListTest, ReadsTemplatesWithTheirCode) {
    const std::vector<CodeTemplate>& templates = list.templates();
    ASSERT_EQ(templates.size(), 3u);
    EXPECT_EQ(templates[0].name, "bloque");
    EXPECT_EQ(templates[0].description, "Bloque anónimo");
    EXPECT_EQ(templates[0].code, "BEGIN\n  |\nEND;");
    EXPECT_EQ(templates[1].code, "SELECT * FROM DUAL;");
    EXPECT_EQ(templates[2].code, "");
}

// find tries an exact match first and then ignores case. "BLOQUE" finds "bloque" while that is the
// only match. Once "Bloque" is added, each spelling finds its own template.
TEST_F(CodeTemplateListTest, FindsByNameExactlyFirstThenWithoutCase) {
    ASSERT_NE(list.find("BLOQUE"), nullptr);
    EXPECT_EQ(list.find("BLOQUE")->name, "bloque");
    EXPECT_EQ(list.find("nada"), nullptr);
    list.add("Bloque", "Otro");
    EXPECT_EQ(list.find("Bloque")->description, "Otro");
    EXPECT_EQ(list.find("bloque")->description, "Bloque anónimo");
}

// The old code and both empty lines after it are replaced by the new lines plus a single empty
// line before the next header, so the two blanks become one. The last template gets the same
// single trailing empty line.
TEST_F(CodeTemplateListTest, SetCodeReplacesTheLinesUpToTheNextHeader) {
    list.setCode(1, {"SELECT COUNT(*)", "  FROM |;"});
    EXPECT_EQ(list.lines(), (Lines{"; comentario antes de la primera plantilla", "[bloque | Bloque anónimo]",
                                   "BEGIN", "  |", "END;", "", "[sel | Consulta]", "SELECT COUNT(*)",
                                   "  FROM |;", "", "[vacia | Sin código]", ""}));
    EXPECT_EQ(list.templates()[1].code, "SELECT COUNT(*)\n  FROM |;");
    // The last template's code runs to the end of the file.
    list.setCode(2, {"NULL;"});
    EXPECT_EQ(list.lines().back(), "");
    EXPECT_EQ(list.templates()[2].code, "NULL;");
}

// add appends only a header line, so the last raw line is the new header.
TEST_F(CodeTemplateListTest, AddEditAndRemoveChangeTheRawLines) {
    list.add("exc", "Excepción");
    EXPECT_EQ(list.lines().back(), "[exc | Excepción]");
    ASSERT_EQ(list.templates().size(), 4u);
    list.setCode(3, {"EXCEPTION", "  WHEN OTHERS THEN NULL;"});

    // setHeader rewrites just the header line and leaves the code under it untouched.
    list.setHeader(0, "blq", "Bloque");
    EXPECT_EQ(list.lines()[1], "[blq | Bloque]");
    EXPECT_EQ(list.templates()[0].code, "BEGIN\n  |\nEND;");

    // remove(1) drops the "sel" header together with its code and both empty lines, four raw lines
    // in all, so "[vacia | Sin código]" moves from index 10 to index 6.
    list.remove(1);
    std::vector<std::string> names;
    for (const CodeTemplate& entry : list.templates())
        names.push_back(entry.name);
    EXPECT_EQ(names, (Lines{"blq", "vacia", "exc"}));
    EXPECT_EQ(list.lines()[6], "[vacia | Sin código]");
    EXPECT_EQ(list.templates()[2].code, "EXCEPTION\n  WHEN OTHERS THEN NULL;");
}

// Both "\n" and "\r\n" end a line, and every empty line is left out, including the one after the
// final newline.
TEST(CodeTemplateDisplayLinesTest, LeavesOutEmptyLines) {
    EXPECT_EQ(codeTemplateDisplayLines("BEGIN\n\n  NULL;\r\nEND;\n"), (Lines{"BEGIN", "  NULL;", "END;"}));
}

// Each fixture instance builds its folder name from its own address, so instances never share a
// folder. The destructor deletes the folder with its contents.
class CodeTemplateFileTest : public ::testing::Test {
  protected:
    CodeTemplateFileTest() {
        folder = std::filesystem::temp_directory_path() /
                 ("orvane-plantillas-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder);
    }
    ~CodeTemplateFileTest() override { std::filesystem::remove_all(folder); }

    // The file is written in binary mode so that "\r\n" and non-UTF-8 bytes reach the disk
    // unchanged. The temporary stream flushes and closes at the end of the statement, before the
    // path is returned.
    std::string write(const std::string& bytes) {
        const std::string path = (folder / "Orvane2.lac").string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Reads the raw bytes back without newline translation, so tests can compare the file byte for
    // byte.
    static std::string read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder;
};

// load gives an empty optional for a file that does not exist, not an empty list.
TEST_F(CodeTemplateFileTest, MissingFileGivesNothing) {
    EXPECT_FALSE(CodeTemplateList::load((folder / "no-existe.lac").string()));
}

// Code is joined with "\n" in memory, yet save rewrites the identical bytes, "\r\n" endings and
// the final empty line included. The list therefore keeps the file's line ending.
TEST_F(CodeTemplateFileTest, ReadsWindowsLinesAndWritesThemBackUnchanged) {
    const std::string bytes = "[bloque | Bloque an\xC3\xB3nimo]\r\nBEGIN\r\n  NULL;\r\nEND;\r\n\r\n";
    const std::string path = write(bytes);
    std::optional<CodeTemplateList> list = CodeTemplateList::load(path);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->templates().size(), 1u);
    EXPECT_EQ(list->templates()[0].description, "Bloque anónimo");
    EXPECT_EQ(list->templates()[0].code, "BEGIN\n  NULL;\nEND;");
    ASSERT_TRUE(list->save(path));
    EXPECT_EQ(read(path), bytes);
}

// Bytes that are not valid UTF-8 are read as Windows-1252, as the expected "año" and "€" show.
// Save then writes UTF-8 and keeps the "\n" endings and the empty last line.
TEST_F(CodeTemplateFileTest, ReadsWindows1252AndWritesUtf8) {
    const std::string path = write("[a\xF1o | A\xF1o en curso \x80]\nSELECT 1 FROM DUAL;\n\n");
    std::optional<CodeTemplateList> list = CodeTemplateList::load(path);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->templates()[0].name, "año");
    EXPECT_EQ(list->templates()[0].description, "Año en curso €");
    ASSERT_TRUE(list->save(path));
    EXPECT_EQ(read(path), "[año | Año en curso €]\nSELECT 1 FROM DUAL;\n\n");
}

// Saving into a folder that does not exist makes save return false.
TEST_F(CodeTemplateFileTest, FailsToWriteIntoAMissingFolder) {
    EXPECT_FALSE(CodeTemplateList(Lines{"[a | b]"}).save((folder / "no" / "Orvane2.lac").string()));
}

// One line and the word expected before a caret placed at its end.
struct WordCase {
    const char* line;
    const char* word;
};

// Letters, including non-ASCII ones such as "ñ", and "_" belong to the word. Blanks, tabs, "(",
// ".", "'", ";" and ":=" end it, and a trailing blank gives an empty word.
TEST(WordBeforeCaretTest, StopsAtBlanksAndPunctuation) {
    const WordCase cases[] = {
        {"", ""},           {"bloque", "bloque"}, {"  forc", "forc"}, {"x := func", "func"},
        {"a(proc", "proc"}, {"emp.sel", "sel"},   {"bloque ", ""},    {"'txt", "txt"},
        {"v_año", "v_año"}, {"x;exc", "exc"},     {"\tcur", "cur"}};
    for (const WordCase& c : cases)
        EXPECT_EQ(wordBeforeCaret(c.line), c.word) << c.line;
}

// "concat" holds "||" but no mark. "marca" holds a "||" followed by a lone "|" mark. "vacio" has
// an empty line inside its code.
class ExpandCodeTemplateTest : public ::testing::Test {
  protected:
    CodeTemplateList list{Lines{"[bloque | Bloque]", "BEGIN", "  |", "END;", "", "[concat | Concatenar]",
                                "SELECT a || b FROM t;", "", "[marca | Caret tras ||]", "x || |y", "",
                                "[vacio | Línea vacía]", "BEGIN", "", "  NULL;", "END;"}};
};

// The mark "|" is removed from the text. The caret offset is 8: "BEGIN\n" is 6 characters and the
// two blanks before the mark add 2. wordLength 6 is the part of the line to replace.
TEST_F(ExpandCodeTemplateTest, ReplacesTheNameWithTheCodeAndPlacesTheCaretAtTheMark) {
    std::optional<CodeTemplateExpansion> expansion = expandCodeTemplate(list, "bloque");
    ASSERT_TRUE(expansion);
    EXPECT_EQ(expansion->wordLength, 6u);
    EXPECT_EQ(expansion->text, "BEGIN\n  \nEND;");
    EXPECT_EQ(expansion->caretOffset, 8u);
}

// "BLOQUE" is found regardless of case. Each following line is indented to the word's column: the
// tab before "IF" is kept, and the ten characters of "IF x THEN " become blanks.
TEST_F(ExpandCodeTemplateTest, IndentsTheFollowingLinesToTheNameColumn) {
    std::optional<CodeTemplateExpansion> expansion = expandCodeTemplate(list, "\tIF x THEN BLOQUE");
    ASSERT_TRUE(expansion);
    const std::string indent = "\t" + std::string(10, ' ');  // under "\tIF x THEN "
    EXPECT_EQ(expansion->text, "BEGIN\n" + indent + "  \n" + indent + "END;");
    EXPECT_EQ(expansion->caretOffset, ("BEGIN\n" + indent + "  ").size());
    // Empty lines of the code stay empty.
    expansion = expandCodeTemplate(list, "  vacio");
    ASSERT_TRUE(expansion);
    EXPECT_EQ(expansion->text, "BEGIN\n\n    NULL;\n  END;");
}

// "||" is concatenation, not a mark. Without a mark the caret goes to the end of the text. In "x
// || |y" the lone "|" is the mark, so the text is "x || y" and the offset is 5, the length of "x
// || ".
TEST_F(ExpandCodeTemplateTest, KeepsSqlConcatenationAndPutsTheCaretAtTheEndWithoutAMark) {
    std::optional<CodeTemplateExpansion> expansion = expandCodeTemplate(list, "concat");
    ASSERT_TRUE(expansion);
    EXPECT_EQ(expansion->text, "SELECT a || b FROM t;");
    EXPECT_EQ(expansion->caretOffset, expansion->text.size());
    expansion = expandCodeTemplate(list, "marca");
    ASSERT_TRUE(expansion);
    EXPECT_EQ(expansion->text, "x || y");
    EXPECT_EQ(expansion->caretOffset, 5u);
}

// An empty line, a trailing blank (empty word) and an unknown name all give nothing.
TEST_F(ExpandCodeTemplateTest, NothingWithoutAKnownWord) {
    EXPECT_FALSE(expandCodeTemplate(list, ""));
    EXPECT_FALSE(expandCodeTemplate(list, "bloque "));
    EXPECT_FALSE(expandCodeTemplate(list, "desconocida"));
}

}  // namespace
}  // namespace orv::session
