#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace orv::exporting {

// The character encoding of the text and web-page exports. UTF-8 is the
// default; Windows-1252 is kept for readers that still expect the old code
// page.
enum class TextEncoding { Utf8, Windows1252 };

// The encoding's name as a web page declares it ("UTF-8", "windows-1252").
const char* encodingName(TextEncoding encoding);

// UTF-8 text in Windows-1252: characters the code page lacks become "?",
// malformed UTF-8 bytes too.
std::string toWindows1252(std::string_view utf8);

// A stream that takes UTF-8 text and writes it in the chosen encoding.
class EncodedOutput {
  public:
    EncodedOutput(std::ostream& out, TextEncoding encoding) : out_(out), encoding_(encoding) {}

    EncodedOutput& operator<<(std::string_view utf8) {
        if (encoding_ == TextEncoding::Utf8)
            out_.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
        else
            out_ << toWindows1252(utf8);
        return *this;
    }
    EncodedOutput& operator<<(char c) { return *this << std::string_view(&c, 1); }

    TextEncoding encoding() const { return encoding_; }

  private:
    std::ostream& out_;
    TextEncoding encoding_;
};

// The number of characters (code points) of UTF-8 text.
std::size_t utf8Length(std::string_view utf8);

}  // namespace orv::exporting
