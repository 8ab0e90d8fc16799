// The M-Bus network window driven as a user drives it: a small network built by hand (node and
// variable panes, the node and variable checks), saved with OK and compiled into the banks; the
// automatic byte count written into ParGen.xml; an unreadable file that OK may not replace;
// Cancel after changes; copy, paste and delete.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "../core/test_support.h"
#include "core/app/catalog.h"
#include "core/image/build.h"
#include "core/image/param_image.h"
#include "core/mbus/network.h"
#include "core/mbus/scan_export.h"
#include "core/project/app_state.h"
#include "gui/app/message_helper.h"
#include "gui/tables/mbus_network_window.h"
#include "gui/tables/mbus_snmp_window.h"
#include "gui/widgets/grid_editor.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::gui::MessageInterceptor;
using gs::gui::TFMeter_Bus;

namespace {

// The program's state over a temporary folder with an active, empty configuration "Meters".
class MBusSession {
 public:
  explicit MBusSession(int device_type)
      : exe_dir_(dir_.path().toStdString()),
        state_(gs::project::start_up(gs::app::product(device_type), exe_dir_)),
        context_{state_, registry_, nullptr, {}} {
    fs::create_directories(exe_dir_ / "PROJECTS" / "Meters" / "bin");
    state_.activate_project("Meters");
  }
  gs::project::AppState& state() { return state_; }
  gs::gui::WindowContext& context() { return context_; }
  gs::gui::WindowRegistry& registry() { return registry_; }
  fs::path file(const char* name) const { return state_.Project_Dir / name; }

 private:
  QTemporaryDir dir_;
  fs::path exe_dir_;
  gs::project::AppState state_;
  gs::gui::WindowRegistry registry_;
  gs::gui::WindowContext context_;
};

void type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Adds a node with a primary address through the node pane (nothing selected).
void add_node(TFMeter_Bus& w, const QString& address, const QString& description) {
  w.select(-1);
  w.RB_ID_Primary->setChecked(true);
  type(w.E_New_Node_ID_Pri, address);
  type(w.E_New_Node_Desc, description);
  w.btn_Add_Node->click();
}

}  // namespace

class MBusNetworkWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void builds_a_network_by_hand_and_compiles_it();
  void automatic_byte_count_goes_into_pargen();
  void unreadable_file_is_not_replaced();
  void cancel_copy_paste_and_delete();
  void paste_node_asks_for_a_new_address();
  void snmp_access_on_the_snmp_product();
  void import_network_and_export_map();
  void snmp_window_takes_what_a_scan_exported();
  void node_choice_expansion_and_whole_lines();
};

void MBusNetworkWindowTest::builds_a_network_by_hand_and_compiles_it() {
  MBusSession s(10);
  TFMeter_Bus w(s.context());
  w.show();
  QCOMPARE(w.windowTitle(), QString("M-Bus Network"));
  QCOMPARE(w.TW->topLevelItem(0)->text(0), QString("M-Bus Network"));
  QCOMPARE(w.L_MBus_NumByte->text(), QString("Bytes Used : 1"));
  QCOMPARE(w.btn_Add_Node->text(), QString("ADD NODE"));

  MessageInterceptor intercept;
  add_node(w, "5", "Heat meter");
  w.select(0);
  QCOMPARE(w.btn_Add_Node->text(), QString("MODIFY NODE"));
  w.CB_Node_State->setChecked(true);
  w.btn_Add_Node->click();  // modifying without changing the address passes the uniqueness check
  QVERIFY(intercept.messages().empty());

  // A second node with the same address, then a secondary address out of range.
  add_node(w, "5", "Water meter");
  QCOMPARE(intercept.indices(), std::vector<int>{789});
  w.RB_ID_Secondary->setChecked(true);
  type(w.E_New_Node_ID_Sec, "100000000");
  w.btn_Add_Node->click();
  QCOMPARE(intercept.indices(), (std::vector<int>{789, 788}));
  type(w.E_New_Node_ID_Sec, "12345678");
  w.btn_Add_Node->click();
  QCOMPARE(int(w.network().Nodi_List.size()), 2);
  QCOMPARE(w.TW->topLevelItem(0)->child(1)->text(0), QString("ID 12345678 - Water meter"));

  // A variable of the first node: a 32-bit energy value with a scale byte; Position is checked
  // even where the list type hides it.
  w.select(0);
  QCOMPARE(w.btn_Add_Var->text(), QString("ADD VARIABLE"));
  type(w.E_New_Var_Desc, "Energy");
  w.CB_Var_Dim->setCurrentIndex(2);
  w.CB_Scale->setChecked(true);
  QVERIFY(!w.E_Length->isEnabled());
  type(w.E_Position, "0");
  w.btn_Add_Var->click();
  QCOMPARE(intercept.indices(), (std::vector<int>{789, 788, 786}));
  type(w.E_Position, "1");
  w.btn_Add_Var->click();
  QCOMPARE(intercept.indices().size(), std::size_t{3});
  QCOMPARE(w.TW->topLevelItem(0)->child(0)->child(0)->text(0), QString("VAR - Energy"));
  QCOMPARE(w.L_MBus_NumByte->text(), QString("Bytes Used : 6"));  // node state 1, value 4, scale 1

  // A variable-length value of the second node.
  w.select(1);
  type(w.E_New_Var_Desc, "Serial");
  w.CB_Var_Dim->setCurrentIndex(7);
  QVERIFY(w.E_Length->isEnabled());
  type(w.E_Length, "192");
  w.btn_Add_Var->click();
  QCOMPARE(intercept.indices().back(), 785);
  type(w.E_Length, "12");
  w.btn_Add_Var->click();
  QCOMPARE(w.L_MBus_NumByte->text(), QString("Bytes Used : 18"));

  w.Btn_OK->click();
  QCOMPARE(intercept.indices().size(), std::size_t{4});
  QCOMPARE(w.result(), int(QDialog::Accepted));

  // The file reads back as built, and compiles.
  const auto back = gs::mbus::load_network(s.file("M_Bus.xml"), false);
  QVERIFY(back.ok());
  QCOMPARE(int(back.network.Nodi_List.size()), 2);
  QCOMPARE(back.network.Nodi_List[1].Node_ID_Type, 1);
  QCOMPARE(back.network.Nodi_List[1].Var_List[0].Length, 12);
  auto image = std::make_unique<gs::image::ParameterImage>();
  gs::test::write_bytes(s.file("ParGen.xml"), "<Par_Gen><Meter_Baud>3</Meter_Baud></Par_Gen>");
  const auto out = gs::image::Build_Bank_Image(*image, 10, s.state().files);
  QVERIFY2(out.built(), out.error.text.c_str());
  const auto bank2 = image->buffer(gs::image::BufferId::MBus2).bytes();
  QCOMPARE(int(bank2.size()), 1 + 8 + 2 * 23 + 2 * 26 + 26);
  QCOMPARE(int(bank2[9 + 23]), 1);  // the second node uses its secondary address
}

void MBusNetworkWindowTest::automatic_byte_count_goes_into_pargen() {
  MBusSession s(10);
  gs::test::write_bytes(s.file("ParGen.xml"),
                        "<Par_Gen><PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE><PROFINET_NB_OUT>20</"
                        "PROFINET_NB_OUT></Par_Gen><!--SW_VERSION = 1.000-->");
  TFMeter_Bus w(s.context());
  w.show();
  MessageInterceptor intercept;
  add_node(w, "1", "Gas");
  w.select(0);
  w.CB_Var_Dim->setCurrentIndex(3);  // 8 bytes
  w.btn_Add_Var->click();
  w.Btn_OK->click();
  QVERIFY(intercept.messages().empty());
  const std::string pargen = gs::test::read_bytes(s.file("ParGen.xml"));
  QVERIFY2(pargen.find("<PROFINET_NB_OUT>8</PROFINET_NB_OUT>") != std::string::npos, pargen.c_str());
  QVERIFY(pargen.find("<PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE>") != std::string::npos);
}

void MBusNetworkWindowTest::unreadable_file_is_not_replaced() {
  MBusSession s(21);
  const std::string bad =
      "<M-Bus_Network><Nodo><Variabile Type=\"x\" Fun_Field=\"0\" Dim=\"0\"/></Nodo></M-Bus_Network>";
  gs::test::write_bytes(s.file("M_Bus.xml"), bad);
  TFMeter_Bus w(s.context());
  MessageInterceptor intercept;
  w.show();
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QVERIFY(intercept.last().text.find("Type") != std::string::npos);
  QVERIFY(!w.Btn_OK->isEnabled());
  QCOMPARE(gs::test::read_bytes(s.file("M_Bus.xml")), bad);
  // The M-Bus / SNMP product hides the identification number's swap and BCD conversion.
  QVERIFY(w.CB_BCDtoINT_IN->isHidden());
  QVERIFY(w.CB_Scale->isHidden());
}

void MBusNetworkWindowTest::cancel_copy_paste_and_delete() {
  MBusSession s(10);
  TFMeter_Bus w(s.context());
  w.show();
  MessageInterceptor intercept;
  add_node(w, "7", "Meter");
  w.select(0);
  type(w.E_New_Var_Desc, "Volume");
  w.btn_Add_Var->click();

  w.select(0);
  w.Copy_Variable();
  QCOMPARE(intercept.indices(), std::vector<int>{793});
  w.select(0, 0);
  w.Copy_Variable();
  w.Paste_Variable();
  QCOMPARE(int(w.network().Nodi_List[0].Var_List.size()), 2);
  QCOMPARE(w.network().Nodi_List[0].Var_List[1].Description, std::string("Volume"));

  // Delete: No keeps the variable, Yes removes it.
  w.select(0, 1);
  intercept.answer_next(false);
  w.Delete_Items();
  QCOMPARE(int(w.network().Nodi_List[0].Var_List.size()), 2);
  intercept.answer_next(true);
  w.Delete_Items();
  QCOMPARE(int(w.network().Nodi_List[0].Var_List.size()), 1);
  QCOMPARE(intercept.indices(), (std::vector<int>{793, 792, 792}));

  // Cancel after changes asks; No keeps the window and the edits.
  intercept.answer_next(false);
  w.Btn_Cancel->click();
  QVERIFY(w.isVisible());
  QCOMPARE(intercept.indices().back(), 798);
  intercept.answer_next(true);
  w.Btn_Cancel->click();
  QVERIFY(!w.isVisible());
  QVERIFY(!fs::exists(s.file("M_Bus.xml")));

  // Shown again: the file is read afresh (none), the copy is still held.
  w.show();
  QCOMPARE(int(w.network().Nodi_List.size()), 0);
  QVERIFY(!w.Is_Change());
}

// Paste Node opens the modal "New Node ID" dialog: an address another node of the same kind uses
// is refused (789) and the dialog stays; a free one adds the copy; Cancel adds nothing.
void MBusNetworkWindowTest::paste_node_asks_for_a_new_address() {
  MBusSession s(10);
  TFMeter_Bus w(s.context());
  w.show();
  MessageInterceptor intercept;
  add_node(w, "7", "Meter");
  w.select(0);
  type(w.E_New_Var_Desc, "Volume");
  w.btn_Add_Var->click();
  w.select(0);
  w.Copy_Node();

  // Types into the open dialog's field of the kind asked, presses OK, and tells what it saw.
  struct Answer {
    QString title, shown_primary;
    bool stayed_open_on_duplicate = false;
  } seen;
  auto fill = [&](bool cancel) {
    QTimer::singleShot(0, &w, [&, cancel] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      seen.title = dialog->windowTitle();
      const auto edits = dialog->findChildren<QLineEdit*>();
      QCOMPARE(edits.size(), 2);
      seen.shown_primary = edits[0]->text();
      QPushButton* ok = nullptr;
      QPushButton* cancel_button = nullptr;
      for (auto* b : dialog->findChildren<QPushButton*>()) (ok ? cancel_button : ok) = b;
      if (cancel) return cancel_button->click();
      ok->click();  // 7 is taken by the original
      seen.stayed_open_on_duplicate = dialog->isVisible();
      type(edits[0], "8");
      ok->click();
    });
  };

  fill(true);
  w.Paste_Node();
  QCOMPARE(int(w.network().Nodi_List.size()), 1);

  fill(false);
  w.Paste_Node();
  QCOMPARE(seen.title, QString::fromStdString(s.state().Lang_Table.text(800)));
  QCOMPARE(seen.shown_primary, QString("7"));
  QVERIFY(seen.stayed_open_on_duplicate);
  QCOMPARE(intercept.indices(), std::vector<int>{789});
  QCOMPARE(int(w.network().Nodi_List.size()), 2);
  const auto& copy = w.network().Nodi_List[1];
  QCOMPARE(copy.Node_ID_Primary, 8);
  QCOMPARE(copy.Description, std::string("Meter"));
  QCOMPARE(int(copy.Var_List.size()), 1);
  QVERIFY(w.Is_Change());
}

void MBusNetworkWindowTest::snmp_access_on_the_snmp_product() {
  MBusSession s(21);
  gs::gui::TFSNMP_Trap_Access_MBus snmp(s.context());
  s.registry().add("TFSNMP_Trap_Access_MBus", &snmp);
  TFMeter_Bus w(s.context());
  w.show();
  QVERIFY(w.Btn_SNMP->isVisible());
  MessageInterceptor intercept;
  add_node(w, "1", "pump");
  w.select(0);
  w.CB_Node_State->setChecked(true);
  w.btn_Add_Node->click();
  type(w.E_New_Var_Desc, "flow");
  w.btn_Add_Var->click();

  auto set = [&](int row, int col, const QString& text) {
    auto* model = snmp.ACG_SNMP_Read->grid_model();
    QVERIFY(model->setData(model->index(row - 1, col - 1), text, Qt::EditRole));
  };
  bool seen = false;
  gs::test::when_shown(&snmp, [&] {
    seen = true;
    auto* model = snmp.ACG_SNMP_Read->grid_model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->data(model->index(0, 0), Qt::DisplayRole).toString(), QString("ID Pri : 1 - pump"));
    QCOMPARE(model->data(model->index(1, 1), Qt::DisplayRole).toString(), QString("flow"));
    // The descriptions default to node + object, the addresses are empty: both pass.
    QCOMPARE(model->data(model->index(0, 7), Qt::DisplayRole).toString(), QString("pumpNodeState"));
    QCOMPARE(model->data(model->index(1, 7), Qt::DisplayRole).toString(), QString("pumpflow"));
    set(2, 8, "Flow");
    snmp.Btn_OK->click();
    QCOMPARE(intercept.last().index, 1936);
    set(2, 8, "pumpFlowRate");
    set(1, 9, "10.0.1");
    snmp.Btn_OK->click();
    QCOMPARE(intercept.last().text, std::string("Error row 1") + s.state().Lang_Table.text(1937));
    set(1, 9, "");  // no address
    set(2, 9, "10.0.0.2");
    snmp.Btn_OK->click();
    QCOMPARE(snmp.result(), int(QDialog::Accepted));
  });
  w.Btn_SNMP->click();
  QVERIFY(seen);
  QCOMPARE(w.network().Nodi_List[0].NS.Desc, std::string("pumpNodeState"));
  QCOMPARE(w.network().Nodi_List[0].NS.IP_Add, std::string());
  QCOMPARE(w.network().Nodi_List[0].Var_List[0].Var.Desc, std::string("pumpFlowRate"));
  w.Btn_OK->click();
  const std::string file = gs::test::read_bytes(s.file("M_Bus.xml"));
  QVERIFY2(file.find("Var_Desc=\"pumpFlowRate\" Var_IP_Add=\"10.0.0.2\"") != std::string::npos, file.c_str());
}

void MBusNetworkWindowTest::import_network_and_export_map() {
  MBusSession s(10);
  const std::string old_network = "<M-Bus_Network><Nodo ID_Primary=\"9\"/></M-Bus_Network>";
  gs::test::write_bytes(s.file("M_Bus.xml"), old_network);
  const fs::path other = s.state().Project_Dir.parent_path() / "scan.xml";
  const std::string scanned =
      "<M-Bus_Network><Nodo ID_Primary=\"3\" Descrizione=\"M\" Node_State=\"1\" Ident_Num=\"1\">"
      "<Variabile Enable=\"1\" Desc=\"A\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\"/>"
      "<Variabile Enable=\"1\" Desc=\"B\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\" Scale=\"1\"/></Nodo>"
      "</M-Bus_Network>";
  gs::test::write_bytes(other, scanned);
  TFMeter_Bus w(s.context());
  w.show();
  MessageInterceptor intercept;
  // No keeps the network; Yes replaces the file at once and shows it.
  intercept.next_save_file_name(QString::fromStdString(other.string()));
  intercept.answer_next(false);
  w.Btn_ImportNet->click();
  QCOMPARE(gs::test::read_bytes(s.file("M_Bus.xml")), old_network);
  intercept.next_save_file_name(QString::fromStdString(other.string()));
  intercept.answer_next(true);
  w.Btn_ImportNet->click();
  QCOMPARE(intercept.indices(), (std::vector<int>{799, 799}));
  QCOMPARE(gs::test::read_bytes(s.file("M_Bus.xml")), scanned);
  QCOMPARE(w.TW->topLevelItem(0)->child(0)->text(0), QString("ID 3 - M"));
  QCOMPARE(w.L_MBus_NumByte->text(), QString("Bytes Used : 8"));

  // The address map: the node state, the identification number, the values and the scale byte.
  const fs::path map = s.state().Project_Dir / "map";
  intercept.next_save_file_name(QString::fromStdString(map.string()));
  w.Btn_Export_Map->click();
  QCOMPARE(gs::test::read_bytes(s.state().Project_Dir / "map.csv"),
           std::string("ID Node; Node Description; Variable Description; Position; Length;\r\n"
                       "3; M; Node State; 0; 1;\r\n3; M; Identification Number; 1; 4;\r\n3; M; A; 5; 1;\r\n"
                       "3; M; B; 6; 1;\r\n3; M; Scale - B; 7; 1;\r\n"));
}

// After a scan on the M-Bus / SNMP product the SNMP window takes every row as the program fills
// it (descriptions and addresses it made up itself), and the network is saved with them.
void MBusNetworkWindowTest::snmp_window_takes_what_a_scan_exported() {
  MBusSession s(21);
  gs::mbus::Slave_List meters;
  for (std::uint16_t address : {1, 2}) {
    auto& m = meters.emplace_back();
    m.Primary_Addresss = address;
    m.Secondary_Addresss = std::to_string(70000000 + address);
    m.descManufacture = "HYD";
    for (std::uint8_t storage : {0, 0, 1}) {
      auto& r = m.List_Var.emplace_back();
      r.dimension = 4;
      r.Desc_Type_Data = "Energy Wh";
      r.storage_number = storage;
    }
  }
  gs::mbus::TSaveConfXML options;
  options.XML_Code_Dev = 20;
  options.File_Name = s.file("M_Bus.xml");
  QVERIFY(gs::mbus::Save_XML_Conf_Wired(meters, options, false).saved);

  gs::gui::TFSNMP_Trap_Access_MBus snmp(s.context());
  s.registry().add("TFSNMP_Trap_Access_MBus", &snmp);
  TFMeter_Bus w(s.context());
  w.show();
  MessageInterceptor intercept;
  gs::test::when_shown(&snmp, [&] {
    QCOMPARE(snmp.ACG_SNMP_Read->grid_model()->rowCount(), 6);
    snmp.Btn_OK->click();
    QCOMPARE(snmp.result(), int(QDialog::Accepted));
  });
  w.Btn_SNMP->click();
  QVERIFY2(intercept.messages().empty(), intercept.last().text.c_str());
  w.Btn_OK->click();
  QVERIFY2(intercept.messages().empty(), intercept.last().text.c_str());
  const auto load = gs::mbus::load_network(s.file("M_Bus.xml"), true);
  QVERIFY(load.ok());
  QCOMPARE(load.network.Nodi_List[0].Var_List[2].Var.Desc, std::string("hydEnergyWhU0S1"));
  QCOMPARE(load.network.Nodi_List[1].Var_List[0].Var.Desc, std::string("hydEnergyWhU0x3"));
}

// The node pane starts with "Primary ID Node" chosen and shows the kind of the node selected; ADD
// NODE keeps the tree as it was unfolded and selects the new node; Delete Items keeps the other
// nodes unfolded; a long line widens the tree, which scrolls sideways, instead of being cut.
void MBusNetworkWindowTest::node_choice_expansion_and_whole_lines() {
  MBusSession s(10);
  const std::string long_text = "Heat meter of the north wing, second floor, flat 12, riser B";
  gs::test::write_bytes(s.file("M_Bus.xml"),
                        "<M-Bus_Network><Nodo ID_Primary=\"1\" Descrizione=\"" + long_text +
                            " 1\">"
                            "<Variabile Enable=\"1\" Desc=\"A\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\"/></Nodo>"
                            "<Nodo ID_Secondary=\"12345678\" Node_ID_Type=\"1\" Descrizione=\"" +
                            long_text +
                            " 2\">"
                            "<Variabile Enable=\"1\" Desc=\"B\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\"/></Nodo>"
                            "<Nodo ID_Primary=\"3\" Descrizione=\"Water\">"
                            "<Variabile Enable=\"1\" Desc=\"C\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\"/></Nodo>"
                            "</M-Bus_Network>");
  TFMeter_Bus w(s.context());
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.RB_ID_Primary->isChecked());
  QVERIFY(!w.RB_ID_Secondary->isChecked());
  w.select(1);
  QVERIFY(w.RB_ID_Secondary->isChecked());
  w.select(0);
  QVERIFY(w.RB_ID_Primary->isChecked());

  // Whole lines: the column is as wide as the longest line, wider than the tree, which scrolls.
  QTreeWidgetItem* root = w.TW->topLevelItem(0);
  QCOMPARE(root->child(0)->text(0), QString::fromStdString("ID 1 - " + long_text + " 1"));
  QApplication::processEvents();
  const int needed = w.TW->fontMetrics().horizontalAdvance(root->child(1)->text(0));
  QVERIFY2(w.TW->columnWidth(0) > needed, qPrintable(QString::number(w.TW->columnWidth(0))));
  QVERIFY(w.TW->columnWidth(0) > w.TW->viewport()->width());
  QVERIFY(w.TW->horizontalScrollBar()->maximum() > 0);

  // Unfold nodes 1 and 3, add a node: they stay unfolded, the new node is selected.
  w.TW->expandItem(root->child(0));
  w.TW->expandItem(root->child(2));
  MessageInterceptor intercept;
  add_node(w, "9", "New");
  QVERIFY(intercept.messages().empty());
  root = w.TW->topLevelItem(0);
  QCOMPARE(root->childCount(), 4);
  QVERIFY(root->child(0)->isExpanded());
  QVERIFY(!root->child(1)->isExpanded());
  QVERIFY(root->child(2)->isExpanded());
  QCOMPARE(w.TW->currentItem(), root->child(3));
  QCOMPARE(w.selected_node(), 3);
  QCOMPARE(w.btn_Add_Node->text(), QString("MODIFY NODE"));
  QCOMPARE(w.E_New_Node_Desc->text(), QString("New"));

  // Deleting the first node: the others keep theirs.
  w.select(0);
  intercept.answer_next(true);
  w.Delete_Items();
  root = w.TW->topLevelItem(0);
  QCOMPARE(root->childCount(), 3);
  QVERIFY(!root->child(0)->isExpanded());
  QVERIFY(root->child(1)->isExpanded());
  QCOMPARE(root->child(1)->text(0), QString("ID 3 - Water"));

  // Another show starts folded.
  w.hide();
  w.show();
  QVERIFY(!w.TW->topLevelItem(0)->child(0)->isExpanded());
}

QTEST_MAIN(MBusNetworkWindowTest)
#include "mbus_network_window_test.moc"
