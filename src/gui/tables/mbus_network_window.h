#pragma once
// M-Bus Network (TFMeter_Bus): the meters of M_Bus.xml as a tree of nodes and their variables,
// beside a node pane and a variable pane. Every show reloads the file; OK checks the byte count
// against the product's limit, writes the automatic count into ParGen.xml when it is on, and
// writes M_Bus.xml; Cancel writes nothing. The rules live in core/mbus/network.h.
#include <optional>

#include "core/mbus/network.h"
#include "gui/app/app_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

namespace gs::gui {

class TitlePanel;

class TFMeter_Bus : public AppWindow {
  Q_OBJECT
 public:
  explicit TFMeter_Bus(WindowContext& context);
  void Set_Lang() override;

  const mbus::Network& network() const { return net_; }
  int selected_node() const { return sel_node_; }
  int selected_variable() const { return sel_var_; }
  bool Is_Change() const { return is_change_; }
  // Cancel, Escape and the close box: the exit question of every editor window (798 here).
  void reject() override;
  // Selects the tree item of a node (variable -1), a variable, or the root (node -1).
  void select(int node, int variable = -1);

  // The operations behind the context menu (Delete asks first).
  void Delete_Items();
  void Copy_Variable();
  void Paste_Variable();
  void Copy_Node();
  void Paste_Node();
  void Export_Add_Map();
  // Import Network: a chosen file replaces M_Bus.xml (after a question when there is one) and the
  // window shows it.
  void Import_Network();
  // SNMP Access: the network's SNMP objects in their window; OK there copies the values back.
  void SNMP_Access();

  QTreeWidget* TW = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TS_Nodes = nullptr;
  QWidget* TS_Variables = nullptr;

  QCheckBox* CB_Enable_Node = nullptr;
  QLineEdit* E_New_Node_Desc = nullptr;
  QRadioButton* RB_ID_Primary = nullptr;
  QRadioButton* RB_ID_Secondary = nullptr;
  QLineEdit* E_New_Node_ID_Pri = nullptr;
  QLineEdit* E_New_Node_ID_Sec = nullptr;
  QCheckBox* CB_SND_NKE = nullptr;
  QCheckBox* CB_Reset_App = nullptr;
  QCheckBox* CB_Node_State = nullptr;
  QCheckBox* CB_Ident_Num = nullptr;
  QCheckBox* CB_BCDtoINT_IN = nullptr;
  QComboBox* CB_Swap_IN = nullptr;
  QComboBox* CB_Var_Type = nullptr;
  QComboBox* CB_Cut_After = nullptr;
  QPushButton* btn_Add_Node = nullptr;

  QCheckBox* CB_Var_En = nullptr;
  QLineEdit* E_New_Var_Desc = nullptr;
  QComboBox* CB_Var_ToD = nullptr;
  QLineEdit* E_VIF_ASCII = nullptr;
  QComboBox* CB_Var_FF = nullptr;
  QComboBox* CB_Var_Dim = nullptr;
  QLineEdit* E_Length = nullptr;
  QComboBox* CB_Var_Unit = nullptr;
  QCheckBox* CB_Scale = nullptr;
  QLineEdit* E_Sto_Num = nullptr;
  QLineEdit* E_Tariff = nullptr;
  QComboBox* CB_VIFE = nullptr;
  QCheckBox* CB_BCDtoINT = nullptr;
  QCheckBox* CB_SWAP = nullptr;
  QCheckBox* CB_TP_MR = nullptr;
  QLineEdit* E_Position = nullptr;
  QCheckBox* CB_ForceInt32 = nullptr;
  QComboBox* CB_PostOpe = nullptr;
  QPushButton* btn_Add_Var = nullptr;

  QLabel* L_MBus_NumByte = nullptr;
  QPushButton* Btn_OK = nullptr;
  QPushButton* Btn_Cancel = nullptr;
  QPushButton* Btn_ImportNet = nullptr;
  QPushButton* Btn_Export_Map = nullptr;
  QPushButton* Btn_SNMP = nullptr;  // the M-Bus / SNMP product only
  QMenu* PM_CopyPaste = nullptr;
  QAction* Act_Paste_Variable = nullptr;
  QAction* Act_Paste_Node = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Show();
  bool snmp_product() const;
  // Rebuilds the tree from the network, keeping each node's expansion (`removed_node`: the index
  // of a node just taken out of the network, whose item is dropped first).
  void rebuild_tree(int removed_node = -1);
  void selection_changed();
  void show_node(const mbus::TNodo& node);
  void show_variable(const mbus::TVariabile& variable);
  void reset_variable_pane();
  void lay_out_variable_pane(int list_type);
  void follow_lists();
  void refresh_byte_count();
  void changed(int removed_node = -1);
  mbus::TNodo node_from_pane(const mbus::TNodo& base) const;
  mbus::TVariabile variable_from_pane(const mbus::TVariabile& base) const;
  void btn_Add_NodeClick();
  void btn_Add_VarClick();
  void Btn_OKClick();
  void Btn_CancelClick();

  TitlePanel* title_ = nullptr;
  QLabel* labels_[20] = {};
  mbus::Network net_;
  mbus::NetworkSettings settings_;
  bool is_change_ = false;
  bool loaded_ = true;  // false: M_Bus.xml could not be read, and OK must not replace it
  int sel_node_ = -1;
  int sel_var_ = -1;
  bool filling_ = false;
  std::optional<mbus::TVariabile> copy_var_;
  std::optional<mbus::TNodo> copy_node_;
};

}  // namespace gs::gui
