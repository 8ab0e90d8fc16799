#include "core/tables/table_scan.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/util/xml_scan.h"

namespace gs::tables {

namespace {

// Places what the quick reader finds into a table's cells: the sections found by name under the
// root (or the root's own rows for a table without sections), each row's attributes into the
// cells of their columns.
class TableHandler : public util::PlainXmlHandler {
 public:
  TableHandler(const TableSchema& schema, std::shared_ptr<CellStore> store)
      : schema_(schema), store_(std::move(store)), sections_(schema.sections.size()) {}

  // False when the schema's sections cannot be told apart by the reader (several without a name).
  bool prepare() {
    for (const auto& section : schema_.sections)
      if (section.name.empty()) {
        if (schema_.sections.size() != 1) return false;
        rows_under_root_ = true;
      }
    // Room for a row at every element, so the cells never move while reading.
    std::size_t widest = 0;
    for (const auto& section : schema_.sections) widest = std::max(widest, section.columns.size());
    const auto elements = static_cast<std::size_t>(std::count(store_->text.begin(), store_->text.end(), '<'));
    store_->offsets.reserve(elements * widest);
    return true;
  }

  bool start_element(std::size_t depth, std::string_view name) override {
    // What the element is: the root, a section of the table, a row of a section, or anything else.
    int holds = -1;
    int row_of = -1;
    if (open_.empty()) {
      root_ = name;
      if (rows_under_root_) holds = 0;
    } else if (open_.back() >= 0) {
      row_of = open_.back();
    } else if (depth == 1 && !rows_under_root_) {
      holds = section_named(name);
    }
    if (holds >= 0) sections_[static_cast<std::size_t>(holds)] = {true, store_->offsets.size(), 0};
    cells_.reset();
    if (row_of >= 0) {
      cells_.emplace(schema_.sections[static_cast<std::size_t>(row_of)], *store_);
      ++sections_[static_cast<std::size_t>(row_of)].rows;
    }
    open_.push_back(holds);
    return true;
  }

  bool attribute(std::string_view name, std::size_t offset, std::size_t) override {
    if (cells_)
      if (auto* cell = cells_->cell(name)) *cell = static_cast<std::uint32_t>(offset);
    return true;
  }

  bool end_element(std::size_t) override {
    open_.pop_back();
    cells_.reset();
    return true;
  }

  TableFileContent content() const {
    TableFileContent content;
    content.status.status = util::XmlLoadResult::Status::Ok;
    content.root = root_;
    for (std::size_t s = 0; s < schema_.sections.size(); ++s) {
      const auto& found = sections_[s];
      TableSection section;
      section.present = found.present;
      if (found.present) section.rows = TableRows(schema_.sections[s], store_, found.first_cell, found.rows);
      content.sections.push_back(std::move(section));
    }
    return content;
  }

 private:
  struct SectionFound {
    bool present = false;
    std::size_t first_cell = 0;
    std::size_t rows = 0;
  };

  // The section a child of the root of this name holds (the first such child only), or -1.
  int section_named(std::string_view element) const {
    for (std::size_t s = 0; s < schema_.sections.size(); ++s)
      if (schema_.sections[s].name == element && !sections_[s].present) return static_cast<int>(s);
    return -1;
  }

  const TableSchema& schema_;
  std::shared_ptr<CellStore> store_;
  std::vector<SectionFound> sections_;
  std::vector<int> open_;  // per open element, the section whose rows are its children, or -1
  std::optional<RowCells> cells_;
  bool rows_under_root_ = false;  // a table without sections: the root's children are its rows
  std::string root_;              // the root element's name
};

}  // namespace

std::optional<TableFileContent> scan_table_text(const TableSchema& schema, std::string text) {
  auto store = std::make_shared<CellStore>();
  store->text = std::move(text);
  TableHandler handler(schema, store);
  if (!handler.prepare() || !util::scan_plain_xml(store->text, handler)) return std::nullopt;
  return handler.content();
}

}  // namespace gs::tables
