#pragma once
// A quick reader for table files in the plain form the program writes them: UTF-8, the root
// element first, then elements with attributes, comments and blanks between them. It reads such a
// text in place: the cells point into the text itself, each value ended where its closing quote
// stood, so no document tree and no copy of the values is made. For a table of thousands of rows
// that is most of the time and memory reading takes.
//
// It reads only what it can read exactly as the XML parser would. Anything else (anything before
// the root, where a declaration may name another encoding; CDATA, a DOCTYPE, character
// references, line breaks or tabs inside a value, names outside ASCII, or any fault at all) makes
// it give up, and the caller reads the text with the XML parser, which also names the fault (and
// skips what precedes the root as every reader does).
#include <optional>
#include <string>

#include "core/tables/table_file.h"
#include "core/tables/table_schema.h"

namespace gs::tables {

// The content as the XML parser's reading would give it (status Ok), holding the text; or nothing
// when the text is not in the plain form. The text is written into either way, so a caller that
// needs the XML parser afterwards reads the file again.
std::optional<TableFileContent> scan_table_text(const TableSchema& schema, std::string text);

}  // namespace gs::tables
