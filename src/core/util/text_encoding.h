#pragma once
// Explicit conversions between UTF-8 (our internal text) and the encodings of the files we read
// and write: Windows-1252 for eight-bit files, UTF-16 for language files with a byte-order mark.
#include <string>
#include <string_view>

namespace gs::util {

std::string cp1252_to_utf8(std::string_view bytes);

// Characters outside Windows-1252 (and malformed UTF-8) become `replacement`.
std::string utf8_to_cp1252(std::string_view utf8, char replacement = '?');

// Decodes UTF-16 code units (little or big endian) into UTF-8; unpaired surrogates become U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool big_endian);

// Decodes a whole text file: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark selects that
// encoding (the mark is dropped); without a mark the bytes are Windows-1252.
std::string decode_text_file(std::string_view bytes);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t cp);

// Decodes one code point from UTF-8 at `pos` (advanced past it); malformed input yields U+FFFD.
char32_t next_utf8(std::string_view text, std::size_t& pos);

}  // namespace gs::util
