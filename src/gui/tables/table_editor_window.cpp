/*
 * Implements the window behind every grid table editor. The constructor builds one TableGrid per
 * schema section (on tab pages when there are several), the button row, and a first model laid out
 * for the device type alone. Every non-spontaneous show calls load(), which builds a fresh model
 * for the current environment, reads the file, lays the grids out again and snapshots them for
 * has_changes(). OK runs Controllo_dati, confirm_dropped_rows and save in that order. Cancel and
 * the close box go through reject(). Row buttons act on the active grid and report through
 * table_changed with grid column 0.
 */
#include "gui/tables/table_editor_window.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/tables/table_env.h"
#include "core/tables/table_file.h"
#include "gui/app/message_helper.h"
#include "gui/widgets/title_panel.h"

namespace gs::gui {

namespace {

// The shared grid editor, with the Enter jump and the double-click auto-size switched off for the
// tables that do not wire them.
class TableGrid : public GridEditor {
 public:
  // The corner button is the first direct QAbstractButton child of the table view. If none is
  // found, set_corner_text still stores the text but nothing paints it.
  TableGrid(project::AppState& state, bool conveniences, QWidget* parent) : GridEditor(state, parent) {
    set_conveniences(conveniences);
    // The title of column 0 ("N°") sits in the corner above the row numbers.
    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (corner_) corner_->installEventFilter(this);
  }

  // Stores the text and asks the corner to repaint; eventFilter draws it during that paint.
  void set_corner_text(const QString& text) {
    corner_text_ = text;
    if (corner_) corner_->update();
  }

 protected:
  // Replaces the corner button's own painting with one centred header section showing
  // corner_text_, so it matches the column headers. Returning true suppresses the default paint.
  // All other events go to GridEditor's filter.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == corner_ && event->type() == QEvent::Paint) {
      QStylePainter painter(corner_);
      QStyleOptionHeader option;
      option.initFrom(corner_);
      option.rect = corner_->rect();
      option.text = corner_text_;
      option.textAlignment = Qt::AlignCenter;
      option.position = QStyleOptionHeader::OnlyOneSection;
      painter.drawControl(QStyle::CE_Header, option);
      return true;
    }
    return GridEditor::eventFilter(watched, event);
  }

 private:
  QAbstractButton* corner_ = nullptr;
  QString corner_text_;
};

// With auto-default off, a button that takes focus does not become the dialog's default, so Enter
// in a grid does not press it.
QPushButton* make_button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setMinimumSize(104, 30);
  return b;
}

// Keeps the order of the core list; an empty list gives an empty QStringList.
QStringList to_qstrings(const tables::ItemList& list) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(list.size()));
  for (const auto& item : list) items << to_qstring(item);
  return items;
}

}  // namespace

TableEditorWindow::TableEditorWindow(WindowContext& context, TableEditorSetup setup)
    : AppWindow(context), setup_(setup) {
  resize(setup_.width, setup_.height);
  const auto& sections = schema().sections;

  // Combo entries that do not follow the environment are built once; the others at every show.
  for (const auto& section : sections) {
    std::vector<QStringList> lists;
    for (const auto& column : section.columns)
      lists.push_back(column.items_rule ? QStringList() : to_qstrings(column.items));
    items_.push_back(std::move(lists));
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  title_ = new TitlePanel(state(), this);
  layout->addWidget(title_);

  for (std::size_t s = 0; s < sections.size(); ++s) {
    // Grids are created without a parent; adding them to the page or holder layout below reparents
    // them into the window.
    auto* grid = new TableGrid(state(), setup_.conveniences, nullptr);
    // A multi-section grid is named "grid_" plus the section name; a single grid is "sga".
    grid->setObjectName(sections.size() > 1 ? QString("grid_%1").arg(to_qstring(sections[s].name)) : QString("sga"));
    grids_.push_back(grid);
    const int section = static_cast<int>(s);
    // The lambda captures the section index, so table_changed learns which section was edited. The
    // byte label is refreshed after every cell edit.
    connect(grid, &GridEditor::cell_edited, this, [this, section](int, int col) {
      table_changed(section, col);
      show_byte_use();
    });
  }
  // Tabs are added in section order, so a tab index equals a section index; active_section and
  // confirm_dropped_rows rely on this.
  if (sections.size() > 1) {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // Every page opens with the keyboard in its grid; the tabs themselves take no focus.
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    for (auto* grid : grids_) {
      auto* page = new QWidget;
      auto* page_layout = new QVBoxLayout(page);
      page_layout->setContentsMargins(4, 4, 4, 4);
      page_layout->addWidget(grid);
      pages_.push_back(page);
      // The tab text starts empty; Set_Lang fills it from the section caption.
      PageControl1->addTab(page, QString());
    }
    auto* holder = new QVBoxLayout;
    holder->setContentsMargins(6, 6, 6, 0);
    holder->addWidget(PageControl1);
    layout->addLayout(holder, 1);
  } else {
    auto* holder = new QVBoxLayout;
    holder->setContentsMargins(6, 6, 6, 0);
    holder->addWidget(grids_.front());
    layout->addLayout(holder, 1);
  }

  auto* buttons = new QWidget(this);
  buttons->setObjectName("P_Button");
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(8, 8, 8, 8);
  // Buttons not asked for stay nullptr; the connects below and Set_Lang's caption helper skip
  // them.
  if (setup_.row_buttons) {
    Btn_DelRow = make_button(buttons, "Btn_DelRow");
    Btn_InsRow = make_button(buttons, "Btn_InsRow");
    row->addWidget(Btn_DelRow);
    row->addWidget(Btn_InsRow);
  }
  if (setup_.copy_paste) {
    Btn_CopyRow = make_button(buttons, "Btn_CopyRow");
    Btn_PasteRow = make_button(buttons, "Btn_PasteRow");
    row->addWidget(Btn_CopyRow);
    row->addWidget(Btn_PasteRow);
  }
  if (setup_.byte_use) {
    L_Byte_Use = new QLabel(buttons);
    L_Byte_Use->setObjectName("L_Byte_Use");
    row->addSpacing(12);
    row->addWidget(L_Byte_Use);
  }
  row->addStretch(1);
  Btn_OK = make_button(buttons, "Btn_OK");
  Btn_Cancel = make_button(buttons, "Btn_Cancel");
  row->addWidget(Btn_OK);
  row->addWidget(Btn_Cancel);
  layout->addWidget(buttons);

  // A tab change moves the keyboard to that page's grid, but only while the window is visible.
  if (PageControl1)
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
      if (isVisible()) focus_grid();
    });
  connect(Btn_OK, &QPushButton::clicked, this, &TableEditorWindow::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &TableEditorWindow::Btn_CancelClick);
  if (Btn_DelRow) connect(Btn_DelRow, &QPushButton::clicked, this, &TableEditorWindow::Btn_DelRowClick);
  if (Btn_InsRow) connect(Btn_InsRow, &QPushButton::clicked, this, &TableEditorWindow::Btn_InsRowClick);
  if (Btn_CopyRow) connect(Btn_CopyRow, &QPushButton::clicked, this, &TableEditorWindow::Btn_CopyRowClick);
  if (Btn_PasteRow) connect(Btn_PasteRow, &QPushButton::clicked, this, &TableEditorWindow::Btn_PasteRowClick);

  // The grids start laid out for the product alone; every show lays them out again.
  model_ = std::make_unique<tables::TableModel>(schema(), tables::TableEnv{state().device_type(), 0});
  // lay_out_grids needs model_ to exist, and Set_Lang needs the laid-out grids to set their
  // titles.
  lay_out_grids();
  Set_Lang();
}

TableEditorWindow::~TableEditorWindow() {
  // The grids show the model's tables: let them go first.
  for (auto* g : grids_) g->set_table(nullptr, {});
}

// The pointer-to-member picks one path out of state().files. It is read on every call, so the
// current project's file is always used.
std::filesystem::path TableEditorWindow::file_path() const { return state().files.*(setup_.file); }

// currentIndex() is -1 when the tab widget has no current page; that is clamped to section 0.
int TableEditorWindow::active_section() const { return PageControl1 ? std::max(0, PageControl1->currentIndex()) : 0; }

// Read again on each load, so the layout follows the device type and the project's File_ParGen as
// they are at show time.
tables::TableEnv TableEditorWindow::environment() const {
  return tables::read_table_env(state().device_type(), state().files.File_ParGen);
}

// Grid column 0 is the number column, so titles start at grid column 1. column_at returns a schema
// column counted from 1, hence the - 1. For example, grid column 1 showing schema column 3 takes
// columns[2].header.
QStringList TableEditorWindow::column_titles(int s) const {
  QStringList titles;
  for (int g = 1; g < model_->grid(s).total_columns(); ++g)
    titles << lang(schema()
                       .sections[static_cast<std::size_t>(s)]
                       .columns[static_cast<std::size_t>(model_->column_at(s, g) - 1)]
                       .header);
  return titles;
}

QStringList TableEditorWindow::column_hints(int s) const {
  QStringList hints;
  for (int g = 1; g < model_->grid(s).total_columns(); ++g) {
    const auto& column =
        schema().sections[static_cast<std::size_t>(s)].columns[static_cast<std::size_t>(model_->column_at(s, g) - 1)];
    // Columns without a hint, and grid columns at or past visible_count, get an empty string,
    // which keeps the list aligned one-to-one with the titles.
    hints << (column.hint >= 0 && g < model_->grid(s).visible_count() ? lang(column.hint) : QString());
  }
  return hints;
}

std::vector<GridColumnView> TableEditorWindow::column_views(int s) const {
  const auto& section = schema().sections[static_cast<std::size_t>(s)];
  const QStringList titles = column_titles(s);
  const QStringList hints = column_hints(s);
  std::vector<GridColumnView> views;
  for (int g = 1; g < model_->grid(s).total_columns(); ++g) {
    const int c = model_->column_at(s, g);
    const auto& column = section.columns[static_cast<std::size_t>(c - 1)];
    GridColumnView view;
    view.title = titles[g - 1];
    view.hint = hints[g - 1];
    view.max_length = column.max_length;
    // Rule-driven entries are rebuilt from the model's environment at every layout; the others
    // come from the cache built in the constructor.
    view.items = column.items_rule ? to_qstrings(tables::column_items(column, model_->env()))
                                   : items_[static_cast<std::size_t>(s)][static_cast<std::size_t>(c - 1)];
    view.width = column.width_rule ? column.width_rule(model_->env()) : column.width;
    views.push_back(std::move(view));
  }
  return views;
}

void TableEditorWindow::lay_out_grids() {
  // Resets row_operations_ to one empty list per section, so it records only operations since this
  // layout.
  row_operations_.assign(static_cast<std::size_t>(model_->section_count()), {});
  for (int s = 0; s < model_->section_count(); ++s) {
    grids_[static_cast<std::size_t>(s)]->set_table(&model_->grid(s), column_views(s));
    // A row copied before the layout could not be pasted into the new tables, so the copied state
    // is cleared.
    grids_[static_cast<std::size_t>(s)]->set_copied(false);
  }
}

void TableEditorWindow::Set_Lang() {
  const auto& t = setup_.texts;
  setWindowTitle(lang(t.title));
  title_->set_title(lang(t.description));
  // Sets the button caption; a hint index of -1 clears the tooltip.
  auto caption = [this](QPushButton* b, int text, int hint) {
    if (!b) return;
    b->setText(lang(text));
    b->setToolTip(hint >= 0 ? lang(hint) : QString());
  };
  caption(Btn_OK, t.ok, t.ok_hint);
  caption(Btn_Cancel, t.cancel, t.cancel_hint);
  caption(Btn_DelRow, t.del_row, t.del_hint);
  caption(Btn_InsRow, t.ins_row, t.ins_hint);
  caption(Btn_CopyRow, t.copy_row, t.copy_hint);
  caption(Btn_PasteRow, t.paste_row, t.paste_hint);
  for (int s = 0; s < model_->section_count(); ++s) {
    grid(s)->set_titles(column_titles(s), column_hints(s));
    // The cast relies on every grid in grids_ having been created as a TableGrid in the
    // constructor.
    static_cast<TableGrid*>(grid(s))->set_corner_text(
        lang(schema().sections[static_cast<std::size_t>(s)].number_header));
    if (PageControl1) PageControl1->setTabText(s, lang(schema().sections[static_cast<std::size_t>(s)].caption));
  }
}

void TableEditorWindow::load() {
  // A new layout for the product and the project's current ParGen.xml, then the file.
  auto fresh = std::make_unique<tables::TableModel>(schema(), environment());
  // The file is read into the fresh model while the grids still show the old one.
  const auto loaded = tables::load_table(*fresh, file_path());
  // After the swap, fresh holds the old model. It is released only after lay_out_grids has pointed
  // the grids at the new tables, so the grids never refer to a destroyed table.
  std::swap(model_, fresh);
  lay_out_grids();
  fresh.reset();
  // Every load starts on the first page with each grid at row 1, column 1.
  if (PageControl1) PageControl1->setCurrentIndex(0);
  for (auto* g : grids_) g->set_current_cell(1, 1);
  after_load();
  show_byte_use();
  // The snapshot is taken after after_load and show_byte_use, so changes a subclass makes on load
  // (such as renumbering) are not reported as unsaved changes.
  shown_.take(tables());
  focus_grid();
  if (loaded.notice) {
    const Message notice = *loaded.notice;
    // The zero-delay timer shows the notice after the show event has finished, over the visible
    // window. The notice is copied into the lambda because loaded goes out of scope.
    QTimer::singleShot(0, this, [this, notice] { show_message(this, notice); });
  }
}

// One table per section in section order; the snapshot and differs() compare in this order.
std::vector<const util::GridTable*> TableEditorWindow::tables() const {
  std::vector<const util::GridTable*> out;
  for (int s = 0; s < model_->section_count(); ++s) out.push_back(&model_->grid(s));
  return out;
}

bool TableEditorWindow::has_changes() const {
  // Committing first makes text still open in a cell editor count as a change.
  for (auto* g : grids_) g->commit_edits();
  return shown_.differs(tables());
}

void TableEditorWindow::show_byte_use() {
  if (!L_Byte_Use) return;
  // The running total, so that the row which takes it past the budget can be found before OK
  // refuses the table with "Too many bytes of data".
  const auto use = setup_.byte_use(*model_);
  QString text = QString("Bytes of data: %1 of %2").arg(use.total).arg(use.budget);
  // first_row_over is 0 when nothing exceeds the budget. For example, with total 260, budget 223
  // and row 29 first over, the label reads "Bytes of data: 260 of 223, over the limit from row 29"
  // in bold red.
  if (use.first_row_over > 0) text += QString(", over the limit from row %1").arg(use.first_row_over);
  L_Byte_Use->setText(text);
  L_Byte_Use->setStyleSheet(use.first_row_over > 0 ? "color: #b00000; font-weight: bold;" : QString());
}

void TableEditorWindow::focus_grid() {
  auto* g = active_grid();
  // A grid with no current row (row below 1) first gets cell 1,1, so the keyboard lands on a cell.
  if (g->current_row() < 1) g->set_current_cell(1, 1);
  g->setFocus(Qt::OtherFocusReason);
}

void TableEditorWindow::showEvent(QShowEvent* event) {
  // Spontaneous shows come from the window system, for example restoring from minimised; they do
  // not reload, so edits in progress are kept.
  if (!event->spontaneous()) load();
  AppWindow::showEvent(event);
}

bool TableEditorWindow::Controllo_dati() {
  // Edits in an open cell editor are committed so the check sees them. A schema without a check
  // always passes, and a check that returns a message fails.
  for (auto* g : grids_) g->commit_edits();
  if (!schema().check) return true;
  if (auto m = schema().check(*model_, state().Lang_Table)) {
    show_message(this, *m);
    return false;
  }
  return true;
}

bool TableEditorWindow::confirm_dropped_rows() {
  for (int s = 0; s < model_->section_count(); ++s) {
    // A set value means the section has a non-empty row after the row where the table ends;
    // sections without one are skipped.
    const auto dropped = model_->first_dropped_row(s);
    if (!dropped) continue;
    const auto& section = schema().sections[static_cast<std::size_t>(s)];
    const std::string key = state().Lang_Table.text(
        section.columns[static_cast<std::size_t>(section.key_column - 1)].header);
    std::string text = PageControl1 ? state().Lang_Table.text(section.caption) + ": " : std::string();
    // For example, with 5 content rows and the first dropped row 8: "the table ends at row 6,
    // whose <key header> is empty: row 8 and every row after it will not be saved". On a
    // multi-section table the section caption and ": " go in front.
    text += "the table ends at row " + std::to_string(model_->content_rows(s) + 1) + ", whose " + key +
            " is empty: row " + std::to_string(*dropped) + " and every row after it will not be saved. Save anyway?";
    // Only the first character is raised to upper case, turning the single-section "the" or a
    // lowercase caption into the start of a sentence.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (!ask_question(this, Message{-1, text, MessageKind::Question})) {
      // Declining shows the section and puts the cursor on the first row that would be dropped,
      // and OK stops. The remaining sections are not asked about.
      if (PageControl1) PageControl1->setCurrentIndex(s);
      grid(s)->set_current_cell(*dropped, 1);
      grid(s)->setFocus();
      return false;
    }
  }
  return true;
}

void TableEditorWindow::Btn_OKClick() {
  if (!Controllo_dati()) return;
  if (!confirm_dropped_rows()) return;
  if (!save()) return;
  accept();
}

bool TableEditorWindow::save() {
  // save_table signals success with an empty error string; any text is shown with the file path
  // and keeps the window open.
  const auto error = tables::save_table(*model_, file_path());
  if (!error.empty()) {
    show_message(this,
                 Message{-1, "The file " + file_path().string() + " cannot be written: " + error, MessageKind::Error});
    return false;
  }
  return true;
}

void TableEditorWindow::Btn_CancelClick() { reject(); }

void TableEditorWindow::reject() {
  // may_drop_changes decides from the settings in state() and whether anything changed. A refusal
  // keeps the window open and gives the keyboard back to the grid.
  if (!may_drop_changes(this, state(), has_changes())) {
    focus_grid();
    return;
  }
  AppWindow::reject();
}

void TableEditorWindow::Btn_DelRowClick() {
  auto* g = active_grid();
  const int row = g->current_row();
  if (row < 1) return;
  // The question is the language text followed by the row number, for example "...Row number 4"
  // for row 4.
  const Message question{setup_.texts.delete_question,
                         state().Lang_Table.text(setup_.texts.delete_question) + std::to_string(row),
                         MessageKind::Question};
  if (ask_question(this, question)) {
    g->Del_Row_Shift();
    // Deletion is recorded with the row it removed, then reported as a row shift (grid column 0)
    // so hooks and the byte label follow.
    row_operations_[static_cast<std::size_t>(active_section())].push_back({util::RowEdit::Delete, row});
    table_changed(active_section(), 0);
    show_byte_use();
  }
  focus_grid();
}

void TableEditorWindow::Btn_InsRowClick() {
  auto* g = active_grid();
  const int row = g->current_row();
  // Insertion asks nothing, but like Delete Row it does nothing without a current row.
  if (row < 1) return;
  g->Ins_Row_Shift();
  row_operations_[static_cast<std::size_t>(active_section())].push_back({util::RowEdit::Insert, row});
  table_changed(active_section(), 0);
  show_byte_use();
  focus_grid();
}

void TableEditorWindow::Btn_CopyRowClick() {
  auto* g = active_grid();
  if (g->current_row() < 1) return;
  g->Copy_Row();
  // A row copied here cannot be pasted into the window's other grids.
  for (auto* other : grids_)
    if (other != g) other->set_copied(false);
  focus_grid();
}

void TableEditorWindow::Btn_PasteRowClick() {
  auto* g = active_grid();
  if (g->current_row() < 1) return;
  g->Paste_Row();
  // Pasting overwrites or shifts rows, so it is reported as a row operation with grid column 0; it
  // is not added to row_operations_.
  table_changed(active_section(), 0);
  show_byte_use();
  focus_grid();
}

}  // namespace gs::gui
