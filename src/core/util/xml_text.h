#pragma once
// Texts as an XML 1.0 file can hold them. Every XML writer of the program (the document's helpers
// and the text writer of core/util/xml.h, the GSDML writer) passes its texts through xml_text, so
// every file the program writes is well-formed XML 1.0 whatever the texts hold.
#include <string>
#include <string_view>

namespace gs::util {

// Every byte of a character XML 1.0 cannot hold (a control character other than tab, line feed
// and carriage return, NUL among them; a byte that is not part of a UTF-8 character; U+FFFE,
// U+FFFF) becomes \xNN, as messages show such bytes; the rest stays as it is, so nothing after a
// NUL is lost.
std::string xml_text(std::string_view text);
// True when every character of `text` can be written as it is (xml_text would change nothing).
bool xml_holds(std::string_view text);

}  // namespace gs::util
