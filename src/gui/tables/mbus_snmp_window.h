#pragma once
// Set SNMP Trap Access of the M-Bus network (TFSNMP_Trap_Access_MBus, M-Bus / SNMP product): one
// grid with a row per SNMP object of the network (node states, identification numbers,
// variables), opened by the network editor's "SNMP Access" button. It has no file of its own: OK
// checks the rows and hands the edited values back to the network editor, which keeps them in
// its model until its own OK.
#include <memory>
#include <vector>

#include "core/mbus/network.h"
#include "core/util/grid_model.h"
#include "gui/app/app_window.h"
#include "gui/widgets/unsaved_changes.h"

class QPushButton;

namespace gs::gui {

class GridEditor;
class TitlePanel;

class TFSNMP_Trap_Access_MBus : public AppWindow {
  Q_OBJECT
 public:
  explicit TFSNMP_Trap_Access_MBus(WindowContext& context);
  void Set_Lang() override;

  // Fills the grid with `rows`, shows the window modally and, when it closes with OK, gives the
  // edited rows back in `rows`; true for OK.
  bool edit(std::vector<mbus::SnmpObjectRow>& rows);
  // Fills the grid without showing the window (edit and the tests).
  void fill(const std::vector<mbus::SnmpObjectRow>& rows);
  // The grid's rows as objects.
  std::vector<mbus::SnmpObjectRow> rows() const;
  // Cancel, Escape and the close box ask before dropping changes.
  void reject() override;

  GridEditor* ACG_SNMP_Read = nullptr;
  QPushButton* Btn_OK = nullptr;
  QPushButton* Btn_Cancel = nullptr;

 private:
  void Btn_OKClick();

  TitlePanel* title_ = nullptr;
  std::unique_ptr<util::GridTable> table_;
  GridSnapshot shown_;  // the rows as filled
};

}  // namespace gs::gui
