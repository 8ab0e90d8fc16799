/*
 * Implements the M-Bus network editor: a tree of nodes and their variables, with a tab holding a
 * node pane and a variable pane. Show, run on each show event, reads the general settings and
 * M_Bus.xml into net_ and rebuilds the tree. selection_changed copies the selected node or
 * variable into the panes, and the Add/Modify buttons read the panes back into net_. Each edit of
 * net_ goes through changed, which sets is_change_, rebuilds the tree and recounts the bytes. OK
 * checks the network, may write the byte count into the general parameters, then saves; filling_
 * keeps tree signals quiet while the tree is rebuilt.
 */
#include "gui/tables/mbus_network_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "core/app/catalog.h"
#include "core/tables/mbus_network_check.h"
#include "core/util/files.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"
#include "core/util/text_encoding.h"
#include "gui/app/message_helper.h"
#include "gui/tables/mbus_snmp_window.h"
#include "gui/widgets/title_panel.h"
#include "gui/widgets/unsaved_changes.h"

namespace gs::gui {

namespace {

// The window has a fixed size and every widget is placed by absolute geometry derived from these.
constexpr int kWidth = 940;
constexpr int kHeight = 640;
// Each tree item stores its node index and variable index under these roles: the root has -1 for
// both, a node item has -1 as its variable.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kVarRole = Qt::UserRole + 1;

QString item_text(std::string_view text) { return to_qstring(text); }

void fill(QComboBox* box, std::span<const std::string_view> items) {
  for (const auto& t : items) box->addItem(item_text(t));
}

// A list's item index for a stored value; -1 (no item) for a value the list does not have.
void set_index(QComboBox* box, int index) { box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1); }

QString node_item_text(const mbus::TNodo& n) { return to_qstring(n.tree_text()); }

// The "New Node ID" dialog of Paste Node: the copy's address kind and both addresses.
class TFNewIDNode : public QDialog {
 public:
  // The fields start with the copied node's two addresses, and the radio button matches its
  // Node_ID_Type, where 1 is secondary.
  TFNewIDNode(QWidget* parent, const app::LangTable& texts, const mbus::Network& net, const mbus::TNodo& copy)
      : QDialog(parent), texts_(texts), net_(net) {
    setWindowTitle(to_qstring(texts.text(800)));
    setFixedSize(360, 200);
    auto* label = new QLabel(to_qstring(texts.text(804)), this);
    label->setGeometry(16, 12, 320, 20);
    primary = new QRadioButton(to_qstring(texts.text(805)), this);
    primary->setGeometry(16, 44, 160, 22);
    secondary = new QRadioButton(to_qstring(texts.text(806)), this);
    secondary->setGeometry(16, 84, 160, 22);
    pri = new QLineEdit(QString::number(copy.Node_ID_Primary), this);
    pri->setGeometry(190, 44, 150, 24);
    sec = new QLineEdit(QString::number(copy.Node_ID_Secondary), this);
    sec->setGeometry(190, 84, 150, 24);
    (copy.Node_ID_Type == 1 ? secondary : primary)->setChecked(true);
    auto* ok = new QPushButton(to_qstring(texts.text(802)), this);
    ok->setGeometry(60, 150, 110, 30);
    auto* cancel = new QPushButton(to_qstring(texts.text(803)), this);
    cancel->setGeometry(190, 150, 110, 30);
    connect(ok, &QPushButton::clicked, this, [this] { OK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }

  // Read by Paste_Node after exec returns Accepted.
  QRadioButton* primary;
  QRadioButton* secondary;
  QLineEdit* pri;
  QLineEdit* sec;

 private:
  // The chosen kind's field, then no node whose active address is of the same kind may use it.
  void OK() {
    const bool second = secondary->isChecked();
    const auto value = util::parse_int_text(to_std((second ? sec : pri)->text()));
    // Only the chosen kind's field is checked: the primary must be 0 to 255 and the secondary 0 to
    // 99999999. Text that is not a whole number also fails.
    if (!value || *value < 0 || *value > (second ? 99999999 : 255)) {
      show_message(this, Message{second ? 808 : 807, texts_.text(second ? 808 : 807)});
      return;
    }
    // A clash counts only against nodes addressed by the same kind. A copy given primary 5 is
    // refused when a node polled by its primary address has active address 5, but not when that
    // node is polled by secondary 5.
    for (const auto& n : net_.Nodi_List)
      if ((n.Node_ID_Type == 1) == second && n.active_address() == *value) {
        show_message(this, Message{789, texts_.text(789)});
        return;
      }
    accept();
  }

  const app::LangTable& texts_;
  const mbus::Network& net_;
};

}  // namespace

TFMeter_Bus::TFMeter_Bus(WindowContext& context) : AppWindow(context) {
  setObjectName("FMeter_Bus");
  // Fixed size: kWidth and kHeight drive all the geometry below.
  setFixedSize(kWidth, kHeight);
  title_ = new TitlePanel(state(), this);
  title_->setGeometry(0, 0, kWidth, TitlePanel::Height);

  TW = new QTreeWidget(this);
  TW->setObjectName("TW");
  TW->setHeaderHidden(true);
  TW->setGeometry(12, 68, 330, 510);
  // Whole lines: nodes whose descriptions begin alike must not look the same, so a long line
  // widens the column and the tree scrolls sideways instead of cutting it.
  TW->setTextElideMode(Qt::ElideNone);
  TW->header()->setStretchLastSection(false);
  TW->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  TW->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  TW->setContextMenuPolicy(Qt::CustomContextMenu);
  // Rebuilding the tree changes its current item; filling_ stops that from overwriting the panes
  // or the selection indices.
  connect(TW, &QTreeWidget::currentItemChanged, this, [this] {
    if (!filling_) selection_changed();
  });

  // The two paste actions are kept so they can be enabled once something has been copied.
  PM_CopyPaste = new QMenu(this);
  PM_CopyPaste->setObjectName("PM_CopyPaste");
  connect(PM_CopyPaste->addAction("Copy Variable"), &QAction::triggered, this, [this] { Copy_Variable(); });
  Act_Paste_Variable = PM_CopyPaste->addAction("Paste Variable");
  connect(Act_Paste_Variable, &QAction::triggered, this, [this] { Paste_Variable(); });
  connect(PM_CopyPaste->addAction("Copy Node"), &QAction::triggered, this, [this] { Copy_Node(); });
  Act_Paste_Node = PM_CopyPaste->addAction("Paste Node");
  connect(Act_Paste_Node, &QAction::triggered, this, [this] { Paste_Node(); });
  connect(PM_CopyPaste->addAction("Delete Items"), &QAction::triggered, this, [this] { Delete_Items(); });
  // The request position is in viewport coordinates, so it is mapped from the viewport to screen
  // coordinates for the popup.
  connect(TW, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PM_CopyPaste->popup(TW->viewport()->mapToGlobal(at)); });

  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  PageControl->setGeometry(354, 68, kWidth - 366, 510);
  TS_Nodes = new QWidget;
  TS_Variables = new QWidget;
  PageControl->addTab(TS_Nodes, "");
  PageControl->addTab(TS_Variables, "");

  int next_label = 0;
  // Stores each label in labels_ in creation order. The indices noted after each call are those
  // Set_Lang and lay_out_variable_pane use, so inserting a label shifts all later ones.
  auto label = [&](QWidget* page, int x, int y, int w) {
    auto* l = new QLabel(page);
    l->setGeometry(x, y, w, 22);
    labels_[next_label++] = l;
    return l;
  };
  auto check = [](QWidget* page, const char* name, int x, int y, int w) {
    auto* c = new QCheckBox(page);
    c->setObjectName(name);
    c->setGeometry(x, y, w, 22);
    return c;
  };
  auto edit = [](QWidget* page, const char* name, int x, int y, int w) {
    auto* e = new QLineEdit(page);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 24);
    return e;
  };
  auto combo = [](QWidget* page, const char* name, int x, int y, int w) {
    auto* c = new QComboBox(page);
    c->setObjectName(name);
    c->setGeometry(x, y, w, 24);
    return c;
  };

  // The node pane.
  QWidget* np = TS_Nodes;
  CB_Enable_Node = check(np, "CB_Enable_Node", 16, 14, 240);
  label(np, 16, 46, 150);  // 0 Description
  E_New_Node_Desc = edit(np, "E_New_Node_Desc", 170, 46, 370);
  RB_ID_Primary = new QRadioButton(np);
  RB_ID_Primary->setObjectName("RB_ID_Primary");
  RB_ID_Primary->setGeometry(16, 84, 150, 22);
  RB_ID_Secondary = new QRadioButton(np);
  RB_ID_Secondary->setObjectName("RB_ID_Secondary");
  RB_ID_Secondary->setGeometry(16, 116, 150, 22);
  RB_ID_Primary->setChecked(true);  // a new node is polled by its primary address
  E_New_Node_ID_Pri = edit(np, "E_New_Node_ID_Pri", 170, 84, 150);
  E_New_Node_ID_Sec = edit(np, "E_New_Node_ID_Sec", 170, 116, 150);
  E_New_Node_ID_Pri->setText("1");
  E_New_Node_ID_Sec->setText("1");
  CB_SND_NKE = check(np, "CB_SND_NKE", 16, 156, 250);
  CB_Reset_App = check(np, "CB_Reset_App", 280, 156, 250);
  CB_Node_State = check(np, "CB_Node_State", 16, 188, 250);
  CB_Ident_Num = check(np, "CB_Ident_Num", 280, 188, 250);
  CB_BCDtoINT_IN = check(np, "CB_BCDtoINT_IN", 16, 220, 520);
  label(np, 16, 256, 200);  // 1 Swap Identification Num.
  CB_Swap_IN = combo(np, "CB_Swap_IN", 230, 256, 120);
  // The item index is stored directly in the node's field, here Swap_Ident.
  CB_Swap_IN->addItems({"None", "Type 1"});
  label(np, 16, 292, 200);  // 2 Variables list
  CB_Var_Type = combo(np, "CB_Var_Type", 230, 292, 120);
  // Index 1, By Position, is the list type for which lay_out_variable_pane shows Position in place
  // of the type fields.
  CB_Var_Type->addItems({"By Type", "By Position"});
  label(np, 16, 328, 100);  // 3 Cut after
  // Filled in Show with 1 to 250, so index i means i + 1 frames.
  CB_Cut_After = combo(np, "CB_Cut_After", 120, 328, 80);
  label(np, 210, 328, 100);  // 4 frames
  btn_Add_Node = new QPushButton(np);
  btn_Add_Node->setObjectName("btn_Add_Node");
  btn_Add_Node->setGeometry(16, 430, 200, 32);
  connect(btn_Add_Node, &QPushButton::clicked, this, [this] { btn_Add_NodeClick(); });

  // The variable pane: two columns of fields.
  QWidget* vp = TS_Variables;
  CB_Var_En = check(vp, "CB_Var_En", 16, 10, 240);
  label(vp, 16, 40, 120);  // 5 Description
  E_New_Var_Desc = edit(vp, "E_New_Var_Desc", 140, 40, 400);
  label(vp, 16, 74, 120);  // 6 Type of Data
  CB_Var_ToD = combo(vp, "CB_Var_ToD", 140, 74, 250);
  fill(CB_Var_ToD, mbus::type_of_data_items());
  label(vp, 16, 106, 120);  // 7 VIF ASCII String
  E_VIF_ASCII = edit(vp, "E_VIF_ASCII", 140, 106, 250);
  label(vp, 16, 138, 120);  // 8 Function Field
  CB_Var_FF = combo(vp, "CB_Var_FF", 140, 138, 250);
  fill(CB_Var_FF, mbus::function_field_items());
  label(vp, 16, 170, 120);  // 9 Dimension (bit)
  CB_Var_Dim = combo(vp, "CB_Var_Dim", 140, 170, 150);
  fill(CB_Var_Dim, mbus::dimension_items());
  label(vp, 300, 170, 140);  // 10 Length(Variable Len)
  E_Length = edit(vp, "E_Length", 450, 170, 90);
  label(vp, 16, 202, 120);  // 11 Unit
  CB_Var_Unit = combo(vp, "CB_Var_Unit", 140, 202, 80);
  // Items 0 to 10, so the stored Unita equals both the index and the text.
  for (int i = 0; i <= 10; ++i) CB_Var_Unit->addItem(QString::number(i));
  label(vp, 16, 234, 120);  // 12 Storage Number
  E_Sto_Num = edit(vp, "E_Sto_Num", 140, 234, 150);
  label(vp, 300, 234, 140);  // 13 Tariff
  E_Tariff = edit(vp, "E_Tariff", 450, 234, 90);
  label(vp, 16, 266, 120);  // 14 VIFE
  CB_VIFE = combo(vp, "CB_VIFE", 140, 266, 400);
  fill(CB_VIFE, mbus::vife_items());
  label(vp, 16, 298, 120);  // 15 Position
  E_Position = edit(vp, "E_Position", 140, 298, 80);
  label(vp, 300, 298, 140);  // 16 Post Operation
  CB_PostOpe = combo(vp, "CB_PostOpe", 450, 298, 90);
  fill(CB_PostOpe, mbus::post_operation_items());
  CB_Scale = check(vp, "CB_Scale", 16, 334, 150);
  CB_BCDtoINT = check(vp, "CB_BCDtoINT", 180, 334, 180);
  CB_SWAP = check(vp, "CB_SWAP", 380, 334, 150);
  CB_TP_MR = check(vp, "CB_TP_MR", 16, 364, 300);
  CB_ForceInt32 = check(vp, "CB_ForceInt32", 330, 364, 200);
  btn_Add_Var = new QPushButton(vp);
  btn_Add_Var->setObjectName("btn_Add_Var");
  btn_Add_Var->setGeometry(16, 430, 200, 32);
  connect(btn_Add_Var, &QPushButton::clicked, this, [this] { btn_Add_VarClick(); });
  // VIF ASCII and Length are enabled according to these two lists.
  connect(CB_Var_ToD, &QComboBox::currentIndexChanged, this, [this] { follow_lists(); });
  connect(CB_Var_Dim, &QComboBox::currentIndexChanged, this, [this] { follow_lists(); });

  L_MBus_NumByte = new QLabel(this);
  L_MBus_NumByte->setObjectName("L_MBus_NumByte");
  L_MBus_NumByte->setGeometry(12, 590, 300, 24);
  QFont bold = L_MBus_NumByte->font();
  bold.setBold(true);
  L_MBus_NumByte->setFont(bold);
  // Bottom-row buttons share y = 592 and a height of 32.
  auto button = [this](const char* name, int x, int w) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setGeometry(x, 592, w, 32);
    b->setAutoDefault(false);
    return b;
  };
  Btn_ImportNet = button("Btn_ImportNet", 354, 128);
  Btn_Export_Map = button("Btn_Export_Map", 490, 128);
  Btn_SNMP = button("Btn_SNMP", 626, 90);
  // The SNMP button keeps a fixed text; Show displays it only for the SNMP product.
  Btn_SNMP->setText("SNMP Access");
  connect(Btn_SNMP, &QPushButton::clicked, this, [this] { SNMP_Access(); });
  Btn_OK = button("Btn_OK", kWidth - 216, 100);
  Btn_Cancel = button("Btn_Cancel", kWidth - 108, 96);
  connect(Btn_ImportNet, &QPushButton::clicked, this, [this] { Import_Network(); });
  connect(Btn_Export_Map, &QPushButton::clicked, this, [this] { Export_Add_Map(); });
  connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
  connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });

  Set_Lang();
}

void TFMeter_Bus::Set_Lang() {
  setWindowTitle(lang(743));
  title_->set_title(lang(744));
  PageControl->setTabText(0, lang(748));
  PageControl->setTabText(1, lang(749));
  CB_Enable_Node->setText(lang(750));
  RB_ID_Primary->setText(lang(752));
  RB_ID_Secondary->setText(lang(753));
  CB_Node_State->setText(lang(754));
  CB_Ident_Num->setText(lang(755));
  CB_BCDtoINT_IN->setText(lang(757));
  CB_SND_NKE->setText(lang(758));
  CB_Reset_App->setText(lang(759));
  CB_Var_En->setText(lang(765));
  CB_Scale->setText(lang(773));
  CB_BCDtoINT->setText(lang(777));
  CB_SWAP->setText(lang(778));
  CB_TP_MR->setText(lang(779));
  CB_ForceInt32->setText(lang(971));
  // Sixteen entries fill labels_[0] to labels_[15] in creation order; labels_[16] gets the fixed
  // English text below.
  static constexpr int kLabels[] = {751, 756, 760, 761, 762, 766, 767, 768, 769, 770, 771, 772, 774, 775, 776, 780};
  for (std::size_t i = 0; i < std::size(kLabels); ++i) labels_[i]->setText(lang(kLabels[i]));
  labels_[16]->setText("Post Operation");
  Btn_OK->setText(lang(745));
  Btn_Cancel->setText(lang(746));
  Btn_ImportNet->setText(lang(747));
  Btn_Export_Map->setText(lang(906));
  // The Add buttons switch text with the selection, matching their handlers: a node without a
  // variable selected means the node button modifies, and any selected variable means the variable
  // button modifies.
  const bool node_selected = sel_node_ >= 0 && sel_var_ < 0;
  btn_Add_Node->setText(lang(node_selected ? 764 : 763));
  btn_Add_Var->setText(lang(sel_var_ >= 0 ? 782 : 781));
  // Called from every selection change, so the byte count is refreshed there as well.
  refresh_byte_count();
}

// Decides the visible fields and is passed to both loading and saving the network.
bool TFMeter_Bus::snmp_product() const { return state().product->caps.snmp_agent; }

void TFMeter_Bus::showEvent(QShowEvent* event) {
  AppWindow::showEvent(event);
  // Show runs on every show event, spontaneous ones included, so each opening reads the files
  // again.
  Show();
}

void TFMeter_Bus::Show() {
  filling_ = true;
  CB_Cut_After->clear();
  // The list is refilled on each show, with index 0 meaning 1.
  for (int i = 1; i <= 250; ++i) CB_Cut_After->addItem(QString::number(i));
  CB_Cut_After->setCurrentIndex(0);
  const bool snmp = snmp_product();
  settings_ = tables::read_network_settings(snmp, state().files.File_ParGen);
  const auto load = mbus::load_network(state().files.File_M_Bus, snmp);
  // A missing file counts as loaded: an empty network that OK may save. Any other failure shows
  // the network empty and disables OK, so the file on disk is never overwritten.
  loaded_ = load.ok() || load.status == mbus::NetworkLoad::Status::Missing;
  net_ = load.network;
  if (!loaded_)
    show_message(this, Message{-1,
                               "M_Bus.xml " + load.error +
                                   ". The network is shown empty, and OK is off so "
                                   "that the file stays as it is.",
                               MessageKind::Error});
  Btn_OK->setEnabled(loaded_);
  // The SNMP product shows neither the identification number's swap nor its BCD conversion.
  CB_Swap_IN->setVisible(!snmp);
  labels_[1]->setVisible(!snmp);
  CB_BCDtoINT_IN->setVisible(!snmp);
  Btn_SNMP->setVisible(snmp);
  filling_ = false;
  // Clearing the selection first makes rebuild_tree set no current item. Clearing the tree first
  // leaves it no old expansion to keep.
  sel_node_ = sel_var_ = -1;
  TW->clear();  // a new show starts with the nodes folded
  rebuild_tree();
  // With nothing selected, the variable pane takes the By Type layout.
  lay_out_variable_pane(0);
  // The copies live in members that Show does not reset, so a copy survives closing and reopening
  // the window.
  Act_Paste_Variable->setEnabled(copy_var_.has_value());
  Act_Paste_Node->setEnabled(copy_node_.has_value());
  is_change_ = false;
  Set_Lang();
}

void TFMeter_Bus::rebuild_tree(int removed_node) {
  // Every node keeps its expansion; the nodes after a removed one move up with theirs.
  std::vector<bool> expanded;
  // Expansion is read from the tree being replaced. Example: with nodes 0 to 3, nodes 1 and 3
  // expanded and node 1 removed, the list becomes false, false, true, so old node 3, now node 2,
  // stays expanded.
  if (const QTreeWidgetItem* old_root = TW->topLevelItem(0))
    for (int i = 0; i < old_root->childCount(); ++i)
      if (i != removed_node) expanded.push_back(old_root->child(i)->isExpanded());
  // clear and setCurrentItem emit currentItemChanged; filling_ keeps selection_changed from
  // running in the middle of the rebuild.
  filling_ = true;
  TW->clear();
  auto* root = new QTreeWidgetItem(TW, {"M-Bus Network"});
  root->setData(0, kNodeRole, -1);
  root->setData(0, kVarRole, -1);
  // Stays the root when the selected node or variable no longer exists.
  QTreeWidgetItem* current = root;
  for (std::size_t i = 0; i < net_.Nodi_List.size(); ++i) {
    const auto& n = net_.Nodi_List[i];
    auto* ni = new QTreeWidgetItem(root, {node_item_text(n)});
    ni->setData(0, kNodeRole, static_cast<int>(i));
    ni->setData(0, kVarRole, -1);
    if (static_cast<int>(i) == sel_node_ && sel_var_ < 0) current = ni;
    for (std::size_t k = 0; k < n.Var_List.size(); ++k) {
      auto* vi = new QTreeWidgetItem(ni, {"VAR - " + to_qstring(n.Var_List[k].Description)});
      vi->setData(0, kNodeRole, static_cast<int>(i));
      vi->setData(0, kVarRole, static_cast<int>(k));
      if (static_cast<int>(i) == sel_node_ && static_cast<int>(k) == sel_var_) current = vi;
    }
  }
  TW->expandItem(root);
  for (int i = 0; i < root->childCount() && i < static_cast<int>(expanded.size()); ++i)
    if (expanded[static_cast<std::size_t>(i)]) TW->expandItem(root->child(i));
  // The current item is set only when a node is selected, and its parent is expanded so a selected
  // variable is visible.
  if (sel_node_ >= 0) {
    TW->setCurrentItem(current);
    if (current->parent()) TW->expandItem(current->parent());
  }
  filling_ = false;
}

void TFMeter_Bus::select(int node, int variable) {
  QTreeWidgetItem* root = TW->topLevelItem(0);
  QTreeWidgetItem* item = root;
  if (node >= 0 && node < root->childCount()) {
    item = root->child(node);
    if (variable >= 0 && variable < item->childCount()) item = item->child(variable);
  }
  // selection_changed is called directly because setCurrentItem emits nothing when the item is
  // already current, and the panes must be refreshed anyway.
  TW->setCurrentItem(item);
  selection_changed();
}

void TFMeter_Bus::selection_changed() {
  const QTreeWidgetItem* item = TW->currentItem();
  sel_node_ = item ? item->data(0, kNodeRole).toInt() : -1;
  sel_var_ = item ? item->data(0, kVarRole).toInt() : -1;
  // An index beyond the node list, left by a stale item, is treated as no selection.
  if (sel_node_ >= static_cast<int>(net_.Nodi_List.size())) sel_node_ = sel_var_ = -1;
  // With no node, only the node check boxes are reset; the text fields and lists keep what they
  // showed.
  if (sel_node_ < 0) {
    for (auto* c : {CB_SND_NKE, CB_Reset_App, CB_Node_State, CB_Ident_Num, CB_BCDtoINT_IN}) c->setChecked(false);
    CB_Enable_Node->setChecked(true);
  } else {
    const auto& node = net_.Nodi_List[static_cast<std::size_t>(sel_node_)];
    show_node(node);
    if (sel_var_ < 0) {
      reset_variable_pane();
      PageControl->setCurrentWidget(TS_Nodes);
    } else {
      show_variable(node.Var_List[static_cast<std::size_t>(sel_var_)]);
      PageControl->setCurrentWidget(TS_Variables);
    }
    // The variable pane's layout follows the node's Var_List_Type, even while a variable is shown.
    lay_out_variable_pane(node.Var_List_Type);
  }
  follow_lists();
  Set_Lang();
}

void TFMeter_Bus::show_node(const mbus::TNodo& n) {
  CB_Enable_Node->setChecked(n.Enable);
  E_New_Node_Desc->setText(to_qstring(n.Description));
  // An address that was not a whole number is shown exactly as it was typed.
  E_New_Node_ID_Pri->setText(n.Unread_ID_Primary ? to_qstring(*n.Unread_ID_Primary)
                                                 : QString::number(n.Node_ID_Primary));
  E_New_Node_ID_Sec->setText(n.Unread_ID_Secondary ? to_qstring(*n.Unread_ID_Secondary)
                                                   : QString::number(n.Node_ID_Secondary));
  (n.Node_ID_Type == 1 ? RB_ID_Secondary : RB_ID_Primary)->setChecked(true);
  CB_SND_NKE->setChecked(n.Send_SNK == 1);
  CB_Reset_App->setChecked(n.Reset_App == 1);
  CB_Node_State->setChecked(n.Node_State == 1);
  CB_Ident_Num->setChecked(n.Ident_Num == 1);
  CB_BCDtoINT_IN->setChecked(n.BCDtoINT_IN == 1);
  // Stored values the lists do not have leave the box with no item, as set_index does.
  set_index(CB_Swap_IN, n.Swap_Ident);
  set_index(CB_Var_Type, n.Var_List_Type);
  set_index(CB_Cut_After, n.Cut_After);
}

void TFMeter_Bus::show_variable(const mbus::TVariabile& v) {
  CB_Var_En->setChecked(v.Enable);
  E_New_Var_Desc->setText(to_qstring(v.Description));
  set_index(CB_Var_ToD, v.Type_Of_Data);
  set_index(CB_Var_FF, v.Function_Field);
  set_index(CB_Var_Dim, v.Dimension);
  set_index(CB_Var_Unit, v.Unita);
  set_index(CB_VIFE, v.VIFE);
  set_index(CB_PostOpe, v.Post_Operation);
  CB_Scale->setChecked(v.Scale);
  CB_BCDtoINT->setChecked(v.BCDtoINT);
  CB_SWAP->setChecked(v.SWAP == 1);
  CB_TP_MR->setChecked(v.TP_Mod_Regs);
  CB_ForceInt32->setChecked(v.ForceInteger32);
  E_Sto_Num->setText(QString::number(v.Storage_Number));
  E_Tariff->setText(QString::number(v.Tariff));
  E_Length->setText(QString::number(v.Length));
  E_VIF_ASCII->setText(to_qstring(v.VIF_ASCII));
  E_Position->setText(QString::number(v.Position));
}

// A default TVariabile empties the pane for entering a new variable.
void TFMeter_Bus::reset_variable_pane() { show_variable(mbus::TVariabile{}); }

void TFMeter_Bus::lay_out_variable_pane(int list_type) {
  // Any list type other than 1 is By Type: the type fields show and Position is hidden. By
  // Position shows Position instead, while Description, Dimension, Length and Post Operation
  // remain in both.
  const bool by_type = list_type != 1;
  const bool snmp = snmp_product();
  for (QWidget* w : std::initializer_list<QWidget*>{CB_Var_ToD, labels_[6], E_VIF_ASCII, labels_[7], CB_Var_FF,
                                                    labels_[8], CB_Var_Unit, labels_[11], E_Sto_Num, labels_[12],
                                                    E_Tariff, labels_[13], CB_VIFE, labels_[14]})
    w->setVisible(by_type);
  E_Position->setVisible(!by_type);
  labels_[15]->setVisible(!by_type);
  // The SNMP product hides these five options whatever the list type.
  for (QWidget* w : std::initializer_list<QWidget*>{CB_Scale, CB_BCDtoINT, CB_SWAP, CB_TP_MR, CB_ForceInt32})
    w->setVisible(!snmp);
}

void TFMeter_Bus::follow_lists() {
  // Each field is enabled only at one item index; btn_Add_VarClick uses the same Dimension index
  // to decide whether Length is checked.
  E_VIF_ASCII->setEnabled(CB_Var_ToD->currentIndex() == 21);
  E_Length->setEnabled(CB_Var_Dim->currentIndex() == 7);
}

void TFMeter_Bus::refresh_byte_count() {
  L_MBus_NumByte->setText(lang(810) + QString::number(mbus::Calcola_Byte_Usati(net_)));
}

// removed_node, when given, lets rebuild_tree shift expansion past the deleted node.
void TFMeter_Bus::changed(int removed_node) {
  is_change_ = true;
  rebuild_tree(removed_node);
  refresh_byte_count();
}

mbus::TNodo TFMeter_Bus::node_from_pane(const mbus::TNodo& base) const {
  // Starting from base keeps what the pane does not show, such as the node's variables.
  mbus::TNodo n = base;
  n.Enable = CB_Enable_Node->isChecked();
  n.Description = to_std(E_New_Node_Desc->text());
  // Both addresses are kept; a field that does not hold a whole number is kept as typed, so the
  // tree and OK show it rather than an address nobody chose.
  auto address = [](const QLineEdit* e, std::int32_t& value, std::optional<std::string>& unread) {
    // "12" gives 12 with nothing unread. "abc" gives 1 and keeps "abc" unread. Empty or blank text
    // gives 1 with nothing unread.
    const std::string text = to_std(e->text());
    const auto v = util::parse_int_text(text);
    value = v.value_or(1);
    unread = v || util::trim(text).empty() ? std::nullopt : std::optional<std::string>(text);
  };
  address(E_New_Node_ID_Pri, n.Node_ID_Primary, n.Unread_ID_Primary);
  address(E_New_Node_ID_Sec, n.Node_ID_Secondary, n.Unread_ID_Secondary);
  n.Send_SNK = CB_SND_NKE->isChecked() ? 1 : 0;
  n.Reset_App = CB_Reset_App->isChecked() ? 1 : 0;
  n.Node_State = CB_Node_State->isChecked() ? 1 : 0;
  n.Ident_Num = CB_Ident_Num->isChecked() ? 1 : 0;
  n.BCDtoINT_IN = CB_BCDtoINT_IN->isChecked() ? 1 : 0;
  // Combo indices are stored as they are; -1 is stored when a list has no current item.
  n.Swap_Ident = CB_Swap_IN->currentIndex();
  n.Node_ID_Type = RB_ID_Secondary->isChecked() ? 1 : 0;
  n.Var_List_Type = CB_Var_Type->currentIndex();
  n.Cut_After = CB_Cut_After->currentIndex();
  return n;
}

mbus::TVariabile TFMeter_Bus::variable_from_pane(const mbus::TVariabile& base) const {
  // Starting from base keeps members the pane does not show, such as Var.
  mbus::TVariabile v = base;
  v.Enable = CB_Var_En->isChecked();
  v.Description = to_std(E_New_Var_Desc->text());
  v.Type_Of_Data = CB_Var_ToD->currentIndex();
  v.Function_Field = CB_Var_FF->currentIndex();
  v.Dimension = CB_Var_Dim->currentIndex();
  v.Unita = CB_Var_Unit->currentIndex();
  v.Scale = CB_Scale->isChecked();
  // Parsed as 64-bit and then cast to 32-bit unsigned; text that does not parse becomes 0.
  v.Storage_Number = static_cast<std::uint32_t>(util::parse_int64_text(to_std(E_Sto_Num->text())).value_or(0));
  v.Tariff = util::int_text_or(to_std(E_Tariff->text()), 0);
  v.VIFE = CB_VIFE->currentIndex();
  v.BCDtoINT = CB_BCDtoINT->isChecked();
  v.SWAP = CB_SWAP->isChecked() ? 1 : 0;
  v.Length = util::int_text_or(to_std(E_Length->text()), 0);
  v.VIF_ASCII = to_std(E_VIF_ASCII->text());
  v.TP_Mod_Regs = CB_TP_MR->isChecked();
  // Unparsable numbers fall back to 0, except Position, which falls back to 1.
  v.Position = util::int_text_or(to_std(E_Position->text()), 1);
  v.ForceInteger32 = CB_ForceInt32->isChecked();
  v.Post_Operation = CB_PostOpe->currentIndex();
  return v;
}

void TFMeter_Bus::btn_Add_NodeClick() {
  // A node selected without a variable means Modify; otherwise a new node is appended.
  const bool modify = sel_node_ >= 0 && sel_var_ < 0;
  // The address check gets the index of the node being modified, or -1 for a new one, the chosen
  // kind and both address texts as typed.
  if (auto m = mbus::check_node_address(net_, modify ? sel_node_ : -1, RB_ID_Secondary->isChecked(),
                                        to_std(E_New_Node_ID_Pri->text()), to_std(E_New_Node_ID_Sec->text()),
                                        state().Lang_Table)) {
    show_message(this, *m);
    return;
  }
  if (modify) {
    auto& n = net_.Nodi_List[static_cast<std::size_t>(sel_node_)];
    n = node_from_pane(n);
    changed();
    return;
  }
  // A default base, so nothing from the selected node carries into the new one.
  mbus::TNodo n = node_from_pane(mbus::TNodo{});
  n.Var_List.clear();
  net_.Nodi_List.push_back(std::move(n));
  // The new node becomes the selection, so its variables can be added at once.
  sel_node_ = static_cast<int>(net_.Nodi_List.size()) - 1;
  sel_var_ = -1;
  changed();
  // changed rebuilt the tree with the new node current, but filling_ muted the signal, so the
  // panes and captions are refreshed here.
  selection_changed();
}

void TFMeter_Bus::btn_Add_VarClick() {
  const std::string sto = to_std(E_Sto_Num->text()), tariff = to_std(E_Tariff->text()),
                    length = to_std(E_Length->text()), position = to_std(E_Position->text());
  // Fields are checked even with no node selected; Length takes part only when Dimension is at
  // index 7.
  if (auto m = mbus::check_variable_fields({sto, tariff, length, position, CB_Var_Dim->currentIndex() == 7},
                                           state().Lang_Table)) {
    show_message(this, *m);
    return;
  }
  // Without a node there is nowhere to add, and the click does nothing.
  if (sel_node_ < 0) return;
  auto& node = net_.Nodi_List[static_cast<std::size_t>(sel_node_)];
  // A selected variable is modified in place; otherwise a new variable is appended to the node.
  if (sel_var_ >= 0) {
    auto& v = node.Var_List[static_cast<std::size_t>(sel_var_)];
    v = variable_from_pane(v);
  } else {
    node.Var_List.push_back(variable_from_pane(mbus::TVariabile{}));
  }
  changed();
}

void TFMeter_Bus::Delete_Items() {
  const auto& texts = state().Lang_Table;
  // The question depends on what is selected: the root, a node or a variable.
  const int index = sel_node_ < 0 ? 790 : sel_var_ < 0 ? 791 : 792;
  if (!ask_question(this, Message{index, texts.text(index), MessageKind::Question})) return;
  int removed_node = -1;
  // The root selected deletes every node.
  if (sel_node_ < 0) {
    net_.Nodi_List.clear();
  } else if (sel_var_ < 0) {
    net_.Nodi_List.erase(net_.Nodi_List.begin() + sel_node_);
    removed_node = sel_node_;
  } else {
    auto& vars = net_.Nodi_List[static_cast<std::size_t>(sel_node_)].Var_List;
    vars.erase(vars.begin() + sel_var_);
  }
  // Cleared before the rebuild so that no deleted item is made current; selection_changed then
  // empties the node check boxes.
  sel_node_ = sel_var_ = -1;
  changed(removed_node);
  selection_changed();
}

void TFMeter_Bus::Copy_Variable() {
  const auto& texts = state().Lang_Table;
  if (sel_node_ < 0) return show_message(this, Message{794, texts.text(794)});
  if (sel_var_ < 0) return show_message(this, Message{793, texts.text(793)});
  copy_var_ = net_.Nodi_List[static_cast<std::size_t>(sel_node_)].Var_List[static_cast<std::size_t>(sel_var_)];
  // The copy's Var member is cleared; the pasted variable starts with it empty.
  copy_var_->Var = {};
  Act_Paste_Variable->setEnabled(true);
}

void TFMeter_Bus::Paste_Variable() {
  const auto& texts = state().Lang_Table;
  // Pasting appends the copy to the selected node's variables; with no node, a message is shown
  // instead.
  if (!copy_var_) return show_message(this, Message{796, texts.text(796)});
  if (sel_node_ < 0) return show_message(this, Message{797, texts.text(797)});
  net_.Nodi_List[static_cast<std::size_t>(sel_node_)].Var_List.push_back(*copy_var_);
  changed();
}

void TFMeter_Bus::Copy_Node() {
  if (sel_node_ < 0) return show_message(this, Message{795, state().Lang_Table.text(795)});
  copy_node_ = net_.Nodi_List[static_cast<std::size_t>(sel_node_)];
  // NS and IN of the copied node and Var of each of its variables are cleared before it is stored.
  copy_node_->NS = copy_node_->IN = {};
  for (auto& v : copy_node_->Var_List) v.Var = {};
  Act_Paste_Node->setEnabled(true);
}

void TFMeter_Bus::Paste_Node() {
  if (!copy_node_) return;
  // The dialog checks the chosen address against net_ before it accepts.
  TFNewIDNode dialog(this, state().Lang_Table, net_, *copy_node_);
  if (dialog.exec() != QDialog::Accepted) return;
  mbus::TNodo n = *copy_node_;
  n.Node_ID_Type = dialog.secondary->isChecked() ? 1 : 0;
  // The dialog has validated only the chosen kind's field; the other falls back to 1 if it is not
  // a number.
  n.Node_ID_Primary = util::int_text_or(to_std(dialog.pri->text()), 1);
  n.Node_ID_Secondary = util::int_text_or(to_std(dialog.sec->text()), 1);
  // The copy's unread address texts are dropped, since both addresses now come from the dialog.
  n.Unread_ID_Primary = n.Unread_ID_Secondary = std::nullopt;
  net_.Nodi_List.push_back(std::move(n));
  changed();
}

void TFMeter_Bus::Import_Network() {
  const QString name = ask_open_file_name(this, lang(747), to_qstring(state().Project_Dir.string()),
                                          "XML File (*.xml)");
  if (name.isEmpty()) return;
  const auto& target = state().files.File_M_Bus;
  std::error_code ec;
  // An existing M_Bus.xml is replaced only after the user confirms.
  if (std::filesystem::exists(target, ec) &&
      !ask_question(this, Message{799, state().Lang_Table.text(799), MessageKind::Question}))
    return;
  // The chosen file replaces M_Bus.xml in one step: a copy that fails leaves the old network.
  const auto source = util::read_regular_file(std::filesystem::path(to_std(name)));
  // The error is empty only when both the read and the atomic write succeeded.
  std::string error = source.status == util::FileRead::Status::Ok ? util::write_file_atomic(target, source.content)
                                                                  : to_std(name) + ": " + source.reason;
  // A missing source gets its own wording in place of the read reason.
  if (source.status == util::FileRead::Status::Missing) error = to_std(name) + ": the file does not exist";
  if (!error.empty()) return show_message(this, Message{-1, error, MessageKind::Error});
  // Show reads the imported file into net_, replacing any unsaved edits.
  Show();
}

void TFMeter_Bus::Export_Add_Map() {
  QString name = ask_save_file_name(this, lang(906), to_qstring(state().Project_Dir.string()),
                                    "comma-separated value (*.csv)", "csv");
  if (name.isEmpty()) return;
  // The extension is added only when ".CSV" appears nowhere in the name, in any letter case: "map"
  // becomes "map.csv", while "map.CSV.txt" is left unchanged.
  if (!name.toUpper().contains(".CSV")) name += ".csv";
  std::string text;
  // Each line is converted from UTF-8 to Windows-1252 and ends in CR LF.
  for (const auto& line : mbus::address_map_lines(net_)) text += util::utf8_to_cp1252(line) + "\r\n";
  const std::string error = util::write_file_atomic(std::filesystem::path(to_std(name)), text);
  if (!error.empty()) show_message(this, Message{-1, error, MessageKind::Error});
}

void TFMeter_Bus::SNMP_Access() {
  auto* window = windows().find_as<TFSNMP_Trap_Access_MBus>("TFSNMP_Trap_Access_MBus");
  if (!window) return;
  auto rows = mbus::snmp_object_rows(net_);
  // The rows go back into net_ only when the SNMP window's edit returns true.
  if (window->edit(rows)) mbus::apply_snmp_object_rows(net_, rows);
}

void TFMeter_Bus::Btn_OKClick() {
  const auto& texts = state().Lang_Table;
  const bool snmp = snmp_product();
  const auto verdict = mbus::check_network_ok(net_, snmp, settings_, texts);
  // An error stops OK; a warning is shown and the save goes on.
  if (verdict.error) return show_message(this, *verdict.error);
  if (verdict.warning) show_message(this, *verdict.warning);
  // The byte count goes into the general parameters before M_Bus.xml is written; a failure there
  // stops before the network file is touched.
  if (verdict.write_nb_out) {
    const std::string error = tables::write_byte_count(state().files.File_ParGen, verdict.bytes);
    if (!error.empty()) return show_message(this, Message{-1, error, MessageKind::Error});
  }
  const std::string error = mbus::save_network(net_, state().files.File_M_Bus, snmp);
  if (!error.empty()) return show_message(this, Message{-1, "M_Bus.xml: " + error, MessageKind::Error});
  // Once saved, net_ is emptied and is_change_ cleared; the next Show reloads both.
  net_ = {};
  is_change_ = false;
  accept();
}

void TFMeter_Bus::Btn_CancelClick() { reject(); }

// ---- exit question (shared with the table editors: gui/widgets/unsaved_changes.h) ----------------

void TFMeter_Bus::reject() {
  // 798 is the question shown when there are unsaved changes; declining keeps the window open with
  // its edits.
  if (!may_drop_changes(this, state(), is_change_, 798)) return;
  is_change_ = false;
  AppWindow::reject();
}

}  // namespace gs::gui
