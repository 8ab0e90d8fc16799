#pragma once
// The window every grid table editor is: a title panel, one grid (or one tab page per section
// of the table) on the shared grid editor, and the buttons OK, Cancel, Delete Row, Insert Row
// and, where the table has them, Copy Row and Paste Row. Everything it shows comes from the
// table's description (core/tables/table_schema.h): showing loads the project file into the
// grids, OK runs the table's check pass and writes the file whole, Cancel writes nothing.
//
// A table editor is this window with its texts; special behaviour goes into the hooks.
#include <QStringList>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/app/project_files.h"
#include "core/tables/pgn_frames.h"
#include "core/tables/table_model.h"
#include "gui/app/app_window.h"
#include "gui/widgets/grid_editor.h"
#include "gui/widgets/unsaved_changes.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace gs::gui {

class TitlePanel;

// Language-table indexes of a table editor's texts (-1: the window has no such text).
struct TableEditorTexts {
  int title = -1;        // window caption
  int description = -1;  // L_SW_Desc
  int ok = -1, cancel = -1, del_row = -1, ins_row = -1, copy_row = -1, paste_row = -1;
  int ok_hint = -1, cancel_hint = -1, del_hint = -1, ins_hint = -1, copy_hint = -1, paste_hint = -1;
  int delete_question = -1;  // "Are you sure to delete the Row number " (+ row)
};

struct TableEditorSetup {
  const tables::TableSchema* schema = nullptr;
  std::filesystem::path app::ProjectFiles::*file = nullptr;  // the project file it edits
  TableEditorTexts texts;
  bool row_buttons = true;    // Delete Row and Insert Row buttons (a table whose rows are positions has none)
  bool copy_paste = false;    // Copy Row and Paste Row buttons
  bool conveniences = false;  // Enter jump and double-click auto-size, as the settings say
  // The data bytes the rows take of the table's budget, shown under the grid; nullptr: no budget.
  tables::ByteUse (*byte_use)(const tables::TableModel&) = nullptr;
  int width = 900;  // client area
  int height = 520;
};

class TableEditorWindow : public AppWindow {
  Q_OBJECT
 public:
  TableEditorWindow(WindowContext& context, TableEditorSetup setup);
  ~TableEditorWindow() override;
  void Set_Lang() override;

  // What showing does: lays the grids out for the product and the project's ParGen.xml, clears
  // them and reads the file; a file the editor cannot show is reported once the window is up.
  void load();
  // The table's check pass on the grids; shows the first failure and returns false.
  bool Controllo_dati();

  void Btn_OKClick();
  // Cancel, Escape and the close box: asks before dropping changes made since the window was shown.
  void Btn_CancelClick();
  void reject() override;
  // True when a cell differs from what the window showed when it opened.
  bool has_changes() const;
  void Btn_DelRowClick();
  void Btn_InsRowClick();
  void Btn_CopyRowClick();
  void Btn_PasteRowClick();

  const tables::TableModel& model() const { return *model_; }
  tables::TableModel& model() { return *model_; }
  const tables::TableSchema& schema() const { return *setup_.schema; }
  std::filesystem::path file_path() const;
  GridEditor* grid(int section) const { return grids_.at(static_cast<std::size_t>(section)); }
  // The grid of the active tab page (the only grid of a one-section table).
  int active_section() const;
  GridEditor* active_grid() const { return grid(active_section()); }

  QTabWidget* PageControl1 = nullptr;  // only for tables with more than one section
  QPushButton* Btn_OK = nullptr;
  QPushButton* Btn_Cancel = nullptr;
  QPushButton* Btn_DelRow = nullptr;
  QPushButton* Btn_InsRow = nullptr;
  QPushButton* Btn_CopyRow = nullptr;
  QPushButton* Btn_PasteRow = nullptr;
  // The data bytes the rows take of the table's budget, on the tables that have one.
  QLabel* L_Byte_Use = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // The environment the grids are laid out for; by default the product and ParGen.xml's values.
  virtual tables::TableEnv environment() const;
  // After every load.
  virtual void after_load() {}
  // After the user changed a cell (grid column `grid_col`) or shifted rows (grid_col 0).
  virtual void table_changed(int section, int grid_col) {}
  // OK's writing, once the checks passed: the file replaced whole. Shows what went wrong and
  // returns false to keep the window open.
  virtual bool save();
  // Delete Row and Insert Row as applied to a section's grid since the window was last shown.
  const std::vector<util::RowOperation>& row_operations(int section) const {
    return row_operations_.at(static_cast<std::size_t>(section));
  }

 private:
  void lay_out_grids();
  std::vector<GridColumnView> column_views(int section) const;
  QStringList column_titles(int section) const;
  QStringList column_hints(int section) const;
  // The mend for rows after a gap: asks before OK drops non-empty rows. False: stay in the grid.
  bool confirm_dropped_rows();
  // The keyboard goes to the current cell of the active page's grid.
  void focus_grid();
  void show_byte_use();
  std::vector<const util::GridTable*> tables() const;

  TableEditorSetup setup_;
  std::unique_ptr<tables::TableModel> model_;
  std::vector<std::vector<QStringList>> items_;  // combo entries by section and column - 1
  TitlePanel* title_ = nullptr;
  std::vector<GridEditor*> grids_;
  std::vector<QWidget*> pages_;
  std::vector<std::vector<util::RowOperation>> row_operations_;  // by section
  GridSnapshot shown_;                                           // the grids as loaded
};

}  // namespace gs::gui
