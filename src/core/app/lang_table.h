#pragma once
// Lang_Table: the 2000 texts every caption, hint, column title and message comes from, built from
// the built-in English defaults and overlaid by a language file (LANGUAGE/<name>.lng).
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/util/texts.h"

namespace gs::app {

constexpr int Lang_Table_Size = 2000;

class LangTable : public util::TextsByIndex {
 public:
  // A table holding the English defaults.
  LangTable();

  // Text of an index; an index outside 0..1999 gives the empty text.
  const std::string& text(int index) const override;
  const std::string& operator[](int index) const { return text(index); }

  void reset_to_defaults();
  // Applies the entries of a language file's decoded text (UTF-8) over the table.
  void apply_lng_text(std::string_view utf8_text);
  // Reads a .lng file (byte-order mark decides the encoding, else Windows-1252) and applies it;
  // false when the file cannot be read (the table is unchanged then).
  bool apply_lng_file(const std::filesystem::path& path);

 private:
  std::array<std::string, Lang_Table_Size> texts_;
};

// The built-in English text of an index (" " for the indices without one).
const std::string& english_default(int index);

// Builds the table for a language: the defaults, then LANGUAGE/<language_name>.lng; when that file
// does not exist, or the name is not a plain file name (a path, "..", empty), the language becomes
// "English" and LANGUAGE/English.lng is applied if present.
// `language_name` is updated accordingly.
LangTable build_lang_table(const std::filesystem::path& language_dir, std::string& language_name);

// One line of a language file: the index and the text it stores, or nothing when the line is not
// an entry (or its value is empty once comments are removed).
struct LngEntry {
  int index;
  std::string text;
};
std::optional<LngEntry> parse_lng_line(std::string_view line);

}  // namespace gs::app
