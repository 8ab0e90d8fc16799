#pragma once
// The DeviceNet master's editors: DeviceNet Network (TFDNet, DNETM_Net.xml), the slaves with their
// byte counts in one grid, and Define DeviceNet Offset (TFDefOffset, DNETM_DefOff.xml): for the
// slave chosen in the list, the exchange-area offset and mnemonic of each of its input and output
// bytes. OK of the offset editor refuses an offset given to two output bytes.
#include <memory>

#include "core/tables/devicenet_tables.h"
#include "core/util/grid_model.h"
#include "gui/app/app_window.h"
#include "gui/tables/table_editor_window.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace gs::gui {

class GridEditor;
class TitlePanel;

// OK moves the offsets of DNETM_DefOff.xml with the slaves Delete Row and Insert Row moved, and
// writes both files together.
class TFDNet : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFDNet(WindowContext& context);
  GridEditor* ASG() const { return grid(0); }

 protected:
  bool save() override;
};

class TFDefOffset : public AppWindow {
  Q_OBJECT
 public:
  explicit TFDefOffset(WindowContext& context);
  void Set_Lang() override;

  // What showing does: the exchange sizes, the slaves of DNETM_Net.xml and the offsets of
  // DNETM_DefOff.xml; the first slave is selected.
  void load();
  // Selecting a slave (0-based; -1 for none): the byte grids go back into the slave shown so
  // far, then show the new one's bytes.
  void select_slave(int slave);
  void Btn_OKClick();
  void Btn_CancelClick() { reject(); }

  const tables::DeviceNetOffsets& offsets() const { return offsets_; }
  int selected_slave() const { return selected_; }

  GridEditor* ACG_DN_Slaves = nullptr;
  QTabWidget* PageControl1 = nullptr;
  GridEditor* ACG_ByteIN = nullptr;
  GridEditor* ACG_ByteOUT = nullptr;
  QLabel* L_Select_Slave = nullptr;
  QLabel* L_Select_Position = nullptr;
  QLabel* L_Use_None = nullptr;
  QPushButton* Btn_OK = nullptr;
  QPushButton* Btn_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Cancel, Escape and the close box ask before they drop changed offsets or mnemonics.
  void reject() override;

 private:
  // Writes the byte grids' Offset and Mnemonic cells into the selected slave.
  void store_bytes();
  void show_bytes(tables::ByteDirection direction);
  GridEditor* byte_grid(tables::ByteDirection direction) const;
  std::unique_ptr<util::GridTable>& byte_table(tables::ByteDirection direction);

  tables::DeviceNetOffsets offsets_;
  tables::DeviceNetOffsets shown_;  // the offsets as loaded, to tell whether anything changed
  int selected_ = -1;               // Slave_Before_Select
  std::unique_ptr<util::GridTable> slaves_table_;
  std::unique_ptr<util::GridTable> in_table_;
  std::unique_ptr<util::GridTable> out_table_;
  QStringList in_items_;
  QStringList out_items_;
  TitlePanel* title_ = nullptr;
};

}  // namespace gs::gui
