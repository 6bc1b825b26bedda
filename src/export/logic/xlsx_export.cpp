/*
 * Writes a result set as a one-sheet .xlsx through libxlsxwriter in constant-memory mode, which
 * takes the cells row by row in increasing order. writeXlsx checks the sheet limits, creates the
 * workbook and its three formats, then writes the column widths and the bold header row before
 * writeRows fills rows 1 onward. Every library call goes through check, which turns an error into
 * XlsxError. When writing the rows throws, the workbook is closed and the partial file removed
 * before the exception goes on.
 */
#include "export/logic/xlsx_export.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "export/logic/cell_text.h"

namespace orv::exporting {

namespace {

// The limit is compared with the byte length in cellString. A byte count is never smaller than the
// character count, so a cut text stays within the cell's limit.
constexpr std::size_t kMaxCellText = 32767;  // characters a cell holds
const char* const kDateFormat = "dd/mm/yyyy";
const char* const kDateTimeFormat = "dd/mm/yyyy hh:mm:ss";

// lxw_strerror gives the library's message for the code, which becomes the exception text.
void check(lxw_error error) {
    if (error != LXW_NO_ERROR) throw XlsxError(lxw_strerror(error));
}

// Deleter for the unique_ptr: the workbook is closed, and so written, whenever the owning pointer
// is reset or destroyed, including during stack unwinding.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

// A spreadsheet number keeps 15 significant digits; more would be changed.
bool fitsInDouble(std::string_view canonical) {
    // Counts mantissa digits only: sign, decimal point and leading zeros are skipped, and counting
    // stops at the exponent. "0.000123456" has 6 digits and fits. "1234567890123456" has 16
    // digits, so it stays text. Trailing zeros count too: "1000000000000000" is 16 digits.
    int digits = 0;
    bool leading = true;
    for (char c : canonical) {
        if (c == 'E' || c == 'e') break;
        if (c < '0' || c > '9') continue;
        if (leading && c == '0') continue;
        leading = false;
        ++digits;
    }
    return digits <= 15;
}

// Parses a fixed-width decimal field and returns -1 at the first non-digit. Positions past the end
// of the text are skipped, but parseCanonicalDate checks the length first, so every field lies
// inside the text.
int number(std::string_view text, std::size_t at, std::size_t length) {
    int value = 0;
    for (std::size_t i = at; i < at + length && i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "YYYY-MM-DD HH24:MI:SS[.FF]" as a spreadsheet date; nothing for the years
// a spreadsheet cannot show.
std::optional<lxw_datetime> parseCanonicalDate(std::string_view canonical) {
    // 19 is the length of "YYYY-MM-DD HH24:MI:SS". Separators are not checked, only the digit
    // fields. A four-digit year cannot exceed 9999, so only the lower bound 1900 needs a test. A
    // -1 from number fails the < 0 or < 1 tests.
    if (canonical.size() < 19) return std::nullopt;
    lxw_datetime date{};
    date.year = number(canonical, 0, 4);
    date.month = number(canonical, 5, 2);
    date.day = number(canonical, 8, 2);
    date.hour = number(canonical, 11, 2);
    date.min = number(canonical, 14, 2);
    date.sec = number(canonical, 17, 2);
    if (date.year < 1900 || date.month < 1 || date.day < 1 || date.hour < 0 || date.min < 0 || date.sec < 0)
        return std::nullopt;
    // A fraction needs at least one character after the point. "05.25" becomes "0.25" through the
    // prepended "0" and is added to the seconds, giving 5.25.
    if (canonical.size() > 20 && canonical[19] == '.')
        date.sec += std::strtod(("0" + std::string(canonical.substr(19))).c_str(), nullptr);
    return date;
}

// Backs off from continuation bytes (10xxxxxx), so a multibyte character at the limit is dropped
// whole rather than split. If the byte at 32767 is the second byte of a two-byte character, the
// cut moves back to its lead byte, and that character is excluded.
std::string cellString(std::string_view text) {
    if (text.size() <= kMaxCellText) return std::string(text);
    std::size_t cut = kMaxCellText;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut));
}

bool isDate(oracle::FieldType type) {
    return type == oracle::FieldType::Date || type == oracle::FieldType::Timestamp;
}

// Text fields get one extra character. VARCHAR2(30) gives 31, and NUMBER of size 22 gives 22. DATE
// and TIMESTAMP columns are at least 20 wide: "dd/mm/yyyy hh:mm:ss" is 19 characters, plus 1. A
// size of 0 on a non-date field falls back to the library's default width.
double columnWidth(const oracle::FieldInfo& field) {
    const bool text = field.type == oracle::FieldType::Varchar2 || field.type == oracle::FieldType::Char;
    int width = field.size > 0 ? std::min(field.size + (text ? 1 : 0), 255) : 0;
    if (isDate(field.type))
        width = std::max(width, static_cast<int>(std::string(kDateTimeFormat).size()) + 1);
    return width > 0 ? width : LXW_DEF_COL_WIDTH;
}

void writeRows(const oracle::ResultSet& rows, lxw_worksheet* sheet, lxw_format* dateOnly,
               lxw_format* dateTime) {
    std::string scratch;
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        // Sheet row 0 holds the field names, so result row r goes to row r + 1.
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (int c = 0; c < rows.fieldCount(); ++c) {
            // A NULL writes nothing, leaving the cell empty in constant-memory mode.
            if (rows.isNull(r, c)) continue;
            const auto col = static_cast<lxw_col_t>(c);
            const oracle::FieldType type = rows.fields()[static_cast<std::size_t>(c)].type;
            const std::string_view raw = rows.raw(r, c);
            if (type == oracle::FieldType::Number && fitsInDouble(raw)) {
                char* end = nullptr;
                const std::string value(raw);
                const double number = std::strtod(value.c_str(), &end);
                // The whole string must be consumed by strtod. A value that fails to parse falls
                // through to the text write below, as does a date that parseCanonicalDate rejects.
                if (end && *end == '\0' && !value.empty()) {
                    check(worksheet_write_number(sheet, row, col, number, nullptr));
                    continue;
                }
            } else if (isDate(type)) {
                if (std::optional<lxw_datetime> date = parseCanonicalDate(raw)) {
                    // The seconds already include any fraction, so 00:00:00.5 counts as not
                    // midnight and gets the date-time format.
                    const bool midnight = date->hour == 0 && date->min == 0 && date->sec == 0;
                    check(worksheet_write_datetime(sheet, row, col, &*date, midnight ? dateOnly : dateTime));
                    continue;
                }
            }
            check(worksheet_write_string(sheet, row, col, cellString(cellText(rows, r, c, scratch)).c_str(),
                                         nullptr));
        }
    }
}

}  // namespace

void writeXlsx(const oracle::ResultSet& rows, const std::string& path) {
    // One sheet row goes to the header, hence rowCount() + 1 against the library's row limit. This
    // check and the column check come before any file is created.
    if (rows.rowCount() + 1 > LXW_ROW_MAX)
        throw XlsxError("Demasiadas filas para una hoja de c\u00E1lculo (" + std::to_string(rows.rowCount()) +
                        "; el m\u00E1ximo es " + std::to_string(LXW_ROW_MAX - 1) + ")");
    if (rows.fieldCount() > LXW_COL_MAX) throw XlsxError("Demasiadas columnas para una hoja de c\u00E1lculo");

    lxw_workbook_options options{};
    // Constant memory keeps only the current row, which is why the header and column widths are
    // written before writeRows.
    options.constant_memory = LXW_TRUE;
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(path.c_str(), &options));
    if (!workbook) throw XlsxError("No se puede crear el libro \"" + path + "\"");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
    lxw_format* bold = workbook_add_format(workbook.get());
    format_set_bold(bold);
    lxw_format* dateOnly = workbook_add_format(workbook.get());
    format_set_num_format(dateOnly, kDateFormat);
    lxw_format* dateTime = workbook_add_format(workbook.get());
    format_set_num_format(dateTime, kDateTimeFormat);

    for (int c = 0; c < rows.fieldCount(); ++c) {
        const oracle::FieldInfo& field = rows.fields()[static_cast<std::size_t>(c)];
        const auto col = static_cast<lxw_col_t>(c);
        check(worksheet_set_column(sheet, col, col, columnWidth(field), nullptr));
        check(worksheet_write_string(sheet, 0, col, cellString(field.name).c_str(), bold));
    }

    // reset() closes the workbook through WorkbookCloser before the file is removed. The error
    // from that close is discarded, and the original exception is rethrown.
    try {
        writeRows(rows, sheet, dateOnly, dateTime);
    } catch (...) {
        workbook.reset();
        std::remove(path.c_str());
        throw;
    }
    // Releasing and closing explicitly lets check see the close's error, such as a failed write of
    // the file, which the deleter would drop.
    lxw_workbook* done = workbook.release();
    check(workbook_close(done));
}

}  // namespace orv::exporting
