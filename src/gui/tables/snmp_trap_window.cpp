/*
 * Configures the SNMP trap access editor: a table with a read section and a write section on tab
 * pages, copy and paste of rows, the grid conveniences and a tooltip on every button. The hooks
 * keep column 0 numbered. After every load, and after any edit or row operation that can change
 * which rows are enabled or where they sit, renumber() rewrites the numbers in the model and
 * refreshes that grid's rows.
 */
#include "gui/tables/snmp_trap_window.h"

#include <QTabWidget>

#include "core/tables/snmp_trap.h"

namespace gs::gui {

namespace {

// These texts do not form one block: hints start at 1010 and the delete question is 1075, so each
// index is named. copy_paste adds the Copy Row and Paste Row buttons. conveniences turns on the
// Enter jump and double-click auto-size in both grids.
TableEditorSetup snmp_setup() {
  TableEditorSetup s;
  s.schema = &tables::snmp_trap_schema();
  s.file = &app::ProjectFiles::File_SNMP_Trap;
  s.texts = {.title = 1000,
             .description = 1001,
             .ok = 1002,
             .cancel = 1003,
             .del_row = 1004,
             .ins_row = 1005,
             .copy_row = 1006,
             .paste_row = 1007,
             .ok_hint = 1010,
             .cancel_hint = 1011,
             .del_hint = 1012,
             .ins_hint = 1013,
             .copy_hint = 1014,
             .paste_hint = 1015,
             .delete_question = 1075};
  s.copy_paste = true;
  s.conveniences = true;
  s.width = 1256;
  s.height = 337;
  return s;
}

}  // namespace

// The base constructor has already built the grids and, because there are two sections,
// PageControl1. The page accessors below depend on it and are only named here.
TFSNMP_Trap_Access::TFSNMP_Trap_Access(WindowContext& context) : TableEditorWindow(context, snmp_setup()) {
  setObjectName("FSNMP_Trap_Access");
  TS_SNMP_Read()->setObjectName("TS_SNMP_Read");
  TS_SNMP_Write()->setObjectName("TS_SNMP_Write");
  ACG_SNMP_Read()->setObjectName("ACG_SNMP_Read");
  ACG_SNMP_Write()->setObjectName("ACG_SNMP_Write");
}

// Pages are looked up by section index, since the base window adds one tab per section in section
// order.
QWidget* TFSNMP_Trap_Access::TS_SNMP_Read() const { return PageControl1->widget(tables::kSnmpRead); }
QWidget* TFSNMP_Trap_Access::TS_SNMP_Write() const { return PageControl1->widget(tables::kSnmpWrite); }

// number_enabled_rows changes only the model. rows_changed(1, rows) then refreshes rows 1 through
// the section's row count so the grid shows the new numbers.
void TFSNMP_Trap_Access::renumber(int section) {
  tables::number_enabled_rows(model(), section);
  grid(section)->grid_model()->rows_changed(1, model().rows(section));
}

void TFSNMP_Trap_Access::after_load() {
  renumber(tables::kSnmpRead);
  renumber(tables::kSnmpWrite);
}

void TFSNMP_Trap_Access::table_changed(int section, int grid_col) {
  // A tick of Enable, or rows moved by a row operation, change the numbering.
  if (grid_col == 0 || model().column_at(section, grid_col) == tables::kReadEnable) renumber(section);
}

}  // namespace gs::gui
