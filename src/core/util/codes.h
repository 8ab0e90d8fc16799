#pragma once
// Name-to-code tables shared by the editors, the communication window and the bank compiler.
#include <string_view>

namespace gs::util {

// "Byte" 0 .. "Float to Int 8 bytes" 9, letter case ignored, no trimming; unknown names give 0.
int Type_Code_Of(std::string_view name);

// SNMPv3 list entries, trimmed and compared without regard to letter case.
int Sec_Level_Code(std::string_view text);   // "AUTH NOPRIV" 1, "AUTH PRIV" 2, else 0
int Auth_Proto_Code(std::string_view text);  // "SHA" 1, else 0 (MD5)
int Priv_Proto_Code(std::string_view text);  // "AES" 1, else 0 (DES)

// True when the text is NOT acceptable: every character must be an ASCII letter or digit, and in
// mode 1 the first one must be a lowercase letter. An empty text is acceptable.
bool Check_Name(std::string_view text, int mode);

}  // namespace gs::util
