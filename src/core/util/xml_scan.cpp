#include "core/util/xml_scan.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace gs::util {

namespace {

// Character classes of the plain form, one table look-up per character.
enum CharClass : std::uint8_t {
  kBlank = 1,      // separates attributes; allowed around the root
  kNameStart = 2,  // may begin an element or attribute name (ASCII only)
  kNameChar = 4,   // may continue a name
  kValueStop = 8,  // inside a value: ends the plain form (<, tab, line break, the text's end) or is a
                   // reference (&)
};

constexpr std::array<std::uint8_t, 256> make_classes() {
  std::array<std::uint8_t, 256> c{};
  for (unsigned ch : {' ', '\t', '\r', '\n'}) c[ch] |= kBlank;
  for (unsigned ch = 'A'; ch <= 'Z'; ++ch) c[ch] |= kNameStart | kNameChar;
  for (unsigned ch = 'a'; ch <= 'z'; ++ch) c[ch] |= kNameStart | kNameChar;
  for (unsigned ch : {'_', ':'}) c[ch] |= kNameStart | kNameChar;
  for (unsigned ch = '0'; ch <= '9'; ++ch) c[ch] |= kNameChar;
  for (unsigned ch : {'-', '.'}) c[ch] |= kNameChar;
  for (unsigned ch : {'<', '&', '\t', '\r', '\n', '\0'}) c[ch] |= kValueStop;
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
  Scanner(std::string& text, PlainXmlHandler& handler) : data_(text.data()), t_(text), handler_(handler) {}

  bool run();

 private:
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
  // Reads one attribute value in quotes, decodes it in place and ends it with '\0'.
  bool value(std::string_view attribute);

  char* data_;          // the text, written where values are ended and decoded
  std::string_view t_;  // the same text for reading; positions before p_ may have been written
  PlainXmlHandler& handler_;
  std::size_t p_ = 0;
  std::vector<std::string_view> open_;  // the names of the elements open, the root first
  bool root_done_ = false;
};

std::optional<std::string_view> Scanner::name() {
  if (!is(data_[p_], kNameStart)) return std::nullopt;
  const std::size_t start = p_;
  // The text holds no NUL and the string ends with one, which is no name character.
  while (is(data_[p_], kNameChar)) ++p_;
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
  if (!n || open_.empty() || *n != open_.back()) return false;
  skip_blanks();
  if (p_ >= t_.size() || t_[p_] != '>') return false;
  ++p_;
  open_.pop_back();
  if (open_.empty()) root_done_ = true;
  return handler_.end_element(open_.size());
}

bool Scanner::value(std::string_view attribute) {
  if (p_ >= t_.size() || (t_[p_] != '"' && t_[p_] != '\'')) return false;
  const char quote = t_[p_++];
  const std::size_t start = p_;
  std::size_t out = start;  // where the next decoded character goes
  // One pass up to the closing quote; the string's closing NUL (none stands inside the text) ends
  // a value that is never closed.
  for (char c = data_[p_]; c != quote; c = data_[p_]) {
    if (is(c, kValueStop)) {
      if (c != '&') return false;
      const std::string_view rest = t_.substr(p_ + 1);
      const Entity* entity = nullptr;
      for (const auto& e : kEntities)
        if (rest.starts_with(e.name)) entity = &e;
      if (!entity) return false;
      data_[out++] = entity->value;
      p_ += 1 + entity->name.size();
      continue;
    }
    if (out != p_) data_[out] = c;
    ++out;
    ++p_;
  }
  ++p_;
  data_[out] = '\0';  // the closing quote's place at the latest
  return handler_.attribute(attribute, start, out - start);
}

bool Scanner::start_tag() {
  if (root_done_) return false;  // a second top-level element
  ++p_;
  const auto element = name();
  if (!element) return false;
  const std::size_t depth = open_.size();
  if (!handler_.start_element(depth, *element)) return false;
  for (;;) {
    const bool blank = skip_blanks();
    if (p_ >= t_.size()) return false;
    if (t_[p_] == '>') {
      ++p_;
      open_.push_back(*element);
      return true;
    }
    if (t_[p_] == '/') {
      if (p_ + 1 >= t_.size() || t_[p_ + 1] != '>') return false;
      p_ += 2;
      if (open_.empty()) root_done_ = true;
      return handler_.end_element(depth);
    }
    if (!blank) return false;  // attributes are separated by blanks
    const auto attribute = name();
    if (!attribute || p_ >= t_.size() || t_[p_] != '=') return false;
    ++p_;
    if (!value(*attribute)) return false;
  }
}

bool Scanner::run() {
  // A NUL ends the text for the XML parser; such a file is left to it.
  if (t_.find('\0') != std::string_view::npos) return false;
  if (at("\xEF\xBB\xBF")) p_ = 3;
  // The root must come first: a declaration (which may name another encoding), a comment or
  // blanks before it are left to the XML parser, which skips them.
  if (p_ + 1 >= t_.size() || t_[p_] != '<' || !is(t_[p_ + 1], kNameStart)) return false;
  while (p_ < t_.size()) {
    if (t_[p_] != '<') {
      // Character data: ignored inside the root; only blanks may stand outside it.
      std::size_t next = t_.find('<', p_);
      if (next == std::string_view::npos) next = t_.size();
      if (open_.empty())
        for (std::size_t i = p_; i < next; ++i)
          if (!is(t_[i], kBlank)) return false;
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
    if (!ok) return false;
  }
  return root_done_ && open_.empty();
}

}  // namespace

bool scan_plain_xml(std::string& text, PlainXmlHandler& handler) { return Scanner(text, handler).run(); }

}  // namespace gs::util
