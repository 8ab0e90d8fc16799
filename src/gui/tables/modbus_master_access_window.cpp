/*
 * Configures the generic table editor for the Modbus master access table: its schema, its project
 * file, its text ids, copy and paste, and its size. It then gives the two pages and the two grids
 * object names so they can be found by name.
 */
#include "gui/tables/modbus_master_access_window.h"

#include <QTabWidget>

#include "core/tables/modbus_master_access.h"

namespace gs::gui {

namespace {

TableEditorSetup access_setup() {
  TableEditorSetup s;
  s.schema = &tables::modbus_master_access_schema();
  s.file = &app::ProjectFiles::File_ModbusM_SetAccess;
  // Text ids for the window; Copy Row and Paste Row use 1825 and 1826, apart from the rest of the
  // series.
  s.texts = {.title = 247,
             .description = 248,
             .ok = 249,
             .cancel = 250,
             .del_row = 251,
             .ins_row = 252,
             .copy_row = 1825,
             .paste_row = 1826,
             .delete_question = 295};
  s.copy_paste = true;
  s.conveniences = false;  // no Enter jump, no double-click auto-size
  s.width = 1264;
  s.height = 420;
  return s;
}

}  // namespace

TFSetAccess::TFSetAccess(WindowContext& context) : TableEditorWindow(context, access_setup()) {
  setObjectName("FSetAccess");
  TS_Modbus_Read()->setObjectName("TS_Modbus_Read");
  TS_Modbus_Write()->setObjectName("TS_Modbus_Write");
  ACG_Modbus_Read()->setObjectName("ACG_Modbus_Read");
  ACG_Modbus_Write()->setObjectName("ACG_Modbus_Write");
}

// Each page is looked up by its section index, so page 0 is Modbus Read and page 1 is Modbus
// Write.
QWidget* TFSetAccess::TS_Modbus_Read() const { return PageControl1->widget(tables::kModbusRead); }
QWidget* TFSetAccess::TS_Modbus_Write() const { return PageControl1->widget(tables::kModbusWrite); }

}  // namespace gs::gui
