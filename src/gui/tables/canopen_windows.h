#pragma once
// The CANopen editors: Set SDO Server Access (TFSet_SDO_Server_Access, SDO_Server_CANopen.xml),
// Set SDO Client Access (TFSet_SDO_Client_Access, SDO_Client_CANopen.xml), Set PDO Access
// (TFSet_PDO_Access, PDO_CANopen.xml), each with two pages, and Node Guarding Access
// (TFNodeGuard, NodeGuard.xml). Their addresses are limited by the PROFINET exchange sizes.
#include "gui/tables/table_editor_window.h"

namespace gs::gui {

class TFSet_SDO_Server_Access : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFSet_SDO_Server_Access(WindowContext& context);
  QWidget* TS_SDO_Read() const { return PageControl1->widget(0); }
  QWidget* TS_SDO_Write() const { return PageControl1->widget(1); }
  GridEditor* sga() const { return grid(0); }
  GridEditor* sgb() const { return grid(1); }
};

class TFSet_SDO_Client_Access : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFSet_SDO_Client_Access(WindowContext& context);
  QWidget* TS_SDO_Read() const { return PageControl1->widget(0); }
  QWidget* TS_SDO_Write() const { return PageControl1->widget(1); }
  GridEditor* sga() const { return grid(0); }
  GridEditor* sgb() const { return grid(1); }
};

class TFSet_PDO_Access : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFSet_PDO_Access(WindowContext& context);
  QWidget* TS_Receive_PDO() const { return PageControl1->widget(0); }
  QWidget* TS_Transmit_PDO() const { return PageControl1->widget(1); }
  GridEditor* sga() const { return grid(0); }
  GridEditor* sgb() const { return grid(1); }
};

class TFNodeGuard : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFNodeGuard(WindowContext& context);
  GridEditor* ASG() const { return grid(0); }
};

}  // namespace gs::gui
