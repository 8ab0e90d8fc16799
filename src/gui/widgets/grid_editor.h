#pragma once
// The grid editor every table editor uses: a view over a core GridTable (row 0 the titles, column
// 0 the row numbers, hidden columns after the visible ones) with typed columns, row shifting,
// the one-row clipboard shared by all editors, the Enter jump and the double-click auto-size.
// Only the rows on screen are drawn, so a table of a thousand rows shows at once.
#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <vector>

#include "core/project/app_state.h"
#include "core/util/grid_model.h"

namespace gs::gui {

// How a data column shows (its kind, hidden or not, comes from the GridTable).
struct GridColumnView {
  QString title = {};      // title row text
  QString hint = {};       // header hint
  int max_length = 0;      // edit length in characters, 0: unlimited
  QStringList items = {};  // entries of a drop-down column
  int width = 80;          // pixels
};

// The table model: data rows 1.. and visible columns 1.. of the GridTable.
class GridTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GridTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void set_table(util::GridTable* table, std::vector<GridColumnView> columns);
  util::GridTable* table() const { return table_; }
  const GridColumnView& column_view(int grid_col) const { return columns_.at(static_cast<std::size_t>(grid_col - 1)); }
  void set_column_view(int grid_col, GridColumnView view);
  // After the table's cells were changed outside the model.
  void reload();
  void rows_changed(int first_grid_row, int last_grid_row);
  // Empties a cell of any kind but read-only; true when it is empty now.
  bool clear_cell(const QModelIndex& index);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  util::GridTable* table_ = nullptr;
  std::vector<GridColumnView> columns_;  // by grid column - 1, hidden ones included
};

class GridEditor : public QTableView {
  Q_OBJECT
 public:
  static constexpr int Row_Height = 22;

  GridEditor(project::AppState& state, QWidget* parent = nullptr);

  // Shows a table; `columns` describe the data columns 1.. in grid order (hidden ones last).
  // The table must outlive the editor or be replaced before it goes.
  void set_table(util::GridTable* table, std::vector<GridColumnView> columns);
  util::GridTable* table() const { return model_->table(); }
  GridTableModel* grid_model() const { return model_; }
  // New titles and hints (Set_Lang of the editor window).
  void set_titles(const QStringList& titles, const QStringList& hints = {});
  // After the table was loaded or changed outside the editor.
  void reload();
  // Writes a cell edit still open into the table (before a check pass or a save).
  void commit_edits();

  // The current cell in grid numbering (row 1.., column 1..); row 0 when there is none.
  int current_row() const;
  int current_col() const;
  void set_current_cell(int row, int col);

  // Row operations on the current row. Delete asks nothing: the editors ask before it.
  void Del_Row_Shift();
  void Ins_Row_Shift();
  // Copies the current row into the shared clipboard and marks this grid as copied from.
  void Copy_Row();
  // Pastes the shared clipboard into the current row (messages 1102, 1101 and question 1100).
  void Paste_Row();
  bool copied() const { return copied_; }
  void set_copied(bool copied) { copied_ = copied; }

  // The Enter jump and the title double-click, for the editors that wire them (on by default);
  // typing into cells and Delete work the same in every grid.
  void set_conveniences(bool on) { conveniences_ = on; }
  bool conveniences() const { return conveniences_; }
  // Double-click on the title of a column: fits the column to its widest text when the
  // Double_Click_Auto_Size setting is on.
  void Grid_Dbl_Click(int grid_col);
  // Enter: moves to the next cell when the Enable_Jump_Field_Tables setting is on. True when the
  // key was consumed.
  bool Grid_Key_Jump(int key);
  // Empties the current cell (Delete): a check box goes back to never ticked, a read-only cell
  // stays as it is.
  void clear_current_cell();
  // Does nothing: typing edits the current cell and never searches the rows.
  void keyboardSearch(const QString& search) override;

 signals:
  void cell_edited(int row, int col);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  void apply_widths();
  project::AppState& state_;
  GridTableModel* model_;
  bool copied_ = false;
  bool conveniences_ = true;
};

}  // namespace gs::gui
