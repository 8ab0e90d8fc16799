#pragma once
// Set Modbus TCP Master Access (TFModbus_TCP_Master_Set_Access): the polls of
// ModbusTCPM_SetAccess.xml on the pages "Modbus Read" and "Modbus Write", each row naming its
// server by IP address and port. The Format SNMP columns show on 19 with the fixed map; the
// Position lists span the exchange area. A row given its server's address without a port is
// offered the Modbus port, 502.
#include "gui/tables/table_editor_window.h"

namespace gs::gui {

class TFModbus_TCP_Master_Set_Access : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFModbus_TCP_Master_Set_Access(WindowContext& context);

  QWidget* TS_Modbus_Read() const;
  QWidget* TS_Modbus_Write() const;
  GridEditor* ACG_Modbus_Read() const { return grid(0); }
  GridEditor* ACG_Modbus_Write() const { return grid(1); }

 private:
  void offer_port(int section, int row, int grid_col);
};

}  // namespace gs::gui
