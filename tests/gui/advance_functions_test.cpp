// Advanced Functions against the stand-in gateway on loopback: the project's address and poll
// descriptions, every button's request and what the answers show, the B5 / B6 range messages,
// values cleared on show and at a new request, answers from another address ignored and a read
// without an answer said so.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <mutex>

#include "core/update/diag_gateway.h"
#include "gui/app/soft_options_window.h"
#include "gui/update/advance_functions_window.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::gui::MessageInterceptor;
using gs::gui::TFAdvanceFunctions;
using gs::update::DiagBytes;
using gs::update::DiagGatewayServer;
using gs::update::DiagGatewayState;

namespace {

const fs::path kFixtures = fs::path(GS_FIXTURES_DIR) / "update";

// A product-4 session whose active project holds the address 127.0.0.1 and the access table.
std::unique_ptr<gs::test::TestSession> session_with_project() {
  auto s = std::make_unique<gs::test::TestSession>(4);
  const auto dir = s->exe_dir() / "PROJECTS" / "Plant";
  fs::create_directories(dir / "bin");
  for (const char* file : {"ParGen.xml", "ModbusM_SetAccess.xml"})
    fs::copy_file(kFixtures / "diag-project" / file, dir / file);
  s->state().activate_project("Plant");
  return s;
}

// The stand-in gateway with the fixture's state, recording every request.
struct Gateway {
  explicit Gateway(const std::string& reply_from = {}) {
    std::string error;
    auto state = DiagGatewayState::from_text(gs::test::read_bytes(kFixtures / "diag-gateway-state.txt"), error);
    DiagGatewayServer::Options options;
    options.reply_from = reply_from;
    options.on_request = [this](const DiagBytes& r) {
      std::lock_guard lock(mutex);
      requests.push_back(r);
    };
    server = DiagGatewayServer::start(*state, options, error);
    if (!server) qWarning("gateway: %s", error.c_str());
  }
  std::vector<DiagBytes> received() {
    std::lock_guard lock(mutex);
    return requests;
  }
  std::mutex mutex;
  std::vector<DiagBytes> requests;
  std::unique_ptr<DiagGatewayServer> server;
};

TFAdvanceFunctions* shown_window(gs::test::TestSession& s, const Gateway& gateway, int timeout_ms = 2000) {
  auto* w = s.window<TFAdvanceFunctions>("TFAdvanceFunctions");
  w->device_port = gateway.server->port();
  w->local_port = 0;
  w->answer_timeout_ms = timeout_ms;
  w->show();
  return w;
}

QString read_status(TFAdvanceFunctions* w, int row) { return w->cell(w->ACG, row, TFAdvanceFunctions::kReadStatus); }
QString read_errors(TFAdvanceFunctions* w, int row) { return w->cell(w->ACG2, row, TFAdvanceFunctions::kReadErrors); }

}  // namespace

class AdvanceFunctionsTest : public QObject {
  Q_OBJECT
 private slots:
  void opened_from_software_options_with_the_project();
  void reads_and_writes_against_the_gateway();
  void slave_and_poll_ranges_send_nothing();
  void poll_command_switches_the_poll_the_grid_names();
  void answers_from_another_address_are_ignored_and_said_so();
  void values_are_cleared_on_show_and_at_a_new_request();
  void socket_failures_are_shown();
  void ports_from_the_environment();
};

void AdvanceFunctionsTest::opened_from_software_options_with_the_project() {
  auto s = session_with_project();
  auto* options = s->window<gs::gui::TFSoftOptions>("TFSoftOptions");
  s->window<TFAdvanceFunctions>("TFAdvanceFunctions")->local_port = 0;
  MessageInterceptor intercept;
  QString address;
  QStringList descriptions;
  QString title;
  QTimer::singleShot(0, [&] {
    options->Btn_Advance_Functions->click();
    options->close();
  });
  gs::test::when_shown(s->window<TFAdvanceFunctions>("TFAdvanceFunctions"), [&] {
    auto* w = s->window<TFAdvanceFunctions>("TFAdvanceFunctions");
    address = w->E_IP_Address->text();
    title = w->windowTitle();
    for (int row : {0, 1, 2, 3, 4})
      descriptions << w->cell(w->ACG, row, TFAdvanceFunctions::kStatusDescription)
                   << w->cell(w->ACG2, row, TFAdvanceFunctions::kErrorDescription);
  });
  options->exec();
  QVERIFY2(intercept.messages().empty(), intercept.last().text.c_str());
  QCOMPARE(title, QString("Advance Functions"));
  QCOMPARE(address, QString("127.0.0.1"));
  const QString first =
      "Read; Slave ID = 1; Type = Holding Register; Address = 0x10; NPoint = 4; Mnemonic = Boiler temp; ";
  QCOMPARE(descriptions[0], first);
  QCOMPARE(descriptions[1], first);
  QCOMPARE(descriptions[2], QString("Read; Slave ID =  2 ; Type = Coil; Address = 7; NPoint = 1; Mnemonic = ; "));
  QCOMPARE(descriptions[4], QString("Write; Slave ID = 3; Type = Holding Register; Address = 40; NPoint = 2; "
                                    "Mnemonic = Set&point; "));
  QCOMPARE(descriptions[8], QString());  // poll 5: no row in the table
}

void AdvanceFunctionsTest::reads_and_writes_against_the_gateway() {
  auto s = session_with_project();
  Gateway gateway;
  QVERIFY(gateway.server);
  MessageInterceptor intercept;
  auto* w = shown_window(*s, gateway);

  // Read Status: the 16 polls of the two bitmap bytes; polls 2 and 10 off.
  w->Btn_Read_Status->click();
  QTRY_COMPARE(read_status(w, 1), QString("Disable"));
  QCOMPARE(read_status(w, 0), QString("Enable"));
  QCOMPARE(read_status(w, 9), QString("Disable"));
  QCOMPARE(read_status(w, 15), QString("Enable"));
  QCOMPARE(read_status(w, 16), QString());
  QVERIFY(w->L_Answer->text().isEmpty());

  // Copy Status, then poll 1 off too: the bitmap 03 02 goes out and the gateway applies it.
  w->Btn_Copy->click();
  QCOMPARE(w->cell(w->ACG, 1, TFAdvanceFunctions::kWriteStatus), QString("Disable"));
  QCOMPARE(w->cell(w->ACG, 20, TFAdvanceFunctions::kWriteStatus), QString("Enable"));
  w->set_write_status(0, true);
  w->Btn_Write_Status->click();
  QTRY_VERIFY(gateway.server->state().disabled[0]);
  const auto write = gateway.received().back();
  QCOMPARE(write.size(), std::size_t{130});
  QCOMPARE(int(write[1]), 0x03);
  QCOMPARE(int(write[2]), 0x02);
  QCOMPARE(read_status(w, 1), QString());  // the write made the read values stale

  w->Btn_Read_Errors->click();
  QTRY_COMPARE(read_errors(w, 0), QString("5"));
  QCOMPARE(read_errors(w, 2), QString("4294967295"));
  QCOMPARE(read_errors(w, 3), QString("16909060"));
  QCOMPARE(read_errors(w, 9), QString("0"));
  QCOMPARE(read_errors(w, 10), QString());

  w->Btn_Read_Status_Transparent_Mode->click();
  QTRY_COMPARE(w->L_Status_TransparenMode->text(), QString("Transparent Mode Disable"));
  w->CB_WS_TransparentMode->setCurrentIndex(0);  // Enable
  w->Btn_Write_Status_Transparent_Mode->click();
  QTRY_VERIFY(gateway.server->state().transparent);
  w->Btn_Read_Status_Transparent_Mode->click();
  QTRY_COMPARE(w->L_Status_TransparenMode->text(), QString("Transparent Mode Enable"));

  // B5 slave 2 disable, B6 poll 1 enable.
  w->PC_Pages->setCurrentWidget(w->TS_Other);
  w->E_B5_IDSlave->setText("2");
  w->CB_B5_EnableDisable->setCurrentIndex(1);
  w->Btn_B5_Write->click();
  w->E_B6_NumPoll->setText("1");
  w->CB_B6_EnableDisable->setCurrentIndex(0);
  w->Btn_B6_Write->click();
  QTRY_COMPARE(gateway.received().size(), std::size_t{8});
  const auto requests = gateway.received();
  QCOMPARE(requests[6], (DiagBytes{0xB5, 0x02, 0x01}));
  QCOMPARE(requests[7], (DiagBytes{0xB6, 0x00, 0x00}));
  QTRY_COMPARE(gateway.server->state().disabled,
               (std::vector<bool>{false, true, true, true, true, false, false, false, false, true}));
  QVERIFY(intercept.messages().empty());
  w->hide();
}

void AdvanceFunctionsTest::slave_and_poll_ranges_send_nothing() {
  auto s = session_with_project();
  Gateway gateway;
  QVERIFY(gateway.server);
  MessageInterceptor intercept;
  auto* w = shown_window(*s, gateway);
  for (const char* id : {"0", "248", "x", ""}) {
    w->E_B5_IDSlave->setText(id);
    w->Btn_B5_Write->click();
    QCOMPARE(intercept.last().index, 853);
    QCOMPARE(intercept.last().text, std::string("Error !! Command B5 - Slave ID must be between 1 and 247"));
  }
  // B6 takes the poll's N in the status grid, as far as the command's poll byte reaches.
  for (const char* number : {"0", "257", "-1", "1x"}) {
    w->E_B6_NumPoll->setText(number);
    w->Btn_B6_Write->click();
    QCOMPARE(intercept.last().index, 1940);
    QCOMPARE(intercept.last().text, std::string("Error !! Command B6 - Number Poll must be between 1 and 256"));
  }
  QCOMPARE(intercept.messages().size(), std::size_t{8});
  // The edges are sent.
  w->E_B5_IDSlave->setText("247");
  w->Btn_B5_Write->click();
  w->E_B6_NumPoll->setText("256");
  w->Btn_B6_Write->click();
  QTRY_COMPARE(gateway.received().size(), std::size_t{2});
  QCOMPARE(gateway.received()[0], (DiagBytes{0xB5, 0xF7, 0x00}));
  QCOMPARE(gateway.received()[1], (DiagBytes{0xB6, 0xFF, 0x00}));
  w->hide();
}

// Number Poll takes N as the status grid shows it: the poll switched is the one the user named,
// read back from the gateway.
void AdvanceFunctionsTest::poll_command_switches_the_poll_the_grid_names() {
  auto s = session_with_project();
  Gateway gateway;  // ten polls; 2 and 10 off
  QVERIFY(gateway.server);
  MessageInterceptor intercept;
  auto* w = shown_window(*s, gateway);
  w->PC_Pages->setCurrentWidget(w->TS_Other);
  QCOMPARE(w->L_B6_NumPoll->text(), QString("Number Poll (1..256)"));
  auto b6 = [&](const char* poll, int list_index) {
    w->E_B6_NumPoll->setText(poll);
    w->CB_B6_EnableDisable->setCurrentIndex(list_index);
    w->Btn_B6_Write->click();
  };
  b6("1", 1);   // disable N = 1
  b6("10", 0);  // enable N = 10, the last poll
  QTRY_COMPARE(gateway.received().size(), std::size_t{2});
  QCOMPARE(gateway.received()[0], (DiagBytes{0xB6, 0x00, 0x01}));
  QCOMPARE(gateway.received()[1], (DiagBytes{0xB6, 0x09, 0x00}));
  w->Btn_Read_Status->click();
  QTRY_COMPARE(read_status(w, 0), QString("Disable"));
  QStringList shown;
  for (int row = 0; row < 10; ++row) shown << read_status(w, row);
  QCOMPARE(shown, (QStringList{"Disable", "Disable", "Enable", "Enable", "Enable", "Enable", "Enable", "Enable",
                               "Enable", "Enable"}));
  QVERIFY(intercept.messages().empty());
  w->hide();
}

void AdvanceFunctionsTest::answers_from_another_address_are_ignored_and_said_so() {
  auto s = session_with_project();
  Gateway foreign("127.0.0.2");
  QVERIFY(foreign.server);
  auto* w = shown_window(*s, foreign, 200);
  w->Btn_Read_Status->click();
  QVERIFY(w->waiting_for_answer());
  QTRY_VERIFY(!w->waiting_for_answer());
  QCOMPARE(w->L_Answer->text(), QString("No answer from 127.0.0.1:%1 within 200 ms").arg(foreign.server->port()));
  QCOMPARE(foreign.received().size(), std::size_t{1});
  // Let the foreign answer arrive for sure: it is still not shown.
  QTest::qWait(100);
  QCOMPARE(read_status(w, 1), QString());
  w->hide();
}

void AdvanceFunctionsTest::values_are_cleared_on_show_and_at_a_new_request() {
  auto s = session_with_project();
  Gateway gateway;
  QVERIFY(gateway.server);
  auto* w = shown_window(*s, gateway, 300);
  w->Btn_Read_Status->click();
  w->Btn_Read_Errors->click();  // a new read: the status answer is no longer awaited
  QTRY_COMPARE(read_errors(w, 0), QString("5"));
  QTest::qWait(50);
  QCOMPARE(read_status(w, 1), QString());
  w->Btn_Read_Status->click();
  QTRY_COMPARE(read_status(w, 1), QString("Disable"));
  w->Btn_Read_Status_Transparent_Mode->click();
  QTRY_COMPARE(w->L_Status_TransparenMode->text(), QString("Transparent Mode Disable"));

  // Shown again: nothing of the last showing looks current.
  w->hide();
  w->show();
  QCOMPARE(read_status(w, 1), QString());
  QCOMPARE(read_errors(w, 0), QString());
  QCOMPARE(w->L_Status_TransparenMode->text(), QString("--"));

  // A new read clears its column at once; with the gateway gone it stays empty and says so.
  w->Btn_Read_Errors->click();
  QTRY_COMPARE(read_errors(w, 0), QString("5"));
  gateway.server->stop();
  w->Btn_Read_Errors->click();
  QCOMPARE(read_errors(w, 0), QString());
  QTRY_VERIFY(w->L_Answer->text().startsWith("No answer from 127.0.0.1:"));
  QCOMPARE(read_errors(w, 0), QString());
  w->hide();
}

void AdvanceFunctionsTest::socket_failures_are_shown() {
  auto s = session_with_project();
  Gateway gateway;
  QVERIFY(gateway.server);
  std::string error;
  auto holder = gs::update::DiagSocket::open(0, error);
  QVERIFY(holder);
  MessageInterceptor intercept;
  auto* w = s->window<TFAdvanceFunctions>("TFAdvanceFunctions");
  w->device_port = gateway.server->port();
  w->local_port = holder->local_port();  // taken
  w->show();
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  const std::string busy = "cannot open UDP port " + std::to_string(holder->local_port());
  QVERIFY(intercept.last().text.find(busy) != std::string::npos);
  // Each request tries the port again and says why nothing was sent.
  w->Btn_Read_Status->click();
  QCOMPARE(intercept.messages().size(), std::size_t{2});
  QVERIFY(w->L_Answer->text().contains(QString::fromStdString(busy)));
  QVERIFY(!w->waiting_for_answer());
  w->hide();

  // Port free again; an address that does not resolve.
  holder.reset();
  intercept.clear();
  w->local_port = 0;
  w->show();
  QVERIFY(intercept.messages().empty());
  w->E_IP_Address->setText("no-such-host.invalid");
  w->Btn_Read_Errors->click();
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QVERIFY(intercept.last().text.find("no-such-host.invalid") != std::string::npos);
  QVERIFY(!w->waiting_for_answer());
  QVERIFY(gateway.received().empty());
  w->hide();
}

// A stand-in gateway on the same machine cannot share port 5000 with the window.
void AdvanceFunctionsTest::ports_from_the_environment() {
  struct Case {
    const char* device;
    const char* local;
    int device_port, local_port;
  };
  for (const Case& c : {Case{"5001", "0", 5001, 0}, Case{"0", "65536", 5000, 5000}, Case{"x", "", 5000, 5000}}) {
    qputenv("GATESMITH_DIAG_PORT", c.device);
    qputenv("GATESMITH_DIAG_LOCAL_PORT", c.local);
    gs::test::TestSession s(4);
    auto* w = s.window<TFAdvanceFunctions>("TFAdvanceFunctions");
    QCOMPARE(int(w->device_port), c.device_port);
    QCOMPARE(int(w->local_port), c.local_port);
  }
  qunsetenv("GATESMITH_DIAG_PORT");
  qunsetenv("GATESMITH_DIAG_LOCAL_PORT");
  gs::test::TestSession s(4);
  QCOMPARE(int(s.window<TFAdvanceFunctions>("TFAdvanceFunctions")->local_port), 5000);
}

QTEST_MAIN(AdvanceFunctionsTest)
#include "advance_functions_test.moc"
