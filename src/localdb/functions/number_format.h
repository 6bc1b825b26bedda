#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "localdb/session/session_state.h"

namespace orv::localdb {

// Oracle's canonical text of a number, as TO_CHAR(n) without a model gives it:
// "10", "1234.5", ".5", "-.5", up to 40 significant characters, scientific
// notation ("1.0E+50") beyond that.
std::string numberToText(double value);
std::string numberToText(long long value);

// Formats a number with an Oracle number format model (TO_CHAR(n, fmt)).
// Elements: 9 0 . , D G $ S MI PR FM EEEE X B V L C U. A value that does not
// fit gives the model's width of '#'. Throws OracleError ORA-01481 (invalid
// number format model) for a bad model.
std::string formatNumber(double value, std::string_view fmt, const NlsSettings& nls);

// Parses number text as Oracle's implicit conversion and TO_NUMBER(text) do:
// blanks around, optional sign, digits with an optional decimal point,
// optional exponent. std::nullopt when the text is not a number (the caller
// raises ORA-01722).
std::optional<double> parseNumberText(std::string_view text);

// Parses text with a number format model (TO_NUMBER(text, fmt)). Throws
// OracleError ORA-01722 when the text does not match the model.
double parseNumber(std::string_view text, std::string_view fmt, const NlsSettings& nls);

}  // namespace orv::localdb
