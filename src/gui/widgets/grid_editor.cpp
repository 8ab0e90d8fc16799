#include "gui/widgets/grid_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <algorithm>

#include "gui/app/app_window.h"
#include "gui/app/message_helper.h"

namespace gs::gui {

using util::ColumnKind;

namespace {

const QColor kReadOnlyBackground(236, 236, 236);

// The cell editor of a drop-down list column. Typing picks the entry whose name starts with the
// text typed since the editor opened ("Int 2" picks "Int 2 bytes"; the blank is part of the
// name, so Space types a blank instead of opening the list and taking the keys that follow);
// Backspace takes the last character back. A text that starts no entry starts again from the
// key just typed. The list opens with Alt+Down or F4, as every drop-down does.
class ListCellEditor : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && event->key() == Qt::Key_Backspace) {
      typed_.chop(1);
      pick(typed_);
      event->accept();
      return;
    }
    const QString text = event->text();
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
      if (!pick(typed_ + text)) pick(text);
      event->accept();
      return;
    }
    QComboBox::keyPressEvent(event);
  }

 private:
  // Selects the first entry starting with `prefix` (letter case ignored); false when none does.
  bool pick(const QString& prefix) {
    if (prefix.isEmpty()) {
      typed_.clear();
      return true;
    }
    for (int i = 0; i < count(); ++i) {
      if (itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
        typed_ = prefix;
        setCurrentIndex(i);
        return true;
      }
    }
    return false;
  }

  QString typed_;
};

// Cell editors by column kind: a line edit with the column's length, or a drop-down (editable
// for the free-text kind). Check boxes are ticked in place and need no editor.
class GridDelegate : public QStyledItemDelegate {
 public:
  GridDelegate(GridTableModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int col = index.column() + 1;
    const auto kind = model_->table()->column(col).kind;
    const auto& view = model_->column_view(col);
    if (kind == ColumnKind::ComboList || kind == ColumnKind::ComboEdit) {
      auto* combo = kind == ColumnKind::ComboList ? new ListCellEditor(parent) : new QComboBox(parent);
      combo->setEditable(kind == ColumnKind::ComboEdit);
      combo->addItems(view.items);
      if (combo->lineEdit() && view.max_length > 0) combo->lineEdit()->setMaxLength(view.max_length);
      combo->setFrame(false);
      return combo;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (view.max_length > 0) edit->setMaxLength(view.max_length);
    return edit;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      const int i = combo->findText(text);
      if (combo->isEditable())
        combo->setEditText(text);
      else
        combo->setCurrentIndex(i);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      edit->setText(text);
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      if (combo->isEditable())
        model->setData(index, combo->currentText(), Qt::EditRole);
      else if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentText(), Qt::EditRole);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      model->setData(index, edit->text(), Qt::EditRole);
    }
  }

 private:
  GridTableModel* model_;
};

}  // namespace

// ---- model -------------------------------------------------------------------------------------

void GridTableModel::set_table(util::GridTable* table, std::vector<GridColumnView> columns) {
  beginResetModel();
  table_ = table;
  columns_ = std::move(columns);
  if (table_) columns_.resize(static_cast<std::size_t>(table_->total_columns() - 1));
  endResetModel();
}

void GridTableModel::set_column_view(int grid_col, GridColumnView view) {
  columns_.at(static_cast<std::size_t>(grid_col - 1)) = std::move(view);
  if (grid_col < (table_ ? table_->visible_count() : 0))
    emit headerDataChanged(Qt::Horizontal, grid_col - 1, grid_col - 1);
}

void GridTableModel::reload() {
  beginResetModel();
  endResetModel();
}

void GridTableModel::rows_changed(int first_grid_row, int last_grid_row) {
  if (!table_ || columnCount() == 0) return;
  emit dataChanged(index(first_grid_row - 1, 0), index(last_grid_row - 1, columnCount() - 1));
  emit headerDataChanged(Qt::Vertical, first_grid_row - 1, last_grid_row - 1);
}

bool GridTableModel::clear_cell(const QModelIndex& index) {
  if (!table_ || !index.isValid()) return false;
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  if (table_->column(col).kind == ColumnKind::ReadOnly) return false;
  if (!table_->cell(row, col).empty()) {
    table_->set_cell(row, col, {});
    emit dataChanged(index, index);
  }
  return true;
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !table_ ? 0 : table_->row_count() - 1;
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !table_ ? 0 : table_->visible_count() - 1;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
  if (!table_ || !index.isValid()) return {};
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  const auto kind = table_->column(col).kind;
  const std::string& cell = table_->cell(row, col);
  switch (role) {
    case Qt::DisplayRole: return kind == ColumnKind::CheckBox ? QVariant() : QVariant(to_qstring(cell));
    case Qt::EditRole: return to_qstring(cell);
    case Qt::CheckStateRole:
      // Ticked only for exactly "Y"; "N" and a never-touched empty cell show cleared.
      if (kind != ColumnKind::CheckBox) return {};
      return cell == "Y" ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
      if (kind == ColumnKind::ReadOnly) return kReadOnlyBackground;
      return {};
    default: return {};
  }
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!table_ || !index.isValid()) return false;
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  const auto kind = table_->column(col).kind;
  std::string text;
  if (kind == ColumnKind::CheckBox) {
    if (role != Qt::CheckStateRole) return false;
    text.assign(1, value.value<Qt::CheckState>() == Qt::Checked ? 'Y' : 'N');
  } else {
    if (role != Qt::EditRole || kind == ColumnKind::ReadOnly) return false;
    QString s = value.toString();
    const int max = column_view(col).max_length;
    if (max > 0 && s.size() > max) s.truncate(max);
    if (kind == ColumnKind::ComboList && !s.isEmpty() && !column_view(col).items.contains(s)) return false;
    text = to_std(s);
  }
  if (table_->cell(row, col) == text) return true;
  table_->set_cell(row, col, std::move(text));
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
  if (!table_ || !index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  switch (table_->column(index.column() + 1).kind) {
    case ColumnKind::CheckBox: return f | Qt::ItemIsUserCheckable;
    case ColumnKind::ReadOnly: return f;
    default: return f | Qt::ItemIsEditable;
  }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!table_) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= columnCount()) return {};
    const auto& view = column_view(section + 1);
    if (role == Qt::DisplayRole) return view.title;
    if (role == Qt::ToolTipRole && !view.hint.isEmpty()) return view.hint;
    return {};
  }
  if (role != Qt::DisplayRole || section < 0 || section >= rowCount()) return {};
  // Column 0 holds the row numbers as the editor wrote them.
  return to_qstring(table_->cell(section + 1, 0));
}

// ---- view --------------------------------------------------------------------------------------

GridEditor::GridEditor(project::AppState& state, QWidget* parent)
    : QTableView(parent), state_(state), model_(new GridTableModel(this)) {
  setModel(model_);
  setItemDelegate(new GridDelegate(model_, this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  // Fixed row heights: the view never measures rows that are not on screen.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(Row_Height);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setMinimumWidth(40);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  // The title row's double-click is the auto-size of the settings, not the view's own.
  disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, nullptr, nullptr);
  connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
          [this](int section) { Grid_Dbl_Click(section + 1); });
  connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int section) { Grid_Dbl_Click(section + 1); });
  connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
    if (a == b) emit cell_edited(a.row() + 1, a.column() + 1);
  });
}

void GridEditor::set_table(util::GridTable* table, std::vector<GridColumnView> columns) {
  model_->set_table(table, std::move(columns));
  apply_widths();
}

void GridEditor::set_titles(const QStringList& titles, const QStringList& hints) {
  if (!table()) return;
  for (int c = 1; c < table()->total_columns(); ++c) {
    GridColumnView view = model_->column_view(c);
    if (c - 1 < titles.size()) view.title = titles[c - 1];
    if (c - 1 < hints.size()) view.hint = hints[c - 1];
    model_->set_column_view(c, std::move(view));
  }
  for (int c = 1; c < table()->visible_count(); ++c)
    if (columnWidth(c - 1) < horizontalHeader()->sectionSizeHint(c - 1))
      setColumnWidth(c - 1, horizontalHeader()->sectionSizeHint(c - 1));
}

void GridEditor::apply_widths() {
  if (!table()) return;
  // A column is at least as wide as its title, in whatever language the title is.
  for (int c = 1; c < table()->visible_count(); ++c)
    setColumnWidth(c - 1, std::max(model_->column_view(c).width, horizontalHeader()->sectionSizeHint(c - 1)));
}

void GridEditor::reload() {
  const int row = current_row();
  const int col = current_col();
  model_->reload();
  if (row > 0) set_current_cell(row, col);
}

void GridEditor::commit_edits() {
  const QModelIndex index = currentIndex();
  if (!index.isValid()) return;
  if (QWidget* editor = indexWidget(index)) {
    commitData(editor);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

int GridEditor::current_row() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() + 1 : 0;
}

int GridEditor::current_col() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.column() + 1 : 0;
}

void GridEditor::set_current_cell(int row, int col) {
  const QModelIndex i = model_->index(row - 1, col - 1);
  if (!i.isValid()) return;
  setCurrentIndex(i);
  scrollTo(i);
}

void GridEditor::Del_Row_Shift() {
  const int row = current_row();
  if (!table() || row < 1) return;
  commit_edits();
  table()->Del_Row_Shift(row);
  model_->rows_changed(row, table()->row_count() - 1);
}

void GridEditor::Ins_Row_Shift() {
  const int row = current_row();
  if (!table() || row < 1) return;
  commit_edits();
  table()->Ins_Row_Shift(row);
  model_->rows_changed(row, table()->row_count() - 1);
}

void GridEditor::Copy_Row() {
  const int row = current_row();
  if (!table() || row < 1) return;
  commit_edits();
  util::Copy_Row(*table(), row, state_.Row_Clipboard);
  copied_ = true;
}

void GridEditor::Paste_Row() {
  const int row = current_row();
  if (!table() || row < 1) return;
  commit_edits();
  const auto error = util::Paste_Row(*table(), row, copied_, state_.Row_Clipboard, state_.Lang_Table,
                                     [this](const Message& q) { return ask_question(this, q); });
  if (error) {
    show_message(this, *error);
    return;
  }
  model_->rows_changed(row, row);
}

void GridEditor::Grid_Dbl_Click(int grid_col) {
  if (!conveniences_ || !state_.settings.double_click_auto_size || !table() || grid_col < 1 ||
      grid_col >= table()->visible_count())
    return;
  // The widest text of the column, title included, plus the cell's own padding.
  const QFontMetrics cells(font());
  const QFontMetrics title(horizontalHeader()->font());
  int widest = title.horizontalAdvance(model_->column_view(grid_col).title);
  for (int r = 1; r < table()->row_count(); ++r) {
    const std::string& text = table()->cell(r, grid_col);
    if (!text.empty()) widest = std::max(widest, cells.horizontalAdvance(to_qstring(text)));
  }
  const int padding = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  setColumnWidth(grid_col - 1, widest + padding);
}

bool GridEditor::Grid_Key_Jump(int key) {
  if (!conveniences_ || !state_.settings.enable_jump_field_tables || (key != Qt::Key_Return && key != Qt::Key_Enter))
    return false;
  if (table()) {
    if (const auto target = util::enter_jump_target(current_row(), current_col(), table()->row_count(),
                                                    table()->visible_count()))
      set_current_cell(target->row, target->col);
  }
  return true;
}

namespace {

// A key that types a character into a cell (no Ctrl, Alt or Meta: those are shortcuts).
bool is_typing_key(const QKeyEvent* event) {
  if (event->text().isEmpty() || !event->text().at(0).isPrint()) return false;
  return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

void GridEditor::clear_current_cell() {
  if (state() == EditingState) return;
  model_->clear_cell(currentIndex());
}

void GridEditor::keyPressEvent(QKeyEvent* event) {
  // Enter in an open cell editor reaches the view too; the jump then follows the end of the edit
  // (closeEditor), so it is not made twice.
  if (state() != EditingState && Grid_Key_Jump(event->key())) {
    event->accept();
    return;
  }
  if (state() != EditingState && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    clear_current_cell();
    event->accept();
    return;
  }
  // Typing on a cell edits that cell. The view refuses to open the editor while a click on the
  // already current cell waits to tell itself from a double-click; opening it through the
  // double-click trigger ends that wait, and the key goes into the editor of the same cell.
  const QModelIndex current = currentIndex();
  if (state() != EditingState && is_typing_key(event) && current.isValid() &&
      (model()->flags(current) & Qt::ItemIsEditable)) {
    if (edit(current, AnyKeyPressed, event)) return;
    if (edit(current, DoubleClicked, nullptr)) {
      if (QWidget* editor = indexWidget(current)) {
        QWidget* target = editor->focusProxy() ? editor->focusProxy() : editor;
        if (auto* line = qobject_cast<QLineEdit*>(target)) line->selectAll();  // the key replaces the text
        QCoreApplication::sendEvent(target, event);
      }
      event->accept();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

void GridEditor::keyboardSearch(const QString&) {
  // A grid is not a list to search: a typed key never moves the selection to another row.
}

void GridEditor::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableView::closeEditor(editor, hint);
  // Enter in an open cell editor ends the edit; with the jump setting on it also moves on.
  if (hint == QAbstractItemDelegate::SubmitModelCache) Grid_Key_Jump(Qt::Key_Return);
}

}  // namespace gs::gui
