#pragma once
// The texts the user sees, by language-table index, as code below the language table sees them.
// The language table (core/app/lang_table.h) is the one implementation; a rule here that composes
// a message takes this view of it, so the util layer never depends on the texts' layer.
#include <string>

namespace gs::util {

class TextsByIndex {
 public:
  // Text of an index; an index the table does not hold gives the empty text.
  virtual const std::string& text(int index) const = 0;

 protected:
  ~TextsByIndex() = default;
};

}  // namespace gs::util
