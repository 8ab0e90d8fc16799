#pragma once
// Set Modbus Access (TFSetAccess): the polls of ModbusM_SetAccess.xml on the pages "Modbus Read"
// and "Modbus Write", with Copy Row and Paste Row. The Format SNMP columns show on the Modbus
// master / SNMP products with the fixed map; the Position lists span the exchange area.
#include "gui/tables/table_editor_window.h"

namespace gs::gui {

class TFSetAccess : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFSetAccess(WindowContext& context);

  QWidget* TS_Modbus_Read() const;
  QWidget* TS_Modbus_Write() const;
  GridEditor* ACG_Modbus_Read() const { return grid(0); }
  GridEditor* ACG_Modbus_Write() const { return grid(1); }
};

}  // namespace gs::gui
