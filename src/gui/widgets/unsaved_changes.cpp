/*
 * Asks the exit-without-saving question only when something changed, and copies grid tables so
 * that a window can compare every cell with what it first showed.
 */
#include "gui/widgets/unsaved_changes.h"

#include "gui/app/message_helper.h"

namespace gs::gui {

bool may_drop_changes(QWidget* window, const project::AppState& state, bool changed, int text_index) {
  if (!changed) return true;
  return ask_question(window, Message{text_index, state.Lang_Table.text(text_index), MessageKind::Question},
                      DefaultButton::No);
}

void GridSnapshot::take(const std::vector<const util::GridTable*>& tables) {
  tables_.clear();
  tables_.reserve(tables.size());
  // Each table is copied by value, so later edits to the live tables leave the snapshot as it was
  // taken.
  for (const auto* t : tables) tables_.push_back(*t);
}

bool GridSnapshot::differs(const std::vector<const util::GridTable*>& tables) const {
  if (tables.size() != tables_.size()) return true;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const util::GridTable& now = *tables[i];
    const util::GridTable& then = tables_[i];
    if (now.row_count() != then.row_count() || now.total_columns() != then.total_columns()) return true;
    // Starts at row 1, past the titles; column 0 and hidden columns are compared too.
    for (int r = 1; r < now.row_count(); ++r)
      for (int c = 0; c < now.total_columns(); ++c)
        if (now.cell(r, c) != then.cell(r, c)) return true;
  }
  return false;
}

}  // namespace gs::gui
