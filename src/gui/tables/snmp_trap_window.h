#pragma once
// Set SNMP Trap Access (TFSNMP_Trap_Access): the SNMP objects of SNMP_Trap.xml on the pages
// "SNMP Read" and "SNMP Write". Column 0 numbers the enabled rows; ticking Enable renumbers at once.
#include "gui/tables/table_editor_window.h"

namespace gs::gui {

class TFSNMP_Trap_Access : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFSNMP_Trap_Access(WindowContext& context);

  QWidget* TS_SNMP_Read() const;
  QWidget* TS_SNMP_Write() const;
  GridEditor* ACG_SNMP_Read() const { return grid(0); }
  GridEditor* ACG_SNMP_Write() const { return grid(1); }

 protected:
  void after_load() override;
  void table_changed(int section, int grid_col) override;

 private:
  void renumber(int section);
};

}  // namespace gs::gui
