#pragma once
// A quick reader for XML text in the plain form the program writes its files: UTF-8, the root
// element first, then elements with attributes, comments and blanks between them. It reads such a
// text in place and reports what it finds as it goes, so no document tree is built: for a file of
// thousands of elements that is most of the time and memory reading takes.
//
// It reads only what it can read exactly as the XML parser would. Anything else (anything before
// the root, where a declaration may name another encoding; CDATA, a DOCTYPE, character
// references, line breaks or tabs inside a value, names outside ASCII, a NUL, or any fault at all)
// makes it give up, and the caller reads the file with the XML parser, which also names the fault
// (and skips what precedes the root as every reader does).
#include <cstddef>
#include <string>
#include <string_view>

namespace gs::util {

// What a plain-form reading reports, in document order. A handler may give up (return false);
// the reading then ends as if the text were not in the plain form.
class PlainXmlHandler {
 public:
  virtual ~PlainXmlHandler() = default;
  // An element begins at `depth` (0: the root). Its attributes follow, then its children.
  virtual bool start_element(std::size_t depth, std::string_view name) = 0;
  // An attribute of the element begun last, in the order the element holds them. Its value,
  // references decoded, was written in place into the text at `offset` and ended with '\0'.
  virtual bool attribute(std::string_view name, std::size_t offset, std::size_t size) = 0;
  // The element begun at `depth` ends: after its children, at once for an empty element.
  virtual bool end_element(std::size_t depth) = 0;
};

// Reads `text`, reporting to `handler`. False when the text is not in the plain form or the
// handler gave up; the text is written into either way, so a caller that then needs the XML
// parser reads the file again.
bool scan_plain_xml(std::string& text, PlainXmlHandler& handler);

}  // namespace gs::util
