/*
 * Writes text as a quoted JSON string. Printable ASCII is copied, quote, backslash and control
 * bytes are escaped, and each multi-byte sequence goes through next_utf8, which decides whether
 * its bytes are copied or replaced.
 */
#include "core/util/json_text.h"

#include <cstdio>

#include "core/util/text_encoding.h"

namespace gs::util {

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {  // copy well-formed UTF-8, replace anything else
      std::size_t next = i;
      const char32_t cp = util::next_utf8(text, next);
      if (cp == 0xFFFD && text.substr(i, next - i) != "\xEF\xBF\xBD") {
        out.append("\\ufffd");
        i = next > i + 1 ? next : i + 1;
      } else {
        out.append(text.substr(i, next - i));
        i = next;
      }
      continue;
    }
    ++i;
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out.append(buf);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

}  // namespace gs::util
