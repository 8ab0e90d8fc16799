/*
 * Builds the five CANopen editors. The four access and guarding editors are table editors
 * configured by one setup helper, which derives six consecutive text ids from a first id and turns
 * the editor's conveniences off. Their constructors only set object names on the window, pages and
 * grids. The restart editor is a dialog over a fixed GridTable with one row per node. Showing
 * loads the file into it and takes a snapshot; Cancel compares against that snapshot before
 * closing, and OK copies every row into a RestartTable and saves it.
 */
#include "gui/tables/canopen_windows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/tables/canopen_tables.h"
#include "gui/app/message_helper.h"
#include "gui/widgets/grid_editor.h"
#include "gui/widgets/title_panel.h"

namespace gs::gui {

namespace {

// Texts in the editors' order: title, description, OK, Cancel, Delete Row, Insert Row.
TableEditorSetup setup(const tables::TableSchema& schema, std::filesystem::path app::ProjectFiles::*file,
                       int first_text, int delete_question, int width) {
  // For first_text 502 the texts are 502 to 507. delete_question is passed separately (545 here)
  // because it does not follow on from them.
  TableEditorSetup s;
  s.schema = &schema;
  s.file = file;
  s.texts = {.title = first_text,
             .description = first_text + 1,
             .ok = first_text + 2,
             .cancel = first_text + 3,
             .del_row = first_text + 4,
             .ins_row = first_text + 5,
             .delete_question = delete_question};
  s.conveniences = false;  // no Enter jump, no double-click auto-size
  s.width = width;
  // Every editor built here gets the same height; only the width is chosen per editor.
  s.height = 460;
  return s;
}

// Needs an editor with at least two pages and two grids, which is why TFNodeGuard, with its one
// grid, names its grid itself instead.
void name_pages(TableEditorWindow& w, const char* first, const char* second) {
  w.PageControl1->widget(0)->setObjectName(first);
  w.PageControl1->widget(1)->setObjectName(second);
  w.grid(0)->setObjectName("sga");
  w.grid(1)->setObjectName("sgb");
}

}  // namespace

TFSet_SDO_Server_Access::TFSet_SDO_Server_Access(WindowContext& context)
    : TableEditorWindow(
          context, setup(tables::sdo_server_schema(), &app::ProjectFiles::File_SDO_Server_CANopen, 502, 545, 900)) {
  setObjectName("FSet_SDO_Server_Access");
  name_pages(*this, "TS_SDO_Read", "TS_SDO_Write");
}

TFSet_SDO_Client_Access::TFSet_SDO_Client_Access(WindowContext& context)
    : TableEditorWindow(
          context, setup(tables::sdo_client_schema(), &app::ProjectFiles::File_SDO_Client_CANopen, 451, 501, 1050)) {
  setObjectName("FSet_SDO_Client_Access");
  name_pages(*this, "TS_SDO_Read", "TS_SDO_Write");
}

TFSet_PDO_Access::TFSet_PDO_Access(WindowContext& context)
    : TableEditorWindow(context, setup(tables::pdo_schema(), &app::ProjectFiles::File_PDO_CANopen, 392, 450, 1260)) {
  setObjectName("FSet_PDO_Access");
  name_pages(*this, "TS_Receive_PDO", "TS_Transmit_PDO");
}

TFNodeGuard::TFNodeGuard(WindowContext& context)
    : TableEditorWindow(context,
                        setup(tables::node_guard_schema(), &app::ProjectFiles::File_NodeGuard, 1700, 1715, 640)) {
  setObjectName("FNodeGuard");
  // The node guarding editor's single grid is named ASG, not sga.
  ASG()->setObjectName("ASG");
}

namespace {
// Grid columns of the restart window.
constexpr int kNodeColumn = 1, kEnableColumn = 2, kMnemonicColumn = 3;

// With auto-default off, a focused button does not become the dialog's default, so Enter does not
// press it.
QPushButton* button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setMinimumSize(104, 30);
  return b;
}
}  // namespace

// The table has kRestartNodes + 1 rows, so node n sits on row n; this code never uses row 0.
TFReStart_Devices::TFReStart_Devices(WindowContext& context)
    : AppWindow(context),
      table_(tables::kRestartNodes + 1,
             {{util::ColumnKind::ReadOnly}, {util::ColumnKind::CheckBox}, {util::ColumnKind::Text}}) {
  setObjectName("FReStart_Devices");
  resize(520, 560);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  title_ = new TitlePanel(state(), this);
  layout->addWidget(title_);
  sga = new GridEditor(state(), this);
  sga->setObjectName("sga");
  layout->addWidget(sga, 1);

  // The button panel is a widget of its own, as in the table editors.
  auto* buttons = new QWidget(this);
  buttons->setObjectName("P_Button");
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(8, 8, 8, 8);
  Btn_SelectAll = button(buttons, "Btn_SelectAll");
  Btn_ClearAll = button(buttons, "Btn_ClearAll");
  Btn_OK = button(buttons, "Btn_OK");
  Btn_Cancel = button(buttons, "Btn_Cancel");
  row->addWidget(Btn_SelectAll);
  row->addWidget(Btn_ClearAll);
  row->addStretch(1);
  row->addWidget(Btn_OK);
  row->addWidget(Btn_Cancel);
  layout->addWidget(buttons);

  connect(Btn_OK, &QPushButton::clicked, this, &TFReStart_Devices::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &TFReStart_Devices::Btn_CancelClick);
  connect(Btn_SelectAll, &QPushButton::clicked, this, &TFReStart_Devices::Btn_SelectAllClick);
  connect(Btn_ClearAll, &QPushButton::clicked, this, &TFReStart_Devices::Btn_ClearAllClick);
  // The node IDs are a read-only column of their own, so that their title "CANopen ID" shows.
  sga->verticalHeader()->hide();
  // The node column is filled once here rather than in load, since its values never change.
  for (int n = 1; n <= tables::kRestartNodes; ++n) table_.set_cell(n, kNodeColumn, std::to_string(n));
  sga->set_table(&table_, {GridColumnView{.width = 90}, GridColumnView{.width = 110}, GridColumnView{.width = 260}});
  // Called last because it sets texts on title_, the four buttons and sga, which must already
  // exist.
  Set_Lang();
}

void TFReStart_Devices::Set_Lang() {
  setWindowTitle(lang(1600));
  title_->set_title(lang(1601));
  Btn_OK->setText(lang(1602));
  Btn_Cancel->setText(lang(1603));
  Btn_SelectAll->setText(lang(1604));
  Btn_ClearAll->setText(lang(1605));
  sga->set_titles({lang(1606), lang(1607), lang(1608)});
}

// File entry n-1 goes to row n. The snapshot is taken only after the table is filled and reloaded,
// so reject later compares against exactly what was shown.
void TFReStart_Devices::load() {
  const auto nodes = tables::load_restart_table(state().files.File_ReStart_CANopen);
  for (int n = 1; n <= tables::kRestartNodes; ++n) {
    table_.set_cell(n, kEnableColumn, nodes[static_cast<std::size_t>(n - 1)].enable);
    table_.set_cell(n, kMnemonicColumn, nodes[static_cast<std::size_t>(n - 1)].mnemonic);
  }
  sga->reload();
  sga->set_current_cell(1, 1);
  sga->setFocus(Qt::OtherFocusReason);
  shown_.take({&table_});
}

// commit_edits first moves any cell still being edited into table_; without it, an unfinished edit
// would not count as a change. Returning without calling AppWindow::reject keeps the window and
// its edits open.
void TFReStart_Devices::reject() {
  sga->commit_edits();
  if (!may_drop_changes(this, state(), shown_.differs({&table_}))) return;
  AppWindow::reject();
}

// Only a show the program requests reloads the file. A spontaneous show from the window system
// keeps the current edits.
void TFReStart_Devices::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) load();
  AppWindow::showEvent(event);
}

// Any open cell edit is committed before every Enable cell is overwritten, so that reload shows
// only the new value.
void TFReStart_Devices::set_all(const char* enable) {
  sga->commit_edits();
  for (int n = 1; n <= tables::kRestartNodes; ++n) table_.set_cell(n, kEnableColumn, enable);
  sga->reload();
  sga->setFocus(Qt::OtherFocusReason);
}

// All rows are written whatever changed. An empty error string means the save succeeded. On
// failure the message names the path and returns before accept, so the window stays open with its
// edits.
void TFReStart_Devices::Btn_OKClick() {
  sga->commit_edits();
  tables::RestartTable nodes;
  for (int n = 1; n <= tables::kRestartNodes; ++n)
    nodes[static_cast<std::size_t>(n - 1)] = {table_.cell(n, kEnableColumn), table_.cell(n, kMnemonicColumn)};
  const auto path = state().files.File_ReStart_CANopen;
  const auto error = tables::save_restart_table(nodes, state().device_type(), path);
  if (!error.empty()) {
    show_message(this, Message{-1, "The file " + path.string() + " cannot be written: " + error, MessageKind::Error});
    return;
  }
  accept();
}

}  // namespace gs::gui
