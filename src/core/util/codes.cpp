/*
 * Maps the texts of lists to the integer codes stored for them, and checks names one character at
 * a time. Each mapper returns 0 for anything it does not recognise, so 0 stands both for the first
 * entry of a list and for an unknown text.
 */
#include "core/util/codes.h"

#include <array>

#include "core/util/strings.h"

namespace gs::util {

int Type_Code_Of(std::string_view name) {
  // The position in this array is the code, so reordering the names would change every code
  // already stored.
  static constexpr std::array<std::string_view, 10> kNames = {
      "Byte",         "Int 1 byte",          "Int 2 bytes",          "Int 4 bytes",          "Int 8 bytes",
      "Octet String", "Float to Int 1 byte", "Float to Int 2 bytes", "Float to Int 4 bytes", "Float to Int 8 bytes"};
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (iequals_ascii(name, kNames[i])) return static_cast<int>(i);
  return 0;
}

int Sec_Level_Code(std::string_view text) {
  const auto t = to_upper_ascii(trim(text));
  if (t == "AUTH NOPRIV") return 1;
  if (t == "AUTH PRIV") return 2;
  return 0;
}

int Auth_Proto_Code(std::string_view text) { return to_upper_ascii(trim(text)) == "SHA" ? 1 : 0; }

int Priv_Proto_Code(std::string_view text) { return to_upper_ascii(trim(text)) == "AES" ? 1 : 0; }

// It returns true at the first character that fails. For example, in mode 1 "Abc" fails at index 0
// because 'A' is not lowercase, while "abc9" passes.
bool Check_Name(std::string_view text, int mode) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool lower = c >= 'a' && c <= 'z';
    const bool ok = lower || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!ok) return true;
    if (mode == 1 && i == 0 && !lower) return true;
  }
  return false;
}

}  // namespace gs::util
