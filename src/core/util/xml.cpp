#include "core/util/xml.h"

#include <algorithm>

#include "core/util/files.h"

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

}  // namespace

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
  comment.set_value(std::string(text).c_str());
}

std::string XmlDocument::to_string() const {
  StringWriter out;
  doc_.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return std::move(out.text);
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
  if (!text.empty()) element.text().set(std::string(text).c_str());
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
  child.text().set(std::string(text).c_str());
}

pugi::xml_node append_element(pugi::xml_node parent, const char* name) { return parent.append_child(name); }

void append_attribute(pugi::xml_node node, const char* name, std::string_view text) {
  node.append_attribute(name).set_value(text.data(), text.size());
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
  text_ += ' ';
  text_ += name;
  text_ += "=\"";
  // A value with a character the document escapes (or a NUL, where its value ends) is written by
  // the document itself, so both forms stay the same byte for byte; other values, nearly all of
  // them, are copied as they are.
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
  text_ += text;
  text_ += "-->";
}

}  // namespace gs::util
