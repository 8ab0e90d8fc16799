/*
 * Builds the two DeviceNet editors. TFDNet is a table editor configured by dnet_setup. Its save
 * plans the network write together with the offsets file and hands the write of both to
 * save_with_partner. TFDefOffset reloads DeviceNetOffsets on each non-spontaneous show and lists
 * the slaves in a read-only grid. The selected slave's input and output bytes appear in two
 * ByteGrid tabs; offsets_ is the working copy and shown_ the copy as loaded. Changing slave, OK
 * and Cancel each run store_bytes first, so grid edits reach offsets_ before it is checked, saved
 * or compared with shown_.
 */
#include "gui/tables/devicenet_windows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/app/message_helper.h"
#include "gui/tables/paired_save.h"
#include "gui/widgets/grid_editor.h"
#include "gui/widgets/title_panel.h"
#include "gui/widgets/unsaved_changes.h"

namespace gs::gui {

using tables::ByteDirection;

namespace {

// The schema, the project file member and the language-table indices of the window's texts,
// including the row buttons and the delete question, plus the starting size.
TableEditorSetup dnet_setup() {
  TableEditorSetup s;
  s.schema = &tables::devicenet_net_schema();
  s.file = &app::ProjectFiles::File_DNETM_Net;
  s.texts = {.title = 546,
             .description = 547,
             .ok = 548,
             .cancel = 549,
             .del_row = 550,
             .ins_row = 551,
             .delete_question = 561};
  s.width = 820;
  s.height = 520;
  return s;
}

// Columns of the slave list and of a byte grid.
constexpr int kSlaveId = 1, kSlaveIn = 2, kSlaveOut = 3, kSlaveMnemonic = 4;
// Grid columns are counted from 1, the way GridTable cells are addressed, while model indices
// count from 0; that is why ByteGrid compares against kByteNumber - 1 and moves to kByteOffset -
// 1.
constexpr int kByteNumber = 1, kByteOffset = 2, kByteMnemonic = 3;

// With auto-default off, a focused button does not become the dialog's default, so Enter typed in
// a grid cell does not press it.
QPushButton* button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setMinimumSize(104, 30);
  return b;
}

// Creates a GridEditor, or the subclass given as Grid such as ByteGrid, owned by parent and with
// its row-number header hidden; it returns the base pointer in both cases.
template <class Grid = GridEditor>
GridEditor* grid(project::AppState& state, QWidget* parent, const char* name) {
  auto* g = new Grid(state, parent);
  g->setObjectName(name);
  g->verticalHeader()->hide();
  return g;
}

// A byte grid: Tab and Shift+Tab go from cell to cell of the columns that take input (Offset,
// Mnemonic), byte after byte; the Byte column only shows each byte's number.
class ByteGrid : public GridEditor {
 public:
  using GridEditor::GridEditor;

 protected:
  // The base picks the cell first. Only Tab (MoveNext) or Shift+Tab (MovePrevious) landing on the
  // Byte column is redirected. Forward goes to the same row's Offset. Backward goes to the
  // previous row's Mnemonic: Shift+Tab from row 3's Offset reaches row 3's Byte and becomes row
  // 2's Mnemonic.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    const QModelIndex next = GridEditor::moveCursor(action, modifiers);
    if ((action != MoveNext && action != MovePrevious) || !next.isValid() || next.column() != kByteNumber - 1)
      return next;
    if (action == MoveNext) return model()->index(next.row(), kByteOffset - 1);
    // Back from a byte's Offset: the Mnemonic of the byte before; from the first byte, nowhere.
    if (next.row() == 0) return currentIndex();
    return model()->index(next.row() - 1, kByteMnemonic - 1);
  }
};

// "None", then "0" .. max - 1.
QStringList offset_items(int max) {
  // Index 0 of the combo list is "None" and index i + 1 is offset i: max 4 gives None, 0, 1, 2, 3,
  // and max 0 gives only None.
  QStringList items;
  items.reserve(max + 1);
  items << QStringLiteral("None");
  for (int i = 0; i < max; ++i) items << QString::number(i);
  return items;
}

}  // namespace

// The window's object name and that of grid 0 are set here because the table editor base creates
// the grid itself.
TFDNet::TFDNet(WindowContext& context) : TableEditorWindow(context, dnet_setup()) {
  setObjectName("FDNet");
  ASG()->setObjectName("ASG");
}

bool TFDNet::save() {
  const auto offsets_path = state().files.File_DNETM_DefOff;
  // row_operations(0) carries the Delete Row and Insert Row steps done in grid 0, which the plan
  // needs to move each slave's offsets along with it.
  const auto plan = tables::plan_devicenet_net_save(model(), row_operations(0), offsets_path);
  // save_with_partner is told whether the offsets file could not be read, and gets the writer of
  // both files as a lambda; save returns its result.
  return save_with_partner(this, plan.offsets_unreadable,
                           [&] { return tables::write_devicenet_net_save(plan, file_path(), offsets_path); });
}

// Lays out the title, a body with the slave grid on the left (stretch 5) and the byte tabs on the
// right (stretch 4), and a bottom row of OK and Cancel.
TFDefOffset::TFDefOffset(WindowContext& context) : AppWindow(context) {
  setObjectName("FDefOffset");
  resize(900, 560);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  title_ = new TitlePanel(state(), this);
  layout->addWidget(title_);

  auto* body = new QWidget(this);
  auto* columns = new QHBoxLayout(body);
  columns->setContentsMargins(8, 8, 8, 8);
  auto* left = new QVBoxLayout;
  L_Select_Slave = new QLabel(body);
  L_Select_Slave->setObjectName("L_Select_Slave");
  ACG_DN_Slaves = grid(state(), body, "ACG_DN_Slaves");
  ACG_DN_Slaves->setSelectionBehavior(QAbstractItemView::SelectRows);
  ACG_DN_Slaves->setSelectionMode(QAbstractItemView::SingleSelection);
  left->addWidget(L_Select_Slave);
  left->addWidget(ACG_DN_Slaves, 1);
  auto* right = new QVBoxLayout;
  L_Select_Position = new QLabel(body);
  L_Select_Position->setObjectName("L_Select_Position");
  L_Select_Position->setWordWrap(true);
  PageControl1 = new QTabWidget(body);
  PageControl1->setObjectName("PageControl1");
  // Each tab page holds one ByteGrid filling it; tab texts stay empty until Set_Lang. In is added
  // first, so tab 0 is In and tab 1 is Out, which Set_Lang and load rely on.
  auto page = [&](const char* name, const char* grid_name) {
    auto* sheet = new QWidget(PageControl1);
    sheet->setObjectName(name);
    auto* l = new QVBoxLayout(sheet);
    l->setContentsMargins(0, 0, 0, 0);
    auto* g = grid<ByteGrid>(state(), sheet, grid_name);
    l->addWidget(g);
    PageControl1->addTab(sheet, QString());
    return g;
  };
  ACG_ByteIN = page("TabSheet1", "ACG_ByteIN");
  ACG_ByteOUT = page("TabSheet2", "ACG_ByteOUT");
  L_Use_None = new QLabel(body);
  L_Use_None->setObjectName("L_Use_None");
  L_Use_None->setWordWrap(true);
  right->addWidget(L_Select_Position);
  right->addWidget(PageControl1, 1);
  right->addWidget(L_Use_None);
  columns->addLayout(left, 5);
  columns->addLayout(right, 4);
  layout->addWidget(body, 1);

  auto* buttons = new QWidget(this);
  buttons->setObjectName("P_Button");
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(8, 8, 8, 8);
  Btn_OK = button(buttons, "Btn_OK");
  Btn_Cancel = button(buttons, "Btn_Cancel");
  row->addStretch(1);
  row->addWidget(Btn_OK);
  row->addWidget(Btn_Cancel);
  layout->addWidget(buttons);

  connect(Btn_OK, &QPushButton::clicked, this, &TFDefOffset::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &TFDefOffset::Btn_CancelClick);
  connect(ACG_DN_Slaves->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // The view row equals the slave index, because data starts at table row 1.
            // Re-selecting the row already shown is skipped, so the set_current_cell in load,
            // which follows select_slave(0), does not store and rebuild the byte grids a second
            // time.
            if (current.isValid() && current.row() != selected_) select_slave(current.row());
          });
  Set_Lang();
}

void TFDefOffset::Set_Lang() {
  setWindowTitle(lang(562));
  title_->set_title(lang(563));
  L_Select_Slave->setText(lang(566));
  L_Select_Position->setText(lang(567));
  // The literal "None" quoted between the two texts is the same word offset_items puts first in
  // every Offset list.
  L_Use_None->setText(lang(568) + QStringLiteral(" \"None\" ") + lang(569));
  PageControl1->setTabText(0, lang(570));
  PageControl1->setTabText(1, lang(571));
  Btn_OK->setText(lang(564));
  Btn_Cancel->setText(lang(565));
  ACG_DN_Slaves->set_titles({lang(572), lang(573), lang(574), lang(575)});
  ACG_ByteIN->set_titles({lang(576), lang(577), lang(578)});
  ACG_ByteOUT->set_titles({lang(579), lang(580), lang(581)});
}

GridEditor* TFDefOffset::byte_grid(ByteDirection direction) const {
  return direction == ByteDirection::In ? ACG_ByteIN : ACG_ByteOUT;
}

// Returns the owning pointer by reference, so show_bytes can replace the table after handing the
// new one to the grid.
std::unique_ptr<util::GridTable>& TFDefOffset::byte_table(ByteDirection direction) {
  return direction == ByteDirection::In ? in_table_ : out_table_;
}

void TFDefOffset::load() {
  const auto& files = state().files;
  // The exchange sizes come from the general parameters, the slaves from the network file and the
  // offsets from the offsets file. The two maxima size the Offset lists.
  offsets_ = tables::load_devicenet_offsets(files.File_ParGen, files.File_DNETM_Net, files.File_DNETM_DefOff);
  in_items_ = offset_items(offsets_.max_byte_in);
  out_items_ = offset_items(offsets_.max_byte_out);
  // shown_ is copied only after loading, so reject compares the edited offsets against exactly
  // what was read.
  shown_ = offsets_;

  // One row per slave plus row 0, with four read-only columns; an empty network gives a table with
  // row 0 only.
  const int n = static_cast<int>(offsets_.slaves.size());
  auto table = std::make_unique<util::GridTable>(
      n + 1, std::vector<util::GridColumn>(4, util::GridColumn{util::ColumnKind::ReadOnly}));
  for (int r = 1; r <= n; ++r) {
    const auto& slave = offsets_.slaves[static_cast<std::size_t>(r - 1)];
    table->set_cell(r, kSlaveId, std::to_string(slave.id));
    table->set_cell(r, kSlaveIn, std::to_string(slave.in.count()));
    table->set_cell(r, kSlaveOut, std::to_string(slave.out.count()));
    table->set_cell(r, kSlaveMnemonic, slave.mnemonic);
  }
  // Cleared before select_slave so that store_bytes finds no slave and does not write the previous
  // showing's grids into the freshly loaded offsets.
  selected_ = -1;
  ACG_DN_Slaves->set_table(
      table.get(),
      {GridColumnView{.title = lang(572), .width = 70}, GridColumnView{.title = lang(573), .width = 100},
       GridColumnView{.title = lang(574), .width = 100}, GridColumnView{.title = lang(575), .width = 200}});
  // The grid keeps a raw pointer to the table. Moving the new table in after set_table frees the
  // old table only once the grid has stopped pointing at it.
  slaves_table_ = std::move(table);
  select_slave(n > 0 ? 0 : -1);
  // Table row 1, column 1 is the first slave's Id cell.
  if (n > 0) ACG_DN_Slaves->set_current_cell(1, 1);
  PageControl1->setCurrentIndex(0);  // every showing starts on Byte IN
  if (offsets_.notice) {
    const Message notice = *offsets_.notice;
    // The notice is posted through a zero-delay timer, so it appears after the show under way has
    // finished rather than from inside showEvent.
    QTimer::singleShot(0, this, [this, notice] { show_message(this, notice); });
  }
}

// Copies the selected slave's Offset and Mnemonic cells back into offsets_. Each grid first
// commits a cell still being edited. A direction without a table is skipped. Rows stop at
// whichever ends first, the table or the slave's bytes: 3 input bytes and a 4-row table copy rows
// 1 to 3 into bytes 0 to 2.
void TFDefOffset::store_bytes() {
  if (selected_ < 0 || selected_ >= static_cast<int>(offsets_.slaves.size())) return;
  auto& slave = offsets_.slaves[static_cast<std::size_t>(selected_)];
  for (auto direction : {ByteDirection::In, ByteDirection::Out}) {
    byte_grid(direction)->commit_edits();
    const auto& table = byte_table(direction);
    if (!table) continue;
    auto& bytes = slave.bytes(direction);
    for (int r = 1; r < table->row_count() && r <= bytes.count(); ++r)
      bytes.set(static_cast<std::size_t>(r - 1), tables::parse_offset(table->cell(r, kByteOffset)),
                table->cell(r, kByteMnemonic));
  }
}

// With no slave selected, an empty SlaveBytes gives a grid with only row 0. Columns are a
// read-only byte number, a combo of the direction's offset items and a free-text mnemonic.
void TFDefOffset::show_bytes(ByteDirection direction) {
  const bool in = direction == ByteDirection::In;
  const tables::SlaveBytes none;
  const auto& bytes = selected_ >= 0 ? offsets_.slaves[static_cast<std::size_t>(selected_)].bytes(direction) : none;
  auto table = std::make_unique<util::GridTable>(
      bytes.count() + 1, std::vector<util::GridColumn>{
                             {util::ColumnKind::ReadOnly}, {util::ColumnKind::ComboList}, {util::ColumnKind::Text}});
  for (int r = 1; r <= bytes.count(); ++r) {
    const auto b = static_cast<std::size_t>(r - 1);
    // Byte numbers start at 0: table row 1 shows byte 0.
    table->set_cell(r, kByteNumber, std::to_string(b));
    table->set_cell(r, kByteOffset, tables::offset_text(bytes.offset(b)));
    table->set_cell(r, kByteMnemonic, bytes.mnemonic(b));
  }
  // The three titles of a byte grid are consecutive language entries from this base, the same ones
  // Set_Lang uses for each grid.
  const int first = in ? 576 : 579;
  byte_grid(direction)->set_table(
      table.get(), {GridColumnView{.title = lang(first), .width = 60},
                    GridColumnView{.title = lang(first + 1), .items = in ? in_items_ : out_items_, .width = 90},
                    GridColumnView{.title = lang(first + 2), .width = 200}});
  byte_table(direction) = std::move(table);
}

void TFDefOffset::select_slave(int slave) {
  // Must run while selected_ still names the slave whose bytes the grids show; after the
  // assignment below they would be written into the new slave.
  store_bytes();
  // Any index outside the slave list, -1 included, means no slave.
  selected_ = slave >= 0 && slave < static_cast<int>(offsets_.slaves.size()) ? slave : -1;
  show_bytes(ByteDirection::In);
  show_bytes(ByteDirection::Out);
}

void TFDefOffset::showEvent(QShowEvent* event) {
  // Only shows made by the program reload; spontaneous ones from the window system, such as
  // restoring a minimized window, keep the edits.
  if (!event->spontaneous()) load();
  AppWindow::showEvent(event);
}

void TFDefOffset::reject() {
  // Grid edits are stored first so that same_offsets sees them as changes.
  store_bytes();
  if (!may_drop_changes(this, state(), !tables::same_offsets(offsets_, shown_))) return;
  AppWindow::reject();
}

void TFDefOffset::Btn_OKClick() {
  store_bytes();
  // Check_Data returns a message when the offsets break its rules; the window then stays open with
  // nothing written.
  if (auto m = tables::Check_Data(offsets_, state().Lang_Table)) {
    show_message(this, *m);
    return;
  }
  const auto path = state().files.File_DNETM_DefOff;
  // An empty error string means the offsets file was written; otherwise the message names the path
  // and the window stays open.
  const auto error = tables::save_devicenet_offsets(offsets_, path);
  if (!error.empty()) {
    show_message(this, Message{-1, "The file " + path.string() + " cannot be written: " + error, MessageKind::Error});
    return;
  }
  accept();
}

}  // namespace gs::gui
