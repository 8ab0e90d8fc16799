#include "core/tables/table_scan.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace gs::tables {

namespace {

// Character classes of the plain form, one table look-up per character.
enum CharClass : std::uint8_t {
  kBlank = 1,      // separates attributes; allowed around the root
  kNameStart = 2,  // may begin an element or attribute name (ASCII only)
  kNameChar = 4,   // may continue a name
  kValueStop = 8,  // inside a value: ends the plain form (<, tab, line break) or is a reference (&)
};

constexpr std::array<std::uint8_t, 256> make_classes() {
  std::array<std::uint8_t, 256> c{};
  for (unsigned ch : {' ', '\t', '\r', '\n'}) c[ch] |= kBlank;
  for (unsigned ch = 'A'; ch <= 'Z'; ++ch) c[ch] |= kNameStart | kNameChar;
  for (unsigned ch = 'a'; ch <= 'z'; ++ch) c[ch] |= kNameStart | kNameChar;
  for (unsigned ch : {'_', ':'}) c[ch] |= kNameStart | kNameChar;
  for (unsigned ch = '0'; ch <= '9'; ++ch) c[ch] |= kNameChar;
  for (unsigned ch : {'-', '.'}) c[ch] |= kNameChar;
  for (unsigned ch : {'<', '&', '\t', '\r', '\n'}) c[ch] |= kValueStop;
  return c;
}
constexpr auto kClasses = make_classes();

bool is(char c, CharClass k) { return (kClasses[static_cast<unsigned char>(c)] & k) != 0; }

// The five predefined entities, the only references the quick reader decodes.
struct Entity {
  std::string_view name;
  char value;
};
constexpr Entity kEntities[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};

class Scanner {
 public:
  Scanner(const TableSchema& schema, std::string text)
      : schema_(schema), store_(std::make_shared<CellStore>()), sections_(schema.sections.size()) {
    store_->text = std::move(text);
    data_ = store_->text.data();
    t_ = store_->text;
  }

  std::optional<TableFileContent> run();

 private:
  struct SectionFound {
    bool present = false;
    std::size_t first_cell = 0;
    std::size_t rows = 0;
  };
  struct OpenElement {
    std::string_view name;
    int holds_section;  // the section whose rows are this element's children, or -1
  };

  bool at(std::string_view s) const { return t_.substr(p_, s.size()) == s; }
  bool skip_blanks() {
    const std::size_t start = p_;
    while (p_ < t_.size() && is(t_[p_], kBlank)) ++p_;
    return p_ > start;
  }
  std::optional<std::string_view> name();
  bool skip_comment();
  bool end_tag();
  bool start_tag();
  // Reads one attribute value in quotes. With `offset`, the value is decoded in place, ended with
  // '\0' and its position stored there.
  bool value(std::uint32_t* offset);
  // The section an element opened at the current depth holds, or -1.
  int section_held_by(std::string_view element) const;

  const TableSchema& schema_;
  std::shared_ptr<CellStore> store_;
  char* data_ = nullptr;  // the text, written where values are ended and decoded
  std::string_view t_;    // the same text for reading; positions before p_ may have been written
  std::size_t p_ = 0;
  std::vector<SectionFound> sections_;
  std::vector<OpenElement> open_;
  bool root_done_ = false;
  bool rows_under_root_ = false;  // a table without sections: the root's children are its rows
};

std::optional<std::string_view> Scanner::name() {
  if (p_ >= t_.size() || !is(t_[p_], kNameStart)) return std::nullopt;
  const std::size_t start = p_;
  while (p_ < t_.size() && is(t_[p_], kNameChar)) ++p_;
  return t_.substr(start, p_ - start);
}

bool Scanner::skip_comment() {
  const std::size_t end = t_.find("-->", p_ + 4);
  if (end == std::string_view::npos) return false;
  p_ = end + 3;
  return true;
}

bool Scanner::end_tag() {
  p_ += 2;
  const auto n = name();
  if (!n || open_.empty() || *n != open_.back().name) return false;
  skip_blanks();
  if (p_ >= t_.size() || t_[p_] != '>') return false;
  ++p_;
  open_.pop_back();
  if (open_.empty()) root_done_ = true;
  return true;
}

int Scanner::section_held_by(std::string_view element) const {
  if (open_.size() != 1 || rows_under_root_) return -1;
  for (std::size_t s = 0; s < schema_.sections.size(); ++s)
    if (schema_.sections[s].name == element && !sections_[s].present) return static_cast<int>(s);
  return -1;
}

bool Scanner::value(std::uint32_t* offset) {
  if (p_ >= t_.size() || (t_[p_] != '"' && t_[p_] != '\'')) return false;
  const char quote = t_[p_++];
  const std::size_t start = p_;
  const std::size_t end = t_.find(quote, start);
  if (end == std::string_view::npos) return false;
  p_ = end + 1;
  std::size_t out = start;  // where the next decoded character goes
  for (std::size_t i = start; i < end; ++i) {
    const char c = t_[i];
    if (is(c, kValueStop)) {
      if (c != '&') return false;
      const Entity* entity = nullptr;
      for (const auto& e : kEntities)
        if (t_.substr(i + 1, e.name.size()) == e.name) entity = &e;
      if (!entity) return false;
      if (offset) data_[out] = entity->value;
      ++out;
      i += entity->name.size();
      continue;
    }
    if (offset && out != i) data_[out] = c;
    ++out;
  }
  if (offset) {
    data_[out] = '\0';  // the closing quote's place at the latest
    *offset = static_cast<std::uint32_t>(start);
  }
  return true;
}

bool Scanner::start_tag() {
  if (root_done_) return false;  // a second top-level element
  ++p_;
  const auto element = name();
  if (!element) return false;

  // What the element is: the root, a section of the table, a row of a section, or anything else.
  int holds = -1;
  int row_of = -1;
  if (open_.empty()) {
    if (rows_under_root_) holds = 0;
  } else if (open_.back().holds_section >= 0) {
    row_of = open_.back().holds_section;
  } else {
    holds = section_held_by(*element);
  }
  if (holds >= 0) sections_[static_cast<std::size_t>(holds)] = {true, store_->offsets.size(), 0};
  std::optional<RowCells> cells;
  if (row_of >= 0) {
    cells.emplace(schema_.sections[static_cast<std::size_t>(row_of)], *store_);
    ++sections_[static_cast<std::size_t>(row_of)].rows;
  }

  for (;;) {
    const bool blank = skip_blanks();
    if (p_ >= t_.size()) return false;
    if (t_[p_] == '>') {
      ++p_;
      open_.push_back({*element, holds});
      return true;
    }
    if (t_[p_] == '/') {
      if (p_ + 1 >= t_.size() || t_[p_ + 1] != '>') return false;
      p_ += 2;
      if (open_.empty()) root_done_ = true;
      return true;
    }
    if (!blank) return false;  // attributes are separated by blanks
    const auto attribute = name();
    if (!attribute || p_ >= t_.size() || t_[p_] != '=') return false;
    ++p_;
    if (!value(cells ? cells->cell(*attribute) : nullptr)) return false;
  }
}

std::optional<TableFileContent> Scanner::run() {
  // A NUL ends the text for the XML parser; such a file is left to it.
  if (t_.find('\0') != std::string_view::npos) return std::nullopt;
  // Sections are found by name under the root; a single unnamed section holds the root's rows.
  for (const auto& section : schema_.sections)
    if (section.name.empty()) {
      if (schema_.sections.size() != 1) return std::nullopt;
      rows_under_root_ = true;
    }
  if (at("\xEF\xBB\xBF")) p_ = 3;
  // The root must come first: a declaration (which may name another encoding), a comment or
  // blanks before it are left to the XML parser, which skips them.
  if (p_ + 1 >= t_.size() || t_[p_] != '<' || !is(t_[p_ + 1], kNameStart)) return std::nullopt;
  // Room for a row at every element, so the cells never move while reading.
  std::size_t widest = 0;
  for (const auto& section : schema_.sections) widest = std::max(widest, section.columns.size());
  std::size_t elements = 0;
  for (std::size_t q = t_.find('<'); q != std::string_view::npos; q = t_.find('<', q + 1)) ++elements;
  store_->offsets.reserve(elements * widest);

  while (p_ < t_.size()) {
    if (t_[p_] != '<') {
      // Character data: ignored inside the root; only blanks may stand outside it.
      std::size_t next = t_.find('<', p_);
      if (next == std::string_view::npos) next = t_.size();
      if (open_.empty())
        for (std::size_t i = p_; i < next; ++i)
          if (!is(t_[i], kBlank)) return std::nullopt;
      p_ = next;
      continue;
    }
    bool ok = false;
    if (at("<!--"))
      ok = skip_comment();
    else if (at("</"))
      ok = end_tag();
    else if (p_ + 1 < t_.size() && t_[p_ + 1] != '!' && t_[p_ + 1] != '?')
      ok = start_tag();
    if (!ok) return std::nullopt;
  }
  if (!root_done_ || !open_.empty()) return std::nullopt;

  TableFileContent content;
  content.status.status = util::XmlLoadResult::Status::Ok;
  for (std::size_t s = 0; s < schema_.sections.size(); ++s) {
    const auto& found = sections_[s];
    TableSection section;
    section.present = found.present;
    if (found.present) section.rows = TableRows(schema_.sections[s], store_, found.first_cell, found.rows);
    content.sections.push_back(std::move(section));
  }
  return content;
}

}  // namespace

std::optional<TableFileContent> scan_table_text(const TableSchema& schema, std::string text) {
  return Scanner(schema, std::move(text)).run();
}

}  // namespace gs::tables
