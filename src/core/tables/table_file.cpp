/*
 * Reads table files into a compact cell store, places their rows into a TableModel with notices
 * for unreadable files, missing tables and overflowing rows, and writes a model back as an XML
 * document. read_table_file tries the quick scanner first and falls back to the XML parser;
 * read_document then walks each schema section through section_holder and read_section. All
 * attribute texts of all sections go into one shared CellStore, as NUL-terminated strings
 * addressed by per-cell offsets that RowCells assigns and TableRow reads. The load entry points
 * clear the model, then place_rows copies cells, fills gaps from each column's if_missing and runs
 * the schema's after_load. Saving goes the other way: content_of takes each section's content rows
 * and build_table_document writes those columns present for the device type.
 */
#include "core/tables/table_file.h"

#include <algorithm>
#include <stdexcept>

#include "core/tables/table_scan.h"

namespace gs::tables {

namespace {

// The element holding a section's rows: the section element under the root, or the root itself
// for a table without sections. Null when the section is not in the document.
pugi::xml_node section_holder(const SectionSchema& section, pugi::xml_node root) {
  // A document with no element root, such as an empty one, gives a null holder for every section,
  // so every section reads as absent.
  if (root.type() != pugi::node_element) return {};
  return section.name.empty() ? root : root.child(std::string(section.name).c_str());
}

// Row i of a section is the i-th child element of its holder; other nodes (comments, text) are
// not rows.
TableSection read_section(const SectionSchema& section, pugi::xml_node holder,
                          const std::shared_ptr<CellStore>& store) {
  TableSection out;
  // present is kept apart from the row count: a section element with no rows is present, which
  // unreadable_notice treats differently from a missing one.
  out.present = static_cast<bool>(holder);
  if (!holder) return out;
  // Offsets of all sections are appended to the same store, so this section's rows start where the
  // previous section's ended.
  const std::size_t first = store->offsets.size();
  std::size_t count = 0;
  for (auto row = holder.first_child(); row; row = row.next_sibling()) {
    if (row.type() != pugi::node_element) continue;
    // Constructing RowCells appends one kMissing slot per schema column before any attribute of
    // the row is read.
    RowCells cells(section, *store);
    for (auto attr = row.first_attribute(); attr; attr = attr.next_attribute()) {
      // Null for an attribute the schema does not name or whose cell is already filled; such
      // attributes are skipped.
      auto* offset = cells.cell(attr.name());
      if (!offset) continue;
      *offset = static_cast<std::uint32_t>(store->text.size());
      // Values are stored back to back with a terminating NUL, e.g. "Y" then "pub" give the text
      // "Y\0pub\0" with offsets 0 and 2, which TableRow::at turns into views through c_str() plus
      // offset.
      store->text.append(attr.value()).push_back('\0');
    }
    ++count;
  }
  // count includes only element children, so comments and text between rows do not shift row
  // numbers.
  out.rows = TableRows(section, store, first, count);
  return out;
}

// A file that could not be read: its status and a section without rows for each of the table.
TableFileContent without_rows(const TableSchema& schema, util::XmlLoadResult status) {
  TableFileContent content;
  content.status = std::move(status);
  content.sections.resize(schema.sections.size());
  return content;
}

TableFileContent read_document(const TableSchema& schema, const util::XmlDocument& doc, util::XmlLoadResult status) {
  // A failed load keeps its status for unreadable_notice and gives every section as absent and
  // empty.
  if (!status.ok()) return without_rows(schema, std::move(status));
  TableFileContent content;
  content.status = std::move(status);
  // The root name is kept only for the wording of missing_table_text.
  if (doc.root().type() == pugi::node_element) content.root = doc.root().name();
  auto store = std::make_shared<CellStore>();
  for (const auto& section : schema.sections)
    content.sections.push_back(read_section(section, section_holder(section, doc.root()), store));
  return content;
}

TableFileContent read_with_parser(const TableSchema& schema, std::string_view xml_text) {
  util::XmlDocument doc;
  auto status = doc.load_string(xml_text);
  return read_document(schema, doc, std::move(status));
}

std::string file_label(const TableSchema& schema) { return "The file " + std::string(schema.file_name); }

const char* const kReplaces = " The table opens empty and OK replaces the file.";

LoadResult place_rows(TableModel& model, const TableFileContent& content) {
  LoadResult result;
  result.file_exists = content.exists();
  result.notice = unreadable_notice(model.schema(), content);
  // On a missing file or a notice the model stays as the caller cleared it and table_found stays
  // false.
  if (!content.exists() || result.notice) return result;
  result.table_found = true;

  for (int s = 0; s < model.section_count(); ++s) {
    const auto& section = content.section(s);
    const auto& columns = model.section_schema(s).columns;
    // Rows past the model's capacity are not placed but counted, for the warning below.
    const int placed = std::min<int>(static_cast<int>(section.rows.size()), model.rows(s));
    result.rows_beyond_capacity += static_cast<int>(section.rows.size()) - placed;
    for (int i = 0; i < placed; ++i) {
      const auto row = section.rows[static_cast<std::size_t>(i)];
      for (int c = 1; c <= static_cast<int>(columns.size()); ++c) {
        const auto value = row.at(c);
        // A cell without its attribute in the file takes the column's if_missing text rather than
        // staying empty.
        model.set_cell(s, i + 1, c, std::string(value.value_or(columns[static_cast<std::size_t>(c - 1)].if_missing)));
      }
    }
  }
  // after_load runs only once every cell is placed, and it also sees the raw file content.
  if (model.schema().after_load) model.schema().after_load(model, content);
  if (result.rows_beyond_capacity > 0)
    result.notice = Message{-1,
                            file_label(model.schema()) + " holds " + std::to_string(result.rows_beyond_capacity) +
                                " rows more than the table has (" + std::to_string(model.rows(0)) +
                                "): they are not shown, and OK saves the table without them.",
                            MessageKind::Warning};
  return result;
}

}  // namespace

std::optional<Message> unreadable_notice(const TableSchema& schema, const TableFileContent& content) {
  using Status = util::XmlLoadResult::Status;
  switch (content.status.status) {
    // A missing file is no notice: the editor simply opens empty.
    case Status::Missing: return std::nullopt;
    case Status::Malformed:
      return Message{-1,
                     file_label(schema) + " is not a well-formed XML document (line " +
                         std::to_string(content.status.line) + ": " + content.status.error + ")." + kReplaces,
                     MessageKind::Warning};
    case Status::Unreadable:
      return Message{-1, file_label(schema) + " cannot be read: " + content.status.error + "." + kReplaces,
                     MessageKind::Warning};
    case Status::Ok: break;
  }
  // One present section is enough for the document to count as holding the table.
  for (const auto& section : content.sections)
    if (section.present) return std::nullopt;
  return Message{-1, missing_table_text(schema, content) + kReplaces, MessageKind::Warning};
}

std::string missing_table_text(const TableSchema& schema, const TableFileContent& content) {
  // A table without sections finds its rows under any root, so only a table with sections gets here.
  const std::string expected(schema.root);
  const std::string root = content.root == expected ? "its root element <" + expected + ">"
                                                    : "its root element is <" + content.root +
                                                          ">, where the table's is <" + expected + ">, and it";
  return file_label(schema) + " does not hold this table: " + root + " holds no element <" +
         std::string(schema.sections[0].name) + ">.";
}

// Counts the rows the editor would keep: file rows capped at the grid size, then cut at the first
// empty key. E.g. 10 file rows, an 8-row grid and an empty key at index 5 give 5.
int file_content_rows(const SectionSchema& section, const TableEnv& env, const TableRows& rows) {
  const int held = std::min(static_cast<int>(rows.size()), section_rows(section, env));
  // A section without a key (every row saved, or rows paired by position) ends only at R.
  if (section.every_row_saved || section.key_column < 1) return held;
  const std::string_view if_missing = section.columns.at(static_cast<std::size_t>(section.key_column - 1)).if_missing;
  for (int r = 0; r < held; ++r)
    if (key_text_empty(section, rows[static_cast<std::size_t>(r)].at(section.key_column).value_or(if_missing)))
      return r;
  return held;
}

std::vector<int> file_row_counts(const TableFileContent& content) {
  std::vector<int> counts;
  counts.reserve(content.sections.size());
  for (const auto& section : content.sections) counts.push_back(static_cast<int>(section.rows.size()));
  return counts;
}

std::optional<Message> rows_beyond_content(const TableSchema& schema, const TableEnv& env,
                                           const TableFileContent& content) {
  for (std::size_t s = 0; s < schema.sections.size() && s < content.sections.size(); ++s) {
    const auto& section = schema.sections[s];
    const auto& rows = content.sections[s].rows;
    const int total = static_cast<int>(rows.size());
    const int content_rows = file_content_rows(section, env, rows);
    // Nothing is dropped for this section when the editor keeps every file row.
    if (content_rows == total) continue;
    const int first = content_rows + 1;
    const bool one = first == total;
    const std::string which = one ? "Row " + std::to_string(first)
                                  : "Rows " + std::to_string(first) + " to " + std::to_string(total);
    const std::string of = section.name.empty() ? std::string() : " of " + std::string(section.name);
    const std::string them = one ? "it" : "them";
    const int grid_rows = section_rows(section, env);
    std::string text;
    // The cut came from capacity, not from an empty key, e.g. 300 file rows and a 256-row grid
    // give "Rows 257 to 300 lie beyond the 256 rows".
    if (content_rows == grid_rows) {
      text = which + of + (one ? " lies" : " lie") + " beyond the " + std::to_string(grid_rows) +
             " rows its editor holds: the editor does not show " + them + " and drops " + them +
             " on OK, but the build reads " + them + ".";
    } else {
      // Reached only when file_content_rows cut at an empty key, so key_column is at least 1 here.
      const auto key = section.columns.at(static_cast<std::size_t>(section.key_column - 1)).attribute;
      text = "Row " + std::to_string(first) + of + " has an empty " + std::string(key) +
             ", which ends the table for its editor: " +
             (one ? std::string("the row is")
                  : "rows " + std::to_string(first) + " to " + std::to_string(total) + " are") +
             " dropped on OK, but the build reads " + them + ".";
    }
    // Only the first section with dropped rows is reported.
    return Message{-1, text, MessageKind::Error};
  }
  return std::nullopt;
}

RowCells::RowCells(const SectionSchema& section, CellStore& store)
    : section_(section), store_(store), first_(store.offsets.size()) {
  store.offsets.resize(first_ + section.columns.size(), CellStore::kMissing);
}

// The search starts at the column after the last match and wraps around, so attributes written in
// schema order match on the first step; with 3 columns and next_ at 2 it tries columns 2, 0, 1.
std::uint32_t* RowCells::cell(std::string_view attribute) {
  const std::size_t columns = section_.columns.size();
  for (std::size_t step = 0; step < columns; ++step) {
    const std::size_t c = next_ + step < columns ? next_ + step : next_ + step - columns;
    if (section_.columns[c].attribute != attribute) continue;
    next_ = c + 1;
    auto& offset = store_.offsets[first_ + c];
    // A cell already filled yields null, so an attribute repeated in a row keeps its first value.
    return offset == CellStore::kMissing ? &offset : nullptr;
  }
  return nullptr;
}

Cell TableRow::at(int column) const {
  // Columns are 1-based; column 0 or one past the schema throws rather than reading another row's
  // offsets.
  if (column < 1 || column > column_count()) throw std::out_of_range("no column " + std::to_string(column));
  const std::uint32_t offset = store_->offsets[first_ + static_cast<std::size_t>(column - 1)];
  if (offset == CellStore::kMissing) return std::nullopt;
  return std::string_view(store_->text.c_str() + offset);
}

Cell TableRow::get(std::string_view attribute) const {
  const int c = column_of(*section_, attribute);
  // column_of gives 0 for an attribute the schema lacks, read as a missing cell.
  return c == 0 ? std::nullopt : at(c);
}

std::string TableRow::value_or(std::string_view attribute, std::string_view fallback) const {
  return std::string(get(attribute).value_or(fallback));
}

TableFileContent read_table_file(const TableSchema& schema, const std::filesystem::path& path) {
  std::string text;
  auto status = util::read_xml_text(path, text);
  if (!status.ok()) return without_rows(schema, std::move(status));
  // A file in the plain form the program writes is read in place, without a document tree. The
  // quick reader writes into the text as it reads, so any other file is read again for the XML
  // parser, which also names what is wrong.
  if (auto quick = scan_table_text(schema, std::move(text))) return std::move(*quick);
  // The first read's text was moved into the scanner and may have been altered, so the file is
  // read again for the parser.
  status = util::read_xml_text(path, text);
  if (!status.ok()) return without_rows(schema, std::move(status));
  return read_with_parser(schema, text);
}

TableFileContent parse_table_text(const TableSchema& schema, std::string_view xml_text) {
  // The scanner gets a copy because it writes into its text, while xml_text stays intact for the
  // parser fallback.
  if (auto quick = scan_table_text(schema, std::string(xml_text))) return std::move(*quick);
  return read_with_parser(schema, xml_text);
}

TableFileContent read_table_document(const TableSchema& schema, const util::XmlDocument& document) {
  util::XmlLoadResult ok;
  // A document already parsed counts as a successful load, so only section presence can raise a
  // notice.
  ok.status = util::XmlLoadResult::Status::Ok;
  return read_document(schema, document, ok);
}

LoadResult load_table_content(TableModel& model, const TableFileContent& content) {
  // Clearing first keeps cells the file does not fill from holding earlier values.
  model.clear();
  return place_rows(model, content);
}

LoadResult load_table(TableModel& model, const std::filesystem::path& path) {
  model.clear();
  return place_rows(model, read_table_file(model.schema(), path));
}

LoadResult load_table_text(TableModel& model, std::string_view xml_text) {
  model.clear();
  return place_rows(model, parse_table_text(model.schema(), xml_text));
}

util::XmlDocument build_table_document(const TableSchema& schema, int device_type,
                                       const std::vector<SectionRows>& rows) {
  util::XmlDocument doc;
  auto root = doc.reset(std::string(schema.root).c_str());
  doc.add_comment_after_root(schema.version.at(device_type));
  for (std::size_t s = 0; s < schema.sections.size(); ++s) {
    const auto& section = schema.sections[s];
    // A named section's element is written even when it has no rows, so the saved file reads back
    // with that section present.
    auto holder = section.name.empty() ? root : root.append_child(std::string(section.name).c_str());
    if (s >= rows.size()) continue;
    const std::string row_element(section.row_element);
    for (const auto& cells : rows[s]) {
      auto row = holder.append_child(row_element.c_str());
      // Columns absent for the device type are left out of the file; a row shorter than the schema
      // writes empty values for its remaining columns.
      for (std::size_t c = 0; c < section.columns.size(); ++c)
        if (column_present(section.columns[c], device_type))
          util::append_attribute(row, std::string(section.columns[c].attribute).c_str(),
                                 c < cells.size() ? std::string_view(cells[c]) : std::string_view());
    }
  }
  return doc;
}

std::vector<SectionRows> content_of(const TableModel& model) {
  std::vector<SectionRows> out(static_cast<std::size_t>(model.section_count()));
  for (int s = 0; s < model.section_count(); ++s) {
    // Only the model's content rows are saved, so rows past them are left out of the file.
    const int n = model.content_rows(s);
    auto& rows = out[static_cast<std::size_t>(s)];
    rows.reserve(static_cast<std::size_t>(n));
    for (int r = 1; r <= n; ++r) {
      std::vector<std::string> cells;
      cells.reserve(static_cast<std::size_t>(model.column_count(s)));
      for (int c = 1; c <= model.column_count(s); ++c) cells.push_back(model.cell(s, r, c));
      rows.push_back(std::move(cells));
    }
  }
  return out;
}

std::string table_to_xml(const TableModel& model) {
  return build_table_document(model.schema(), model.env().device_type, content_of(model)).to_string();
}

std::string save_table(const TableModel& model, const std::filesystem::path& path) {
  return build_table_document(model.schema(), model.env().device_type, content_of(model)).save_file(path);
}

}  // namespace gs::tables
