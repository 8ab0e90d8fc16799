#include "core/util/xml.h"

#include <algorithm>
#include <cstdio>

#include "core/util/files.h"
#include "core/util/xml_text.h"

namespace gs::util {

namespace {
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_declaration |
                                   pugi::parse_comments | pugi::parse_pi;

XmlLoadResult from_pugi(const pugi::xml_parse_result& r, std::string_view text) {
  XmlLoadResult result;
  if (r) {
    result.status = XmlLoadResult::Status::Ok;
    return result;
  }
  result.status = XmlLoadResult::Status::Malformed;
  result.error = r.description();
  std::size_t line = 1;
  const auto end = std::min<std::size_t>(static_cast<std::size_t>(r.offset), text.size());
  for (std::size_t i = 0; i < end; ++i)
    if (text[i] == '\n') ++line;
  result.line = line;
  return result;
}

// Collects pugixml's output in a string: a string stream costs twenty times the serializing
// itself on a large document.
struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// Bytes of the character XML 1.0 can hold that starts at text[i], or 0 when the byte there starts
// none: a control character other than tab, line feed and carriage return, a byte that does not
// begin a well-formed UTF-8 sequence (overlong forms and surrogates included), U+FFFE, U+FFFF.
std::size_t xml_char_at(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
  const unsigned c = byte(0);
  if (c < 0x80) return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' ? 1 : 0;
  const auto tail = [&](std::size_t k) { return (byte(k) & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned c1 = byte(1);
    if (!tail(1) || !tail(2)) return 0;
    if (c == 0xE0 && c1 < 0xA0) return 0;                      // overlong
    if (c == 0xED && c1 >= 0xA0) return 0;                     // a surrogate
    if (c == 0xEF && c1 == 0xBF && byte(2) >= 0xBE) return 0;  // U+FFFE, U+FFFF
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned c1 = byte(1);
    if (!tail(1) || !tail(2) || !tail(3)) return 0;
    if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) return 0;  // overlong, above U+10FFFF
    return 4;
  }
  return 0;
}

void append_hex_byte(std::string& out, unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", c);
  out += buf;
}

// Appends the character at text[i] when XML 1.0 holds it, else its first byte as \xNN; returns
// where the next character starts.
std::size_t append_xml_char(std::string& out, std::string_view text, std::size_t i) {
  if (const std::size_t n = xml_char_at(text, i)) {
    out.append(text, i, n);
    return i + n;
  }
  append_hex_byte(out, static_cast<unsigned char>(text[i]));
  return i + 1;
}

// pugixml writes a control character of a text or attribute as the reference "&#" + two decimal
// digits + ";". XML 1.0 allows such a reference only to tab, line feed and carriage return; the
// length of a reference to any other character there, else 0.
std::size_t control_reference_at(std::string_view text, std::size_t i) {
  if (i + 5 > text.size() || text[i] != '&' || text[i + 1] != '#' || text[i + 4] != ';') return 0;
  const char d1 = text[i + 2], d2 = text[i + 3];
  if (d1 < '0' || d1 > '3' || d2 < '0' || d2 > '9') return 0;
  const int value = (d1 - '0') * 10 + (d2 - '0');
  return value < 0x20 && value != '\t' && value != '\n' && value != '\r' ? 5 : 0;
}

// The serialised document with every character XML 1.0 cannot hold written as \xNN: the texts
// set through this file's helpers hold none; a value set on the document directly might.
std::string xml_safe_output(std::string text) {
  const auto unsafe_at = [&](std::size_t i) {
    return text[i] == '&' ? control_reference_at(text, i) != 0 : xml_char_at(text, i) == 0;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x80 && c != '&') {
      ++i;
      continue;
    }
    if (unsafe_at(i)) break;
    i += c == '&' ? 1 : xml_char_at(text, i);
  }
  if (i == text.size()) return text;
  std::string out(text, 0, i);
  while (i < text.size()) {
    if (const std::size_t ref = control_reference_at(text, i)) {
      append_hex_byte(out, static_cast<unsigned char>((text[i + 2] - '0') * 10 + (text[i + 3] - '0')));
      i += ref;
    } else {
      i = append_xml_char(out, text, i);
    }
  }
  return out;
}

}  // namespace

bool xml_holds(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = xml_char_at(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string xml_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) i = append_xml_char(out, text, i);
  return out;
}

XmlLoadResult XmlDocument::load_string(std::string_view text) {
  doc_.reset();
  file_text_.clear();
  const auto r = doc_.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_auto);
  auto result = from_pugi(r, text);
  if (!result.ok()) doc_.reset();
  return result;
}

XmlLoadResult XmlDocument::load_file(const std::filesystem::path& path) {
  doc_.reset();
  file_text_.clear();
  const auto read = read_xml_text(path, file_text_);
  if (!read.ok()) return read;
  // Parsing in place writes into the text (ends of names, decoded references), so the line of an
  // error is counted in a fresh copy of the file.
  const auto r = doc_.load_buffer_inplace(file_text_.data(), file_text_.size(), kParseOptions, pugi::encoding_auto);
  if (r) return from_pugi(r, {});
  doc_.reset();
  file_text_.clear();
  const auto original = read_file(path);
  return from_pugi(r, original ? std::string_view(*original) : std::string_view{});
}

pugi::xml_node XmlDocument::root() const { return doc_.document_element(); }

pugi::xml_node XmlDocument::reset(const char* root_name) {
  doc_.reset();
  return doc_.append_child(root_name);
}

void XmlDocument::add_comment_after_root(std::string_view text) {
  auto comment = doc_.append_child(pugi::node_comment);
  comment.set_value(xml_text(text).c_str());
}

std::string XmlDocument::to_string() const {
  StringWriter out;
  doc_.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return xml_safe_output(std::move(out.text));
}

std::string XmlDocument::save_file(const std::filesystem::path& path) const {
  return write_file_atomic(path, to_string());
}

XmlLoadResult read_xml_text(const std::filesystem::path& path, std::string& text) {
  text.clear();
  auto read = read_regular_file(path);
  switch (read.status) {
    case FileRead::Status::Ok: text = std::move(read.content); return {XmlLoadResult::Status::Ok, {}, 0};
    case FileRead::Status::Missing: return {XmlLoadResult::Status::Missing, {}, 0};
    default: return {XmlLoadResult::Status::Unreadable, std::move(read.reason), 0};
  }
}

std::optional<std::string> child_text(pugi::xml_node parent, const char* name) {
  if (!parent) return std::nullopt;
  auto child = parent.child(name);
  if (!child) return std::nullopt;
  return std::string(child.text().get());
}

std::optional<std::string> attribute_text(pugi::xml_node node, const char* name) {
  if (!node) return std::nullopt;
  auto attr = node.attribute(name);
  if (!attr) return std::nullopt;
  return std::string(attr.value());
}

pugi::xml_node append_text_element(pugi::xml_node parent, const char* name, std::string_view text) {
  auto element = parent.append_child(name);
  if (!text.empty()) element.text().set(xml_text(text).c_str());
  return element;
}

std::vector<pugi::xml_node> child_elements(pugi::xml_node parent) {
  std::vector<pugi::xml_node> elements;
  for (auto child : parent.children())
    if (child.type() == pugi::node_element) elements.push_back(child);
  return elements;
}

void set_child_text(pugi::xml_node parent, const char* name, std::string_view text) {
  auto child = parent.child(name);
  if (!child) child = parent.append_child(name);
  child.text().set(xml_text(text).c_str());
}

pugi::xml_node append_element(pugi::xml_node parent, const char* name) { return parent.append_child(name); }

void append_attribute(pugi::xml_node node, const char* name, std::string_view text) {
  if (xml_holds(text)) {
    node.append_attribute(name).set_value(text.data(), text.size());
  } else {
    const std::string safe = xml_text(text);
    node.append_attribute(name).set_value(safe.data(), safe.size());
  }
}

ElementAttributes::ElementAttributes(XmlNode element) : element_(element) {
  for (auto a = element.first_attribute(); a; a = a.next_attribute())
    if (!add(a.name(), a.value())) {
      overflow_ = true;  // the rest is looked up in the document
      return;
    }
}

bool ElementAttributes::add(std::string_view name, std::string_view value) {
  const std::uint32_t key = key_of(name);
  const std::uint32_t hash = (key * 0x9E3779B1u) >> 24;  // 0..255
  std::uint64_t& word = seen_[hash >> 6];
  const std::uint64_t bit = std::uint64_t{1} << (hash & 63);
  if (word & bit) {
    for (std::size_t i = 0; i < count_; ++i)
      if (entries_[i].key == key && same_tail(entries_[i].name, name)) return true;
  }
  word |= bit;
  if (count_ == kCapacity) return false;
  Entry& entry = entries_[count_++];
  entry.name = name;
  entry.value = value;
  entry.key = key;
  return true;
}

std::optional<std::string_view> ElementAttributes::find(std::string_view name) const {
  if (overflow_) {
    const auto a = element_.attribute(std::string(name).c_str());
    if (!a) return std::nullopt;
    return std::string_view(a.value());
  }
  const std::uint32_t key = key_of(name);
  for (std::size_t k = 0; k < count_; ++k) {
    const std::size_t i = next_ + k < count_ ? next_ + k : next_ + k - count_;
    if (entries_[i].key == key && same_tail(entries_[i].name, name)) {
      next_ = i + 1;
      return entries_[i].value;
    }
  }
  return std::nullopt;
}

void XmlTextWriter::close_start_tag() {
  if (start_open_) text_ += '>';
  start_open_ = false;
}

void XmlTextWriter::start(std::string_view name) {
  close_start_tag();
  text_ += '<';
  text_ += name;
  start_open_ = true;
}

void XmlTextWriter::attribute(std::string_view name, std::string_view value) {
  std::string safe;
  if (!xml_holds(value)) {
    safe = xml_text(value);
    value = safe;
  }
  text_ += ' ';
  text_ += name;
  text_ += "=\"";
  // A value with a character the document escapes is written by the document itself, so both
  // forms stay the same byte for byte; other values, nearly all of them, are copied as they are.
  const bool plain = std::none_of(value.begin(), value.end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
  });
  if (plain) {
    text_ += value;
  } else {
    XmlDocument one;
    append_attribute(one.reset("a"), "v", value);
    const std::string element = one.to_string();  // <a v="..."/>
    const std::size_t first = element.find('"') + 1;
    text_.append(element, first, element.rfind('"') - first);
  }
  text_ += '"';
}

void XmlTextWriter::attribute(std::string_view name, std::int64_t value) {
  attribute(name, std::string_view(std::to_string(value)));
}

void XmlTextWriter::end(std::string_view name) {
  if (start_open_) {
    text_ += "/>";
    start_open_ = false;
    return;
  }
  text_ += "</";
  text_ += name;
  text_ += '>';
}

void XmlTextWriter::comment(std::string_view text) {
  close_start_tag();
  text_ += "<!--";
  text_ += xml_text(text);
  text_ += "-->";
}

}  // namespace gs::util
