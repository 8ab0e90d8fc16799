/*
 * Builds the 2000-entry text table. The English defaults are parsed once from data compiled into
 * the program, and each LangTable starts as a copy of them. The entries of a .lng file are then
 * laid over that copy line by line. parse_lng_line decides what a language-file line holds, and
 * apply_lng_text and apply_lng_file feed it text. build_lang_table picks the file; when the
 * requested language cannot be used it falls back to English.lng and sets the caller's language
 * name to "English".
 */
#include "core/app/lang_table.h"

#include <vector>

#include "core/app/projects.h"
#include "core/util/files.h"
#include "core/util/strings.h"
#include "core/util/text_encoding.h"

extern const unsigned char gs_english_texts[];
extern const std::size_t gs_english_texts_size;

namespace gs::app {

namespace {

// Parses the compiled-in data file: lines `N: "text"`; lines starting with '#' are comments.
std::array<std::string, Lang_Table_Size> load_english() {
  std::array<std::string, Lang_Table_Size> table;
  // Indices that no data line names keep a single blank, so english_default gives " " for them
  // rather than the empty text.
  table.fill(" ");
  const std::string_view data(reinterpret_cast<const char*>(gs_english_texts), gs_english_texts_size);
  for (const auto& raw : util::split(data, '\n')) {
    std::string_view line = raw;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const auto colon = line.find(':');
    const auto open = line.find('"');
    // The text is everything between the first and the last quote on the line, so `7: "Open"`
    // stores "Open" at index 7. When a line names an index already set, the later line wins.
    const auto close = line.rfind('"');
    if (colon == std::string_view::npos || open == std::string_view::npos || close <= open) continue;
    const auto index = util::parse_decimal(line.substr(0, colon));
    // A non-numeric or out-of-range index drops only that line; the rest of the data still loads.
    if (!index || *index < 0 || *index >= Lang_Table_Size) continue;
    table[static_cast<std::size_t>(*index)] = std::string(line.substr(open + 1, close - open - 1));
  }
  return table;
}

const std::array<std::string, Lang_Table_Size>& english() {
  // Function-local static: the data is parsed on the first call only, and every LangTable copies
  // this one array.
  static const auto table = load_english();
  return table;
}

constexpr std::string_view kPilcrow = "\xC2\xB6";  // U+00B6 in UTF-8

}  // namespace

const std::string& english_default(int index) {
  static const std::string empty;
  // Out-of-range indices give an empty string, not the " " that in-range indices without text
  // hold.
  if (index < 0 || index >= Lang_Table_Size) return empty;
  return english()[static_cast<std::size_t>(index)];
}

LangTable::LangTable() { reset_to_defaults(); }

const std::string& LangTable::text(int index) const {
  static const std::string empty;
  if (index < 0 || index >= Lang_Table_Size) return empty;
  return texts_[static_cast<std::size_t>(index)];
}

void LangTable::reset_to_defaults() { texts_ = english(); }

std::optional<LngEntry> parse_lng_line(std::string_view raw) {
  const std::string_view line = util::trim(raw);
  if (line.substr(0, 3) != "STR") return std::nullopt;
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  // The index runs from the fourth character to two characters before "=": the character just in
  // front of "=" is a separator, so "STR12=x" reads the index 1.
  if (eq < 4) return std::nullopt;
  const auto index_text = line.substr(3, eq - 1 - 3);
  const auto index = util::parse_decimal(index_text);
  if (!index || *index < 0 || *index >= Lang_Table_Size) return std::nullopt;

  // After "=" the value is trimmed. "STR5 = Save /#/ note" keeps "Save" once the "/#/" comment is
  // cut off and the rest trimmed again.
  std::string_view value = util::trim(line.substr(eq + 1));
  if (value.empty()) return std::nullopt;
  if (const auto comment = value.find("/#/"); comment != std::string_view::npos) {
    value = util::trim(value.substr(0, comment));
    if (value.empty()) return std::nullopt;
  }
  // A leading U+00B6 is dropped and the text ends at the next one, so "\xC2\xB6Open\xC2\xB6 x"
  // yields "Open".
  if (value.substr(0, kPilcrow.size()) == kPilcrow) value.remove_prefix(kPilcrow.size());
  if (const auto mark = value.find(kPilcrow); mark != std::string_view::npos) value = value.substr(0, mark);
  return LngEntry{static_cast<int>(*index), std::string(value)};
}

void LangTable::apply_lng_text(std::string_view utf8_text) {
  std::size_t start = 0;
  // Using <= lets a final line without a newline still be parsed. Text that ends in '\n' adds one
  // empty line, which parse_lng_line rejects. Lines are applied in order, so a later entry for the
  // same index wins.
  while (start <= utf8_text.size()) {
    auto end = utf8_text.find('\n', start);
    if (end == std::string_view::npos) end = utf8_text.size();
    if (auto entry = parse_lng_line(utf8_text.substr(start, end - start)))
      texts_[static_cast<std::size_t>(entry->index)] = std::move(entry->text);
    start = end + 1;
  }
}

bool LangTable::apply_lng_file(const std::filesystem::path& path) {
  const auto bytes = util::read_file(path);
  // An unreadable file returns before anything is applied, leaving the table as it was.
  if (!bytes) return false;
  apply_lng_text(util::decode_text_file(*bytes));
  return true;
}

LangTable build_lang_table(const std::filesystem::path& language_dir, std::string& language_name) {
  LangTable table;
  std::error_code ec;
  // A name is a file name in LANGUAGE, never a path that leads elsewhere (the settings file and
  // --language are typed by hand): the same rule as a project's name.
  const auto file = language_dir / (language_name + ".lng");
  // The error_code keeps is_regular_file from throwing; on an error it reports false and the
  // English fallback is taken.
  if (is_plain_folder_name(language_name) && std::filesystem::is_regular_file(file, ec)) {
    // The result of apply_lng_file is not checked: an unreadable file keeps the defaults while
    // language_name stays as asked.
    table.apply_lng_file(file);
    return table;
  }
  // The name becomes "English" even when English.lng is missing too; the table then holds only the
  // built-in defaults.
  language_name = "English";
  const auto english_file = language_dir / "English.lng";
  if (std::filesystem::is_regular_file(english_file, ec)) table.apply_lng_file(english_file);
  return table;
}

}  // namespace gs::app
