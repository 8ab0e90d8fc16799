/*
 * A fixed-size dialog that shows the SNMP objects of an M-Bus network in one grid and hands the
 * edited values back to the caller. fill turns the rows into a GridTable, records a snapshot of it
 * and gives it to the grid. rows() reads the table back into objects, and edit chains fill, a
 * modal exec and rows. OK commits open cell edits, checks the rows and accepts only when the check
 * passes. Cancel and close compare the table with the snapshot and ask before dropping changes.
 * Set_Lang runs at the end of both the constructor and fill.
 */
#include "gui/tables/mbus_snmp_window.h"

#include <QPushButton>

#include "core/tables/mbus_network_check.h"
#include "core/util/int_text.h"
#include "gui/app/message_helper.h"
#include "gui/widgets/grid_editor.h"
#include "gui/widgets/title_panel.h"

namespace gs::gui {

namespace {

// The grid and the buttons are placed from these: the grid is 976 by 436 at (12, 68), and both
// buttons sit at y 516.
constexpr int kWidth = 1000;
constexpr int kHeight = 560;

using util::ColumnKind;

// Grid columns: the visible ones first, then the hidden node index, object index and On Change.
enum Col {
  // Starts at 1 because table column 0 holds the running number. The views vector is indexed by
  // these values minus 1.
  kNode = 1,
  kVariable,
  kCommunity,
  kType,
  kOnTimer,
  kTime,
  kSize,
  kDescription,
  kIp,
  kMnemonic,
  kNodeIndex,
  kObjectIndex,
  kOnChange,
};

// The header text (1906 ..) and hint (1920 ..) of each grid column, by the window's own column
// numbers (1 node index .. 13 mnemonic).
constexpr int kOwnColumn[] = {0, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 1, 2, 7};

// The text that the check-box columns hold; rows() reads back only an exact "Y" as true.
const char* yes_no(bool b) { return b ? "Y" : "N"; }

}  // namespace

TFSNMP_Trap_Access_MBus::TFSNMP_Trap_Access_MBus(WindowContext& context) : AppWindow(context) {
  setObjectName("FSNMP_Trap_Access_MBus");
  setFixedSize(kWidth, kHeight);
  title_ = new TitlePanel(state(), this);
  title_->setGeometry(0, 0, kWidth, TitlePanel::Height);
  ACG_SNMP_Read = new GridEditor(state(), this);
  ACG_SNMP_Read->setObjectName("ACG_SNMP_Read");
  ACG_SNMP_Read->setGeometry(12, 68, kWidth - 24, kHeight - 124);
  Btn_OK = new QPushButton(this);
  Btn_OK->setObjectName("Btn_OK");
  Btn_OK->setGeometry(kWidth - 252, kHeight - 44, 114, 32);
  Btn_Cancel = new QPushButton(this);
  Btn_Cancel->setObjectName("Btn_Cancel");
  Btn_Cancel->setGeometry(kWidth - 126, kHeight - 44, 114, 32);
  connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
  connect(Btn_Cancel, &QPushButton::clicked, this, &TFSNMP_Trap_Access_MBus::reject);
  // Creates an empty table with only its header row, so that table_ exists before any call to
  // rows() or reject().
  fill({});
  Set_Lang();
}

void TFSNMP_Trap_Access_MBus::Set_Lang() {
  setWindowTitle(lang(1900));
  title_->set_title(lang(1901));
  Btn_OK->setText(lang(1902));
  Btn_Cancel->setText(lang(1903));
  Btn_OK->setToolTip(lang(1904));
  Btn_Cancel->setToolTip(lang(1905));
  // Column 0 (the running number, "N") is the grid's row header.
  QStringList titles, hints;
  // Covers columns 1 to 13. For kNode, kOwnColumn[1] is 3, so its title is text 1909 and its hint
  // is text 1922.
  for (int c = kNode; c <= kOnChange; ++c) {
    titles << lang(1906 + kOwnColumn[c]);
    hints << lang(1919 + kOwnColumn[c]);
  }
  ACG_SNMP_Read->set_titles(titles, hints);
}

void TFSNMP_Trap_Access_MBus::fill(const std::vector<mbus::SnmpObjectRow>& rows) {
  // One kind per table column, column 0 included, in the order of Col; the three flagged true are
  // the hidden node index, object index and On Change.
  std::vector<util::GridColumn> columns = {
      {ColumnKind::ReadOnly},      {ColumnKind::ReadOnly}, {ColumnKind::ComboEdit},  {ColumnKind::ReadOnly},
      {ColumnKind::CheckBox},      {ColumnKind::Text},     {ColumnKind::ReadOnly},   {ColumnKind::Text},
      {ColumnKind::Text},          {ColumnKind::Text},     {ColumnKind::Text, true}, {ColumnKind::Text, true},
      {ColumnKind::CheckBox, true}};
  // Row 0 is the header, so n objects give n + 1 rows; an empty list gives a table with only the
  // header.
  auto table = std::make_unique<util::GridTable>(static_cast<int>(rows.size()) + 1, columns);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    const auto& o = rows[i];
    table->set_cell(r, 0, std::to_string(r));
    table->set_cell(r, kNode, o.node_text);
    table->set_cell(r, kVariable, o.object_text);
    table->set_cell(r, kCommunity, o.values.CommName);
    table->set_cell(r, kType, "String");
    table->set_cell(r, kOnTimer, yes_no(o.values.OnTimer));
    table->set_cell(r, kTime, std::to_string(o.values.Timer));
    table->set_cell(r, kSize, o.size_bytes);
    table->set_cell(r, kDescription, o.values.Desc);
    table->set_cell(r, kIp, o.values.IP_Add);
    table->set_cell(r, kMnemonic, o.values.Mnemonic);
    table->set_cell(r, kNodeIndex, std::to_string(o.node));
    table->set_cell(r, kObjectIndex, std::to_string(o.variable));
    table->set_cell(r, kOnChange, yes_no(o.values.OnChange));
  }
  // Column 0 is the grid's row header, so view i describes column i + 1. Community and Description
  // get extra settings besides their width of 130.
  std::vector<GridColumnView> views(columns.size());
  views[kNode - 1].width = 200;
  views[kVariable - 1].width = 170;
  views[kCommunity - 1] = {{}, {}, 15, {"Vandor", "Meltory"}, 130};
  views[kSize - 1].width = 110;
  views[kDescription - 1] = {{}, {}, 15, {}, 130};
  views[kIp - 1].width = 110;
  views[kMnemonic - 1].width = 120;
  // The grid gets the raw pointer before the move. Moving the unique_ptr keeps the same object, so
  // the grid and table_ refer to one table, and the previous table is freed only after the grid
  // has the new one.
  ACG_SNMP_Read->set_table(table.get(), views);
  table_ = std::move(table);
  // The snapshot of the table as filled, which reject() compares against.
  shown_.take({table_.get()});
  ACG_SNMP_Read->set_current_cell(1, 1);
  ACG_SNMP_Read->setFocus(Qt::OtherFocusReason);
  Set_Lang();
}

void TFSNMP_Trap_Access_MBus::reject() {
  // Commits first, so an edit still open in a cell is in table_ before the comparison.
  ACG_SNMP_Read->commit_edits();
  // When the user keeps the changes, the dialog stays open.
  if (!may_drop_changes(this, state(), shown_.differs({table_.get()}))) return;
  AppWindow::reject();
}

std::vector<mbus::SnmpObjectRow> TFSNMP_Trap_Access_MBus::rows() const {
  std::vector<mbus::SnmpObjectRow> out;
  // Skips header row 0; table row r becomes object r - 1.
  for (int r = 1; r < table_->row_count(); ++r) {
    mbus::SnmpObjectRow o;
    // An index cell that is not a number yields -3, and a Time cell that is not a number yields a
    // timer of 0.
    o.node = util::int_text_or(table_->cell(r, kNodeIndex), -3);
    o.variable = util::int_text_or(table_->cell(r, kObjectIndex), -3);
    o.node_text = table_->cell(r, kNode);
    o.object_text = table_->cell(r, kVariable);
    o.size_bytes = table_->cell(r, kSize);
    o.values.CommName = table_->cell(r, kCommunity);
    o.values.OnChange = table_->cell(r, kOnChange) == "Y";
    o.values.OnTimer = table_->cell(r, kOnTimer) == "Y";
    o.values.Timer = util::int_text_or(table_->cell(r, kTime), 0);
    o.values.Desc = table_->cell(r, kDescription);
    o.values.IP_Add = table_->cell(r, kIp);
    o.values.Mnemonic = table_->cell(r, kMnemonic);
    out.push_back(std::move(o));
  }
  return out;
}

// `rows` is replaced only on OK; after Cancel it is left as passed in.
bool TFSNMP_Trap_Access_MBus::edit(std::vector<mbus::SnmpObjectRow>& rows) {
  fill(rows);
  if (exec() != QDialog::Accepted) return false;
  rows = this->rows();
  return true;
}

void TFSNMP_Trap_Access_MBus::Btn_OKClick() {
  ACG_SNMP_Read->commit_edits();
  // The timer is checked as typed: a time that is not a number fails its rule.
  auto objects = rows();
  // rows() turned a non-numeric time into 0, which could pass the check. Setting -1 here makes it
  // fail, so "abc" fails while "0" is still checked as 0. objects[r - 1] matches table row r.
  for (int r = 1; r < table_->row_count(); ++r)
    if (!util::parse_int_text(table_->cell(r, kTime))) objects[static_cast<std::size_t>(r - 1)].values.Timer = -1;
  // On a failed check the message is shown and the dialog stays open.
  if (auto m = tables::check_snmp_object_rows(objects, state().Lang_Table)) return show_message(this, *m);
  accept();
}

}  // namespace gs::gui
