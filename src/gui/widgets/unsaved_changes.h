#pragma once
// The question a window asks before Cancel, Escape or its close box drop what the user changed
// since the window was shown: "Do you want to exit without saving changes?", No by default. Every
// editor window asks it the same way, with its own text index where it has one.
#include <vector>

#include "core/project/app_state.h"
#include "core/util/grid_model.h"

class QWidget;

namespace gs::gui {

// The text Set Communication asks with; the table editors ask with the same.
inline constexpr int kExitWithoutSavingText = 187;

// True when the window may close: nothing was changed, or the user answered Yes.
bool may_drop_changes(QWidget* window, const project::AppState& state, bool changed,
                      int text_index = kExitWithoutSavingText);

// The cells of grids as they were when a window showed them, to tell whether anything changed.
class GridSnapshot {
 public:
  void take(const std::vector<const util::GridTable*>& tables);
  // True when a table differs from its snapshot in any cell (row numbers and hidden cells too).
  bool differs(const std::vector<const util::GridTable*>& tables) const;

 private:
  std::vector<util::GridTable> tables_;
};

}  // namespace gs::gui
