// Set Communication driven through the real window: every product's new configuration saved and
// reopened, the SNMP version cascade, collapse and expand, the "." of an address, the product 10
// interlocks, OK refused with the message shown through the interceptor, Cancel's question, and
// Select_Type of the main window after the window closes.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "core/app/catalog.h"
#include "core/app/projects.h"
#include "core/params/layout.h"
#include "core/params/pargen.h"
#include "core/params/products.h"
#include "gui/params/par_gen_window.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::gui::MessageInterceptor;
using gs::gui::TFParGen;
using gs::params::GroupId;

namespace {

// A session of one product with an active configuration "Plant".
struct Fixture {
  // Creates the "Plant" folder with its bin subfolder, activates it, and fetches the session's
  // TFParGen by object name; each test makes its own Fixture, so no window state is shared between
  // tests.
  explicit Fixture(int device_type) : session(device_type) {
    fs::create_directories(session.state().Projects_Dir / "Plant" / "bin");
    session.state().activate_project("Plant");
    window = session.window<TFParGen>("TFParGen");
  }
  // Paths are taken from the active project folder, which is where OK writes ParGen.xml.
  fs::path file(const char* name) { return session.state().Project_Dir / name; }
  template <class W>
  W* field(const char* name) {
    // A missing widget aborts the whole run through qFatal at once, instead of failing later on a
    // null pointer with a less useful message.
    auto* w = window->findChild<W*>(name);
    if (!w) qFatal("no field %s", name);
    return w;
  }
  // isVisibleTo judges a field against the window itself, so a field hidden by a cascade counts as
  // hidden even while the window is closed.
  bool shows(const char* name) { return field<QWidget>(name)->isVisibleTo(window); }
  QString saved() { return QString::fromStdString(gs::test::read_bytes(file("ParGen.xml"))); }

  gs::test::TestSession session;
  TFParGen* window = nullptr;
};

}  // namespace

class ParGenWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void every_product_saves_a_new_configuration_and_reopens_it();
  void product34_version_cascade_and_collapse();
  void product34_ok_refused_writes_nothing();
  void product34_cancel_asks_when_changed();
  void product34_loads_the_file_and_keeps_hidden_keys();
  void dot_moves_to_the_next_octet();
  void product18_map_type_and_select_type();
  void product10_interlocks_and_byte_count();
  void product4_stop_bits_refused();
  void product20_snmp_group();
  void product2004_address_only();
};

void ParGenWindowTest::every_product_saves_a_new_configuration_and_reopens_it() {
  // Loops over every product in the catalog, each with a new Fixture, so a new configuration is
  // tried for every device type.
  for (const auto& product : gs::app::catalog()) {
    Fixture f(product.device_type);
    const QByteArray what = QByteArray::number(product.device_type);
    f.window->show();
    // The window follows the core's stacking rule.
    const auto& layout = f.window->current_layout();
    // The window width is fixed at 312 and its height comes from the layout's client_height; each
    // group box must sit exactly at the rectangle the layout gives it.
    QCOMPARE(f.window->size(), QSize(312, layout.client_height));
    for (const auto& g : layout.groups) {
      auto* box = f.window->group_box(g.group);
      QVERIFY2(box && box->isVisibleTo(f.window), what);
      QCOMPARE(box->geometry(), QRect(g.x, g.y, g.width, g.height));
    }
    QCOMPARE(f.window->Btn_OK->y(), layout.buttons_y);
    MessageInterceptor messages;
    f.window->Btn_OK->click();
    // On failure the product number and the last message text are put into the failure report.
    QVERIFY2(messages.messages().empty(), (what + " " + QByteArray::fromStdString(messages.last().text)).constData());
    QVERIFY2(!f.window->isVisible(), what);
    QVERIFY2(fs::exists(f.file("ParGen.xml")), what);
    f.window->show();
    // Reopening must load exactly the new-project values of the product and must not count as a
    // change.
    QVERIFY2(f.window->values() == gs::params::new_project_values(gs::params::params_of(product.device_type)), what);
    QVERIFY(!f.window->Is_Change);
    f.window->hide();
  }
}

void ParGenWindowTest::product34_version_cascade_and_collapse() {
  Fixture f(34);
  f.window->show();
  // On product 34 the Address group is titled " SNMP ".
  QCOMPARE(f.window->group_box(GroupId::Address)->title(), QString(" SNMP "));
  QCOMPARE(f.window->group_box(GroupId::CAN)->title(), QString(" CAN "));
  QVERIFY(f.shows("E_PORT") && f.shows("CB_SendBack_CAN_Mess") && f.shows("E_SNMP_PROFINET_Location"));
  QVERIFY(f.shows("E_PROFI_SNMP_User") && f.shows("CB_PROFI_SNMP_Secure_Lev"));
  QVERIFY(!f.shows("E_PROFI_SNMP_Auth_Pass"));
  // height_v3 is the height with the default version 3 and no auth or priv fields; each field row
  // changes the height by 34 px.
  const int height_v3 = f.window->height();

  // Version index 1 hides the user and the security level, two rows: height_v3 - 68.
  f.field<QComboBox>("CB_PROFI_SNMP_Version")->setCurrentIndex(1);
  QVERIFY(!f.shows("E_PROFI_SNMP_User") && !f.shows("CB_PROFI_SNMP_Secure_Lev"));
  QCOMPARE(f.window->height(), height_v3 - 2 * 34);
  // Index 2 brings the user and level back, and security level index 2 adds the four pass and mode
  // fields: height_v3 + 4 * 34 = height_v3 + 136.
  f.field<QComboBox>("CB_PROFI_SNMP_Version")->setCurrentIndex(2);
  f.field<QComboBox>("CB_PROFI_SNMP_Secure_Lev")->setCurrentIndex(2);
  for (const char* name :
       {"E_PROFI_SNMP_Auth_Pass", "CB_PROFI_SNMP_Auth_Mode", "E_PROFI_SNMP_Priv_Pass", "CB_PROFI_SNMP_Priv_Mode"})
    QVERIFY2(f.shows(name), name);
  QCOMPARE(f.window->height(), height_v3 + 4 * 34);
  QVERIFY(!f.shows("CB_PROFI_SNMP_Priv_Pass_Hex"));
  // Priv mode index 1 shows the hex tick box beside the pass field, which narrows the field;
  // ticking hex raises its limit from 15 to 30 characters.
  const int wide = f.field<QLineEdit>("E_PROFI_SNMP_Priv_Pass")->width();
  QCOMPARE(f.field<QLineEdit>("E_PROFI_SNMP_Priv_Pass")->maxLength(), 15);
  f.field<QComboBox>("CB_PROFI_SNMP_Priv_Mode")->setCurrentIndex(1);
  QVERIFY(f.shows("CB_PROFI_SNMP_Priv_Pass_Hex"));
  QVERIFY(f.field<QLineEdit>("E_PROFI_SNMP_Priv_Pass")->width() < wide);
  f.field<QCheckBox>("CB_PROFI_SNMP_Priv_Pass_Hex")->click();
  QCOMPARE(f.field<QLineEdit>("E_PROFI_SNMP_Priv_Pass")->maxLength(), 30);
  // Pass phrases are not shown in the clear while not being typed.
  QCOMPARE(f.field<QLineEdit>("E_PROFI_SNMP_Auth_Pass")->echoMode(), QLineEdit::PasswordEchoOnEdit);

  // Collapsing the address group moves the CAN group up to 70 + 26 + 6 and shrinks the window.
  auto* can = f.window->group_box(GroupId::CAN);
  const int full_height = f.window->height();
  QVERIFY(f.window->collapse_button(GroupId::Address)->isVisibleTo(f.window));
  // The collapsed group keeps only its 26 px title row; the window height is then the CAN group's
  // bottom plus 54.
  f.window->collapse_button(GroupId::Address)->click();
  QCOMPARE(f.window->group_box(GroupId::Address)->height(), 26);
  QCOMPARE(can->y(), 102);
  QCOMPARE(f.window->height(), 102 + can->height() + 54);
  QVERIFY(f.window->height() < full_height);
  QVERIFY(!f.shows("E_IP1"));
  QVERIFY(f.window->expand_button(GroupId::Address)->isVisibleTo(f.window));
  QVERIFY(!f.window->collapse_button(GroupId::Address)->isVisibleTo(f.window));
  // The state lasts while the program runs: reopening keeps the group collapsed.
  f.window->hide();
  f.window->show();
  QCOMPARE(can->y(), 102);
  f.window->expand_button(GroupId::Address)->click();
  QVERIFY(f.shows("E_IP1"));
  QCOMPARE(f.window->height(), full_height - 4 * 34);  // reopened: version 3, NoAuth NoPriv again
}

void ParGenWindowTest::product34_ok_refused_writes_nothing() {
  Fixture f(34);
  f.window->show();
  // An empty third octet is refused with message 867, the window stays open and ParGen.xml is not
  // created.
  f.field<QLineEdit>("E_IP3")->setText("");
  MessageInterceptor messages;
  f.window->Btn_OK->click();
  QCOMPARE(messages.indices(), std::vector<int>{867});
  QCOMPARE(messages.last().text, std::string("Error SNMP!! IP Address 3 must be between 0 and 255"));
  QVERIFY(f.window->isVisible());
  QVERIFY(!fs::exists(f.file("ParGen.xml")));

  // The values stay as typed; a short authority under Auth NoPriv is the next refusal.
  f.field<QLineEdit>("E_IP3")->setText("7");
  // Under Auth NoPriv a seven-character authority is refused with 1836, and the eight-character
  // "eight888" is accepted.
  f.field<QComboBox>("CB_PROFI_SNMP_Secure_Lev")->setCurrentIndex(1);
  f.field<QLineEdit>("E_PROFI_SNMP_Auth_Pass")->setText("seven77");
  messages.clear();
  f.window->Btn_OK->click();
  QCOMPARE(messages.indices(), std::vector<int>{1836});
  QVERIFY(!fs::exists(f.file("ParGen.xml")));

  f.field<QLineEdit>("E_PROFI_SNMP_Auth_Pass")->setText("eight888");
  messages.clear();
  f.window->Btn_OK->click();
  QVERIFY(messages.messages().empty());
  QVERIFY(!f.window->isVisible());
  const QString saved = f.saved();
  QVERIFY(saved.contains("<PROFINET_IP3>7</PROFINET_IP3>"));
  QVERIFY(saved.contains("<SNMP_VER3_SECURITY_LEVEL>Auth NoPriv</SNMP_VER3_SECURITY_LEVEL>"));
  QVERIFY(saved.contains("<SNMP_VER3_AUTHORITY>eight888</SNMP_VER3_AUTHORITY>"));
  // Reopening reads the file that OK just wrote, so the typed values come back.
  f.window->show();
  QCOMPARE(f.field<QLineEdit>("E_IP3")->text(), QString("7"));
  QCOMPARE(f.field<QLineEdit>("E_PROFI_SNMP_Auth_Pass")->text(), QString("eight888"));
}

void ParGenWindowTest::product34_cancel_asks_when_changed() {
  Fixture f(34);
  f.window->show();
  MessageInterceptor messages;
  f.window->Btn_Cancel->click();  // nothing changed: closes at once
  QVERIFY(messages.messages().empty());
  QVERIFY(!f.window->isVisible());

  f.window->show();
  // A click on the tick box marks the window changed; Cancel then asks message 187, where No keeps
  // the window open and Yes closes it without writing.
  f.field<QCheckBox>("CB_SendBack_CAN_Mess")->click();
  QVERIFY(f.window->Is_Change);
  messages.answer_next(false);
  f.window->Btn_Cancel->click();
  QCOMPARE(messages.indices(), std::vector<int>{187});
  QVERIFY(f.window->isVisible());
  messages.answer_next(true);
  f.window->Btn_Cancel->click();
  QVERIFY(!f.window->isVisible());
  QVERIFY(!fs::exists(f.file("ParGen.xml")));
}

void ParGenWindowTest::product34_loads_the_file_and_keeps_hidden_keys() {
  Fixture f(34);
  // The file sets text fields, SNMP version 1 only, an authority longer than the field, a key with
  // no field on the window, and the unreadable baud "abc".
  gs::test::write_bytes(f.file("ParGen.xml"),
                        "<Par_Gen><PROFINET_IP1>10</PROFINET_IP1><PROFINET_NAME_STA>Hall A</PROFINET_NAME_STA>"
                        "<SNMP_VERSION1>1</SNMP_VERSION1><SNMP_VERSION3>0</SNMP_VERSION3>"
                        "<SNMP_VER3_AUTHORITY>a long authority phrase</SNMP_VER3_AUTHORITY>"
                        "<SNMP_AUX_INT_DIM>2</SNMP_AUX_INT_DIM><CAN_BAUDRATE>abc</CAN_BAUDRATE></Par_Gen>");
  f.window->show();
  QCOMPARE(f.field<QLineEdit>("E_IP1")->text(), QString("10"));
  QCOMPARE(f.field<QLineEdit>("E_Profinet_Name_Station")->text(), QString("Hall A"));  // loaded text is not lowered
  QCOMPARE(f.field<QComboBox>("CB_PROFI_SNMP_Version")->currentText(), QString("1"));
  // The unreadable baud "abc" is shown as "1000K".
  QCOMPARE(f.field<QComboBox>("CAN_Baud")->currentText(), QString("1000K"));
  // A loaded text longer than the field's limit stays whole.
  QCOMPARE(f.field<QLineEdit>("E_PROFI_SNMP_Auth_Pass")->text(), QString("a long authority phrase"));
  QVERIFY(!f.window->Is_Change);
  // Typed letters of the station name become lowercase.
  auto* name = f.field<QLineEdit>("E_Profinet_Name_Station");
  name->clear();
  QTest::keyClicks(name, "NodeB");
  // Typed "NodeB" is stored as "nodeb", while the loaded "Hall A" above kept its capital letters.
  QCOMPARE(name->text(), QString("nodeb"));
  f.window->Btn_OK->click();
  QVERIFY(f.saved().contains("<SNMP_AUX_INT_DIM>2</SNMP_AUX_INT_DIM>"));
  // The key with no field is written back unchanged, and SNMP_VERSION2 is written as 0 right after
  // SNMP_VERSION1 although the loaded file had no such key.
  QVERIFY(f.saved().contains("<SNMP_VERSION1>1</SNMP_VERSION1><SNMP_VERSION2>0</SNMP_VERSION2>"));
}

void ParGenWindowTest::dot_moves_to_the_next_octet() {
  Fixture f(11);
  f.window->show();
  auto* ip1 = f.field<QLineEdit>("E_IP1");
  ip1->clear();
  // A typed "." is not inserted: "10." leaves "10" and focus moves to E_IP2; a "." in E_IP4 moves
  // on to E_SM1.
  QTest::keyClicks(ip1, "10.");
  QCOMPARE(ip1->text(), QString("10"));
  QCOMPARE(f.window->focusWidget(), f.field<QWidget>("E_IP2"));
  auto* ip4 = f.field<QLineEdit>("E_IP4");
  QTest::keyClicks(ip4, ".");
  QCOMPARE(f.window->focusWidget(), f.field<QWidget>("E_SM1"));
  // The Modbus TCP master group has its own chain, which ends at its last gateway octet.
  auto* gat4 = f.field<QLineEdit>("E_Modbus_TCP_Master_GAT4");
  // E_Modbus_TCP_Master_GAT4 already holds "1", so typing "1." leaves "11"; a "." in its SM4 jumps
  // to GAT1.
  QTest::keyClicks(gat4, "1.");
  QCOMPARE(gat4->text(), QString("11"));
  QTest::keyClicks(f.field<QLineEdit>("E_Modbus_TCP_Master_SM4"), ".");
  QCOMPARE(f.window->focusWidget(), f.field<QWidget>("E_Modbus_TCP_Master_GAT1"));
  // The triggered-SDO addresses never take a dot.
  Fixture g(8);
  g.window->show();
  auto* tsdo = g.field<QLineEdit>("E_CANopen_TSDO_Add_In");
  tsdo->clear();
  QTest::keyClicks(tsdo, "1.2");
  QCOMPARE(tsdo->text(), QString("12"));
}

void ParGenWindowTest::product18_map_type_and_select_type() {
  Fixture f(18);
  auto& main = f.session.main();
  auto* trap = main.step_button(gs::app::Step::SNMP_Trap);
  QVERIFY(trap);
  // The Prm_Gen step shows the window, so the checks are queued with when_shown; going through
  // Btn_Click lets the main window run Select_Type after the window closes.
  gs::test::when_shown(f.window, [&] {
    QVERIFY(f.shows("CB_PROFI_SNMP_Version"));  // a new project starts with the dynamic map
    // Map type index 0 hides the version and the user; once saved, the SNMP_Trap step is disabled.
    f.field<QComboBox>("CB_SNMP_PROFINET_Map_Type")->setCurrentIndex(0);
    QVERIFY(!f.shows("CB_PROFI_SNMP_Version"));
    QVERIFY(!f.shows("E_PROFI_SNMP_User"));
    f.window->Btn_OK->click();
  });
  main.Btn_Click(main.step_button(gs::app::Step::Prm_Gen));
  QVERIFY(f.saved().contains("<SNMP_MapType>0</SNMP_MapType>"));
  QVERIFY(!trap->isEnabled());
  gs::test::when_shown(f.window, [&] {
    // Map type index 1 shows the version again, and after the step the SNMP_Trap button is enabled
    // again.
    f.field<QComboBox>("CB_SNMP_PROFINET_Map_Type")->setCurrentIndex(1);
    QVERIFY(f.shows("CB_PROFI_SNMP_Version"));
    f.window->Btn_OK->click();
  });
  main.Btn_Click(main.step_button(gs::app::Step::Prm_Gen));
  QVERIFY(trap->isEnabled());
}

void ParGenWindowTest::product10_interlocks_and_byte_count() {
  Fixture f(10);
  // An M_Bus.xml with one node and two enabled variables, from which the window computes the byte
  // count used while auto calculation is ticked.
  gs::test::write_bytes(
      f.file("M_Bus.xml"),
      R"(<M-Bus_Network><Nodo Node_State="1" Ident_Num="1" Var_List_Type="0">)"
      R"(<Variabile Enable="1" Dim="0" Type="0" Fun_Field="0"/><Variabile Enable="1" Dim="3" Type="0" Fun_Field="0"/>)"
      R"(</Nodo></M-Bus_Network>)");
  f.window->show();
  auto* single = f.field<QRadioButton>("RB_WM_Single_Slave_Mbus");
  auto* normal = f.field<QRadioButton>("RB_WM_Normal_Mbus");
  auto* auto_calc = f.field<QCheckBox>("CB_Auto_Calc_Bytes");
  auto* nb_out = f.field<QLineEdit>("E_NB_OUT_PROFINET");
  MessageInterceptor messages;
  single->click();
  // In single slave mode, ticking auto calculation is refused with message 859 and the box stays
  // unticked.
  auto_calc->click();
  QCOMPARE(messages.indices(), std::vector<int>{859});
  QVERIFY(!auto_calc->isChecked());
  normal->click();
  // In normal mode the tick is accepted: NB_OUT shows the computed 14 and becomes read-only.
  auto_calc->click();
  QVERIFY(auto_calc->isChecked());
  QCOMPARE(nb_out->text(), QString("14"));
  QVERIFY(nb_out->isReadOnly());
  messages.clear();
  // Switching to single slave mode while auto calculation is ticked is refused with 858, and
  // normal mode stays selected.
  single->click();
  QCOMPARE(messages.indices(), std::vector<int>{858});
  QVERIFY(normal->isChecked());
  f.window->Btn_OK->click();
  QVERIFY(
      f.saved().contains("<PROFINET_NB_OUT>14</PROFINET_NB_OUT><PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE>"
                         "<Working_mode>0</Working_mode>"));

  // Reopening recomputes the count from the current M_Bus.xml.
  gs::test::write_bytes(f.file("M_Bus.xml"), R"(<M-Bus_Network><Nodo Ident_Num="1"/></M-Bus_Network>)");
  f.window->show();
  // With a node that lists no variables, the count computed on reopening is 4.
  QCOMPARE(nb_out->text(), QString("4"));
  auto_calc->click();  // unticked: editable again, the count stays
  QVERIFY(!nb_out->isReadOnly());
  QCOMPARE(nb_out->text(), QString("4"));
  f.window->hide();

  // A file holding both choices: Single Slave Mode is refused while loading, shown once the window is up.
  gs::test::write_bytes(
      f.file("ParGen.xml"),
      "<Par_Gen><PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE><Working_mode>1</Working_mode></Par_Gen>");
  messages.clear();
  f.window->show();
  // QTRY_COMPARE keeps processing events until the message arrives, since 858 is shown only after
  // the window is up.
  QTRY_COMPARE(messages.indices(), std::vector<int>{858});
  QVERIFY(normal->isChecked());
}

void ParGenWindowTest::product4_stop_bits_refused() {
  Fixture f(4);
  f.window->show();
  QCOMPARE(f.window->group_box(GroupId::Address)->title(), QString(" PROFINET "));
  // Stop bits index 1 together with parity index 2 is refused with message 960, and nothing is
  // written.
  f.field<QComboBox>("CB_Stop_Modbus_Master")->setCurrentIndex(1);
  f.field<QComboBox>("CB_Par_Modbus_Master")->setCurrentIndex(2);
  MessageInterceptor messages;
  f.window->Btn_OK->click();
  QCOMPARE(messages.indices(), std::vector<int>{960});
  QVERIFY(!fs::exists(f.file("ParGen.xml")));
  f.field<QComboBox>("CB_Par_Modbus_Master")->setCurrentIndex(0);
  f.field<QCheckBox>("CB_PROFINET_En_Diagnostic")->click();
  // With diagnosis enabled, address 512 is refused; the valid range is 0 to 511.
  f.field<QLineEdit>("E_PROFINET_Diagnostic_Address")->setText("512");
  messages.clear();
  f.window->Btn_OK->click();
  QCOMPARE(messages.last().text, std::string("Error PROFINET!! Diagnosis Address must be between 0 and 511"));
  QVERIFY(!fs::exists(f.file("ParGen.xml")));
}

void ParGenWindowTest::product20_snmp_group() {
  Fixture f(20);
  f.window->show();
  // Product 20 has its own SNMP group; priv mode index 1 there limits the pass field to 16
  // characters.
  QCOMPARE(f.window->group_box(GroupId::SNMP)->title(), QString(" SNMP "));
  QVERIFY(f.shows("CB_SNMP_Version") && f.shows("E_SNMP_User"));
  f.field<QComboBox>("CB_SNMP_Secure_Lev")->setCurrentIndex(2);
  QVERIFY(f.shows("E_SNMP_Priv_Pass") && f.shows("CB_SNMP_Priv_Mode"));
  f.field<QComboBox>("CB_SNMP_Priv_Mode")->setCurrentIndex(1);
  QCOMPARE(f.field<QLineEdit>("E_SNMP_Priv_Pass")->maxLength(), 16);
  // Collapsing the last group shrinks the window to its title.
  auto* box = f.window->group_box(GroupId::SNMP);
  f.window->collapse_button(GroupId::SNMP)->click();
  QCOMPARE(box->height(), 26);
  // Collapsing the last group leaves the window as tall as the group's top plus its 26 px title
  // plus 54.
  QCOMPARE(f.window->height(), box->y() + 26 + 54);
  MessageInterceptor messages;
  f.window->Btn_OK->click();
  // OK is still refused with 1836 while the group is collapsed, so values inside a collapsed group
  // are still checked.
  QCOMPARE(messages.indices(), std::vector<int>{1836});
  f.window->expand_button(GroupId::SNMP)->click();
}

void ParGenWindowTest::product2004_address_only() {
  // Product 2004 shows only the Address group: no Modbus master box and no E_PORT field.
  Fixture f(2004);
  gs::test::write_bytes(f.file("ParGen.xml"), "<Par_Gen><MODBUS_MASTER_TIMEOUT>4321</MODBUS_MASTER_TIMEOUT></Par_Gen>");
  f.window->show();
  QVERIFY(f.window->group_box(GroupId::Address));
  QVERIFY(!f.window->findChild<QGroupBox*>("GB_Modbus_Master"));
  QVERIFY(f.shows("E_Profinet_Name_Station"));
  QVERIFY(!f.window->findChild<QLineEdit*>("E_PORT"));
  f.window->Btn_OK->click();
  // A key with no field on this product is kept on save, and PROFINET_PORT is written as 2000.
  QVERIFY(f.saved().contains("<MODBUS_MASTER_TIMEOUT>4321</MODBUS_MASTER_TIMEOUT>"));
  QVERIFY(f.saved().contains("<PROFINET_PORT>2000</PROFINET_PORT>"));
}

QTEST_MAIN(ParGenWindowTest)
#include "params_window_test.moc"
