#pragma once
// The one way the system reads and writes its XML files (settings, projects, tables, updater
// parameters), over pugixml.
//
// Reading: the first element of the document is the root; a declaration, comments, processing
// instructions or blanks before it are skipped (files the program writes never have anything
// there, so a file another tool wrote keeps its values). Texts and attributes are kept exactly as
// stored, blanks included. Only a regular file of at most util::kMaxFileBytes is read.
// Writing: no declaration, no indentation, the optional version comment right after the root,
// and the file is replaced atomically.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace gs::util {

// An element or other node of a loaded document; null when absent.
using XmlNode = pugi::xml_node;

struct XmlLoadResult {
  enum class Status { Ok, Missing, Unreadable, Malformed };
  Status status = Status::Missing;
  std::string error;     // parser's reason when malformed, why the file was not read when unreadable
  std::size_t line = 0;  // 1-based line of the error when malformed

  bool ok() const { return status == Status::Ok; }
};

class XmlDocument {
 public:
  // Loads a file. On anything but Ok the document is empty and root() is a null node. The file's
  // text is parsed where it was read, so names and values point into it rather than into a copy.
  XmlLoadResult load_file(const std::filesystem::path& path);
  XmlLoadResult load_string(std::string_view text);

  // The root element: the document's first element, whatever precedes it.
  pugi::xml_node root() const;

  // Starts a new document with `root_name` as its only top-level element and returns it.
  pugi::xml_node reset(const char* root_name);
  // Adds the comment that follows the root element ("SW_VERSION = 1.000" in table files).
  void add_comment_after_root(std::string_view text);

  // Serialises without declaration and without indentation.
  std::string to_string() const;
  // Atomic replace; returns an empty string on success, else the reason.
  std::string save_file(const std::filesystem::path& path) const;

  pugi::xml_document& document() { return doc_; }
  const pugi::xml_document& document() const { return doc_; }

 private:
  pugi::xml_document doc_;
  std::string file_text_;  // the text of a loaded file, which the document's strings point into
};

// Reads the text of an XML file: Ok with the text, Missing when the file does not exist,
// Unreadable (with the reason) when it cannot be read, is not a regular file or is too large.
XmlLoadResult read_xml_text(const std::filesystem::path& path, std::string& text);

// True for an element (false for text, comments and the null node).
inline bool is_element(XmlNode node) { return node.type() == pugi::node_element; }

// Text of a child element of `parent`, exactly as stored; nothing when the element is missing.
std::optional<std::string> child_text(pugi::xml_node parent, const char* name);
// Text of an attribute exactly as stored; nothing when the attribute is missing.
std::optional<std::string> attribute_text(pugi::xml_node node, const char* name);
// The element children of `parent` in file order; texts, comments and instructions between them
// are skipped.
std::vector<pugi::xml_node> child_elements(pugi::xml_node parent);
// Appends <name>text</name> to `parent`.
pugi::xml_node append_text_element(pugi::xml_node parent, const char* name, std::string_view text);
// Sets the text of the child element `name` of `parent`, adding the element when it is missing.
void set_child_text(pugi::xml_node parent, const char* name, std::string_view text);
// Appends an empty element <name/> to `parent`.
pugi::xml_node append_element(pugi::xml_node parent, const char* name);
// Adds the attribute name="text" to `node` (after the ones it has).
void append_attribute(pugi::xml_node node, const char* name, std::string_view text);

// The attributes of one element, read once, for code that asks an element for many of them (a
// builder reading thousands of rows). pugixml's attribute() compares names from the first
// attribute on every call; here each look-up starts where the previous one was found, so asking
// in about the order the element holds them costs a comparison or two. As with attribute(), the
// first of a repeated name is the one found. The views live as long as the document.
class ElementAttributes {
 public:
  ElementAttributes() = default;
  explicit ElementAttributes(XmlNode element);
  std::optional<std::string_view> find(std::string_view name) const;

  // Gathered one by one (a reader without a document): the next attribute, ignored when its name
  // is taken; false when no more fit.
  bool add(std::string_view name, std::string_view value);
  void clear() {
    count_ = 0;
    overflow_ = false;
    next_ = 0;
    seen_ = {};
  }

 private:
  struct Entry {
    std::string_view name, value;
    std::uint32_t key;  // the name's length and first two characters: most names differ there
  };
  static std::uint32_t key_of(std::string_view name) {
    const auto at = [&](std::size_t i) { return i < name.size() ? static_cast<unsigned char>(name[i]) : 0u; };
    return static_cast<std::uint32_t>(name.size()) << 16 | at(0) << 8 | at(1);
  }
  // Two names of one key are the same when their lengths (the key holds only the low bits) and the
  // rest after the first two characters are: short names compared in place, not by a library call.
  static bool same_tail(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 2; i < a.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  static constexpr std::size_t kCapacity = 48;
  XmlNode element_;  // asked directly when it has more attributes than fit
  std::array<Entry, kCapacity> entries_;
  // One bit per hash of a key gathered: a name is compared with the others only when its bit is
  // already set, so gathering stays linear in the attributes however many an element has.
  std::array<std::uint64_t, 4> seen_{};
  std::size_t count_ = 0;
  bool overflow_ = false;
  mutable std::size_t next_ = 0;  // where the next look-up starts
};

// Writes an XML text element by element, byte for byte as XmlDocument::to_string writes the same
// document (no declaration, no indentation, pugixml's escaping). For files of thousands of rows,
// where building the document first costs ten times the writing.
class XmlTextWriter {
 public:
  // "<name"; the start tag before it, if still open, gets its ">".
  void start(std::string_view name);
  // name="value" on the open start tag; the value escaped as the document would.
  void attribute(std::string_view name, std::string_view value);
  void attribute(std::string_view name, std::int64_t value);
  // Ends the element `name`: "/>" when nothing was written into it, else "</name>".
  void end(std::string_view name);
  // "<!--text-->", after what was written.
  void comment(std::string_view text);
  std::string take() { return std::move(text_); }

 private:
  void close_start_tag();
  std::string text_;
  bool start_open_ = false;  // a start tag waits for its ">" or "/>"
};

}  // namespace gs::util
