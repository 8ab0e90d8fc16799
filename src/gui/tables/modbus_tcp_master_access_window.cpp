/*
 * Configures the generic table editor for the Modbus TCP master access table and names its pages
 * and grids. It also listens to cell edits on both pages, so that a row given a server address and
 * no port gets the standard Modbus TCP port written into its model and redrawn in the grid.
 */
#include "gui/tables/modbus_tcp_master_access_window.h"

#include <QTabWidget>

#include "core/tables/modbus_tcp_master_access.h"
#include "core/util/strings.h"

namespace gs::gui {

namespace {

// The port a Modbus TCP server listens on unless it was set up otherwise.
constexpr const char* kModbusPort = "502";

TableEditorSetup access_setup() {
  TableEditorSetup s;
  s.schema = &tables::modbus_tcp_master_access_schema();
  s.file = &app::ProjectFiles::File_ModbusTCPM_SetAccess;
  s.texts = {.title = 654,
             .description = 655,
             .ok = 656,
             .cancel = 657,
             .del_row = 658,
             .ins_row = 659,
             .delete_question = 710};
  s.conveniences = false;  // no Enter jump, no double-click auto-size
  s.width = 1300;
  s.height = 420;
  return s;
}

}  // namespace

TFModbus_TCP_Master_Set_Access::TFModbus_TCP_Master_Set_Access(WindowContext& context)
    : TableEditorWindow(context, access_setup()) {
  setObjectName("FModbus_TCP_Master_Set_Access");
  TS_Modbus_Read()->setObjectName("TS_Modbus_Read");
  TS_Modbus_Write()->setObjectName("TS_Modbus_Write");
  ACG_Modbus_Read()->setObjectName("ACG_Modbus_Read");
  ACG_Modbus_Write()->setObjectName("ACG_Modbus_Write");
  // The lambda captures the section, so offer_port knows which page's row was edited.
  for (const int s : {tables::kModbusRead, tables::kModbusWrite})
    connect(grid(s), &GridEditor::cell_edited, this, [this, s](int row, int col) { offer_port(s, row, col); });
}

void TFModbus_TCP_Master_Set_Access::offer_port(int section, int row, int grid_col) {
  // The address and port columns are the first two of both pages.
  static_assert(int{tables::kTRIpAddress} == int{tables::kTWIpAddress} && int{tables::kTRPort} == int{tables::kTWPort});
  if (model().column_at(section, grid_col) != tables::kTRIpAddress) return;
  if (util::trim(model().cell(section, row, tables::kTRIpAddress)).empty()) return;
  if (!util::trim(model().cell(section, row, tables::kTRPort)).empty()) return;
  model().set_cell(section, row, tables::kTRPort, kModbusPort);
  // The model was changed outside the grid, so the row is redrawn to show the new port.
  grid(section)->grid_model()->rows_changed(row, row);
}

QWidget* TFModbus_TCP_Master_Set_Access::TS_Modbus_Read() const { return PageControl1->widget(tables::kModbusRead); }
QWidget* TFModbus_TCP_Master_Set_Access::TS_Modbus_Write() const { return PageControl1->widget(tables::kModbusWrite); }

}  // namespace gs::gui
