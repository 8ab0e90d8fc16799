// The Scan & Decode window driven against the simulated gateway on loopback: the gateway's
// address from ParGen.xml, a primary scan with its report lines and tree, Save Conf. with a record
// unticked (replace, then add with message 1237: the meters already saved are not added twice),
// Start during a scan, Abort, gateways that refuse analyzer mode, answer nothing or stay in
// analyzer mode, and a datagram flood during the scan.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../core/test_support.h"
#include "core/app/catalog.h"
#include "core/mbus/hex_text.h"
#include "core/mbus/network.h"
#include "core/project/app_state.h"
#include "gui/app/message_helper.h"
#include "gui/mbus/scan_decode_window.h"
#include "gui_test_support.h"
#include "mbus_gateway_sim.h"

namespace fs = std::filesystem;
using gs::gui::MessageInterceptor;
using gs::gui::TFScanDecode;
using namespace std::chrono_literals;

namespace {

class ScanSession {
 public:
  ScanSession()
      : exe_dir_(dir_.path().toStdString()),
        state_(gs::project::start_up(gs::app::product(10), exe_dir_)),
        context_{state_, registry_, nullptr, {}} {
    fs::create_directories(exe_dir_ / "PROJECTS" / "Meters" / "bin");
    state_.activate_project("Meters");
  }
  gs::gui::WindowContext& context() { return context_; }
  fs::path file(const char* name) const { return state_.Project_Dir / name; }

 private:
  QTemporaryDir dir_;
  fs::path exe_dir_;
  gs::project::AppState state_;
  gs::gui::WindowRegistry registry_;
  gs::gui::WindowContext context_;
};

gs::tools::SimMeter meter(std::uint8_t address, const char* name) {
  std::ifstream in(std::string(GS_FIXTURES_DIR) + "/mbus/meters/" + name + ".hex");
  std::stringstream text;
  text << in.rdbuf();
  gs::tools::SimMeter m;
  m.primary_address = address;
  m.telegrams = {gs::mbus::parse_hex_bytes(text.str()).value_or(gs::tools::SimFrame{})};
  return m;
}

void prepare(TFScanDecode& w, ScanSession& session, std::uint16_t port) {
  w.XML_Code_Dev = 11;
  w.FileName_MBus = session.file("M_Bus.xml");
  w.gateway_port = port;
  w.timing.primary_pause = 1ms;
  w.timing.secondary_pause = 1ms;
  w.timing.answer_base = 150ms;
  w.timing.gateway_command = 300ms;
  w.CB_MBus_Baud->setCurrentText("38400");
}

// Shows the window with the simulated gateway's address (127.0.0.1) in its fields and starts a scan.
void start_on_loopback(TFScanDecode& w, ScanSession& session, std::uint16_t port) {
  prepare(w, session, port);
  w.E_IP1->setText("127");
  w.E_IP2->setText("0");
  w.E_IP3->setText("0");
  w.E_IP4->setText("1");
  w.show();
  w.Btn_StartScan->click();
}

}  // namespace

class ScanDecodeWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void primary_scan_tree_and_save();
  void start_during_a_scan_and_abort();
  void refusing_gateway_shows_the_error();
  void flooded_scan_ends_and_leaves_analyzer_mode();
};

void ScanDecodeWindowTest::primary_scan_tree_and_save() {
  gs::tools::SimConfig config;
  config.meters = {meter(1, "abb_f95"), meter(5, "emh_diz")};
  gs::tools::GatewaySimulator sim(config);
  ScanSession session;
  // The gateway's address comes from the PROFINET keys of ParGen.xml; a missing key keeps its field.
  gs::test::write_bytes(session.file("ParGen.xml"),
                        "<Par_Gen><PROFINET_IP1>127</PROFINET_IP1><PROFINET_IP2>0</PROFINET_IP2>"
                        "<PROFINET_IP4>1</PROFINET_IP4><IP_3>9</IP_3></Par_Gen>");
  TFScanDecode w(session.context());
  prepare(w, session, sim.port());
  w.E_IP3->setText("0");
  w.show();
  QCOMPARE(w.windowTitle(), QString("Scan & Decode"));
  QCOMPARE(w.E_IP1->text() + "." + w.E_IP2->text() + "." + w.E_IP3->text() + "." + w.E_IP4->text(),
           QString("127.0.0.1"));
  QCOMPARE(w.view(), 1);
  QVERIFY(!w.CB_HardwareType->isEnabled());

  MessageInterceptor intercept;
  w.Btn_StartScan->click();
  QCOMPARE(w.view(), 2);
  QVERIFY(w.Btn_AbortScan->isVisible());
  QTRY_COMPARE_WITH_TIMEOUT(w.view(), 3, 20000);
  QVERIFY(intercept.messages().empty());
  QCOMPARE(w.LB_AvailableDevice->count(), 251);
  QCOMPARE(w.LB_AvailableDevice->item(0)->text(), QString("ID = 0\t[NOT FOUND]"));
  QCOMPARE(w.LB_AvailableDevice->item(1)->text(), QString("ID = 1\t"));
  QCOMPARE(w.LB_AvailableDevice->item(5)->text(), QString("ID = 5\t"));
  QCOMPARE(w.LB_AvailableDevice->item(250)->text(), QString("ID = 250\t[NOT FOUND]"));
  QCOMPARE(w.L_Num_Slave->text(), QString("Number of Slaves: 2"));
  QCOMPARE(w.VST->topLevelItemCount(), 2);
  QVERIFY(w.VST->topLevelItem(0)->text(0).startsWith("Primary Address = 1 - Secondary Address = 26718590 - "));
  const auto& meters = w.Wired_Slave_List();
  QCOMPARE(w.VST->topLevelItem(0)->childCount(), static_cast<int>(meters[0].List_Var.size()));
  QCOMPARE(w.VST->topLevelItem(0)->child(0)->childCount(), 12);
  QVERIFY(!sim.in_analyzer_mode());

  // Unticking a record leaves its meter partly ticked: both export as not enabled.
  w.VST->topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);
  QCOMPARE(w.VST->topLevelItem(0)->checkState(0), Qt::PartiallyChecked);
  w.Btn_SaveConf->click();
  QCOMPARE(intercept.indices(), std::vector<int>{1230});
  // The save names the meter saved disabled and how to enable it.
  QCOMPARE(intercept.last().kind, gs::MessageKind::Warning);
  QVERIFY2(intercept.last().text.find(
               "Saved disabled because only some of their records were ticked: \"ID 1 - HYD\". "
               "The gateway does not poll a disabled node. To enable one, open the M-Bus network, "
               "select the node, tick \"Enable Node\" and press \"MODIFY NODE\".") != std::string::npos,
           intercept.last().text.c_str());
  auto load = gs::mbus::load_network(session.file("M_Bus.xml"), false);
  QVERIFY(load.ok());
  QCOMPARE(load.network.Nodi_List.size(), std::size_t{2});
  QVERIFY(!load.network.Nodi_List[0].Enable);
  QVERIFY(!load.network.Nodi_List[0].Var_List[1].Enable);
  QVERIFY(load.network.Nodi_List[0].Var_List[0].Enable);
  QVERIFY(load.network.Nodi_List[1].Enable);
  QCOMPARE(load.network.Nodi_List[1].Node_ID_Primary, 5);
  QCOMPARE(load.network.Nodi_List[1].Cut_After, 2);  // "3" typed: three telegrams

  // The file exists now: message 1237, Yes adds to it; the meters it already has are not added
  // again, and the save says so.
  intercept.clear();
  intercept.answer_next(true);
  w.Btn_SaveConf->click();
  QCOMPARE(intercept.indices(), (std::vector<int>{1237, 1230}));
  QVERIFY2(intercept.last().text.find("2 meters were already in M_Bus.xml (a node with the same address) and were "
                                      "not added again.") != std::string::npos,
           intercept.last().text.c_str());
  load = gs::mbus::load_network(session.file("M_Bus.xml"), false);
  QCOMPARE(load.network.Nodi_List.size(), std::size_t{2});
  // Replacing it (No) writes the scan anew.
  intercept.clear();
  intercept.answer_next(false);
  w.VST->topLevelItem(0)->child(1)->setCheckState(0, Qt::Checked);
  w.Btn_SaveConf->click();
  QCOMPARE(intercept.indices(), (std::vector<int>{1237, 1230}));
  QCOMPARE(intercept.last().kind, gs::MessageKind::Information);
  load = gs::mbus::load_network(session.file("M_Bus.xml"), false);
  QCOMPARE(load.network.Nodi_List.size(), std::size_t{2});
  QVERIFY(load.network.Nodi_List[0].Enable);

  // New Scan empties the result and goes back to the set-up.
  w.Btn_NewScan->click();
  QCOMPARE(w.view(), 1);
  QVERIFY(w.Wired_Slave_List().empty());
}

void ScanDecodeWindowTest::start_during_a_scan_and_abort() {
  gs::tools::SimConfig config;
  config.meters = {meter(3, "abb_f95")};
  gs::tools::GatewaySimulator sim(config);
  ScanSession session;
  TFScanDecode w(session.context());
  prepare(w, session, sim.port());
  w.timing.primary_pause = 200ms;  // long enough to act during the scan
  w.E_IP1->setText("127");
  w.E_IP2->setText("0");
  w.E_IP3->setText("0");
  w.E_IP4->setText("1");
  w.show();
  MessageInterceptor intercept;
  w.Btn_StartScan->click();
  QTRY_VERIFY_WITH_TIMEOUT(w.LB_AvailableDevice->count() >= 1, 5000);
  w.Start_Scan();  // as a second click would
  QCOMPARE(intercept.indices(), std::vector<int>{1226});
  w.Btn_AbortScan->click();
  QTRY_COMPARE_WITH_TIMEOUT(w.view(), 3, 10000);
  QVERIFY(w.LB_AvailableDevice->count() < 20);
  QVERIFY(!sim.in_analyzer_mode());
}

// Only what happened is said: a gateway that never entered analyzer mode gets message 1229 and
// no word of leaving it; one that entered it and never confirmed leaving is named in the status line.
void ScanDecodeWindowTest::refusing_gateway_shows_the_error() {
  struct Case {
    const char* what;
    gs::tools::SimRefusal refusal;
    std::vector<int> messages;
    int view;
    bool left_on;
  };
  const Case cases[] = {
      {"refuses analyzer mode", gs::tools::SimRefusal::AnalyzerMode, {1229}, 1, false},
      {"answers nothing", gs::tools::SimRefusal::Silent, {1229}, 1, false},
      {"stays in analyzer mode", gs::tools::SimRefusal::LeaveAnalyzer, {}, 3, true},
  };
  for (const Case& c : cases) {
    qInfo("%s", c.what);
    gs::tools::SimConfig config;
    config.meters = {meter(0, "abb_f95")};
    config.refusal = c.refusal;
    gs::tools::GatewaySimulator sim(config);
    ScanSession session;
    TFScanDecode w(session.context());
    MessageInterceptor intercept;
    start_on_loopback(w, session, sim.port());
    QTRY_VERIFY_WITH_TIMEOUT(w.LB_AvailableDevice->count() >= 1 || !intercept.indices().empty(), 10000);
    w.Btn_StopScan->click();  // a scan that runs stops after address 0
    QTRY_VERIFY_WITH_TIMEOUT(w.view() != 2, 20000);
    QCOMPARE(intercept.indices(), c.messages);
    QCOMPARE(w.view(), c.view);
    QCOMPARE(w.L_Status->text().contains("analyzer mode"), c.left_on);
    QVERIFY(!fs::exists(session.file("M_Bus.xml")));
  }
}

// A peer floods the engine's port from another port while waits run to their deadline (the
// line is silent where no meter is): the scan still ends, shows its result and leaves analyzer mode.
void ScanDecodeWindowTest::flooded_scan_ends_and_leaves_analyzer_mode() {
  gs::tools::SimConfig config;
  config.meters = {meter(1, "abb_f95")};
  config.no_slave_text = false;
  config.flood_after = 6;  // from the REQ_UD2 to address 2 on, across the deadlines of the next addresses
  config.flood_for = 3000ms;
  gs::tools::GatewaySimulator sim(config);
  ScanSession session;
  TFScanDecode w(session.context());
  MessageInterceptor intercept;
  start_on_loopback(w, session, sim.port());
  QTRY_VERIFY_WITH_TIMEOUT(w.LB_AvailableDevice->count() >= 10, 20000);
  w.Btn_StopScan->click();
  QTRY_VERIFY_WITH_TIMEOUT(w.view() != 2, 30000);
  QCOMPARE(w.view(), 3);
  QVERIFY(intercept.messages().empty());
  QVERIFY(sim.flooded() > 0);
  QCOMPARE(w.VST->topLevelItemCount(), 1);
  QVERIFY(!sim.in_analyzer_mode());
}

QTEST_MAIN(ScanDecodeWindowTest)
#include "scan_decode_window_test.moc"
