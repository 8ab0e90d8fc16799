#pragma once
// The CANopen editors: Set SDO Server Access (TFSet_SDO_Server_Access, SDO_Server_CANopen.xml),
// Set SDO Client Access (TFSet_SDO_Client_Access, SDO_Client_CANopen.xml), Set PDO Access
// (TFSet_PDO_Access, PDO_CANopen.xml), each with two pages, and Node Guarding Access
// (TFNodeGuard, NodeGuard.xml), and ReStart CANopen Devices (TFReStart_Devices,
// ReStart_CANopen.xml). The access tables' addresses are limited by the PROFINET exchange sizes.
#include "core/util/grid_model.h"
#include "gui/app/app_window.h"
#include "gui/tables/table_editor_window.h"
#include "gui/widgets/unsaved_changes.h"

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

class QPushButton;

namespace gs::gui {

class TitlePanel;

// ReStart CANopen Devices (TFReStart_Devices): row n for node n, its Enable ReStart box and its
// mnemonic; "Select All" and "Clear All" set every box. OK always writes all 127 rows.
class TFReStart_Devices : public AppWindow {
  Q_OBJECT
 public:
  explicit TFReStart_Devices(WindowContext& context);
  void Set_Lang() override;
  void load();
  void Btn_OKClick();
  void Btn_CancelClick() { reject(); }
  // Cancel, Escape and the close box ask before dropping changes.
  void reject() override;
  void Btn_SelectAllClick() { set_all("Y"); }
  void Btn_ClearAllClick() { set_all("N"); }

  GridEditor* sga = nullptr;
  QPushButton* Btn_OK = nullptr;
  QPushButton* Btn_Cancel = nullptr;
  QPushButton* Btn_SelectAll = nullptr;
  QPushButton* Btn_ClearAll = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void set_all(const char* enable);

  util::GridTable table_;
  GridSnapshot shown_;  // the table as loaded
  TitlePanel* title_ = nullptr;
};

}  // namespace gs::gui
