// The update window: both pages, the address fields and their key filter, the ping (scripted and
// against the loopback), Next, the options, and the hand-off to the stand-in updater.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <thread>

#include "gui/update/boot_tcp_window.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::gui::MessageInterceptor;
using gs::gui::TFBootTCP;
using gs::update::PingStatus;

namespace {

// Expected WindowText colours of LPing and L_Updater: green for a device found or an update that
// succeeded, red for not found, a ping error or a failed update.
const QColor kGreen(0, 128, 0);
const QColor kRed(200, 0, 0);

TFBootTCP* update_window(gs::test::TestSession& s) { return s.window<TFBootTCP>("TFBootTCP"); }

// Replaces the window's ping with a function that answers at once with the given status and error,
// ignoring the address and the atomic flag. No network is used. The status and error are captured
// by value, so the function stays valid after this call returns.
void script_ping(TFBootTCP* w, PingStatus status, std::string error = {}) {
  w->set_ping_function([status, error](const std::string&, const std::atomic<bool>*) {
    gs::update::PingResult r;
    r.status = status;
    r.error = error;
    return r;
  });
}

// The ping runs while the window keeps processing events, so the click returns before the answer
// arrives. This polls until the ping is over and fails after `timeout_ms`.
void ping_and_wait(TFBootTCP* w, int timeout_ms = 2000) {
  QTest::mouseClick(w->Btn_Ping, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!w->ping_running(), timeout_ms);
}

// Sets the four address fields with setText, not keys, so the dot key filter of the first three
// fields plays no part.
void set_fields(TFBootTCP* w, const QString& a, const QString& b, const QString& c, const QString& d) {
  w->E_IP1->setText(a);
  w->E_IP2->setText(b);
  w->E_IP3->setText(c);
  w->E_IP4->setText(d);
}

QColor status_colour(TFBootTCP* w) { return w->LPing->palette().color(QPalette::WindowText); }

// The stand-in updater, built beside the tests (build/tools/standin-updater).
QString standin_updater() {
  // Resolves two folders above the test binary's folder, then tools/standin-updater.
  return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../../tools/standin-updater");
}

// Skips a test that runs the updater when its binary has not been built.
// missing_updater_is_reported does not use it because it installs no updater.
#define REQUIRE_STANDIN() \
  if (!QFileInfo::exists(standin_updater())) QSKIP("the stand-in updater is not built")

// Puts every image the hand-off of these options names in place (empty files will do for the
// stand-in updater).
void put_update_images(gs::test::TestSession& s, gs::update::UpdateOptions options) {
  // Builds the same request an update with these options would make and creates each image file it
  // lists, with its folders, empty.
  auto request = gs::project::request_from_state(s.state(), "10.1.1.1", options);
  for (const auto& image : gs::update::update_images(request)) {
    fs::create_directories(image.path.parent_path());
    gs::test::write_bytes(image.path, "");
  }
}

// A session of a product with an active configuration whose firmware image and banks are in
// place, the stand-in installed under the product's updater name, and the update window on its
// options page.
struct UpdateSession {
  gs::test::TestSession s;
  TFBootTCP* w = nullptr;
  fs::path updater;

  // The steps run in a fixed order: activate the configuration, create its images, find the
  // product's updater path, then copy the updater there. The window is shown last, with a ping
  // that always finds the device.
  explicit UpdateSession(int device_type, bool install_updater = true) : s(device_type) {
    fs::create_directories(s.exe_dir() / "PROJECTS" / "Plant" / "bin");
    s.state().activate_project("Plant");
    put_update_images(s, {});
    updater = gs::update::updater_path(s.exe_dir(), *s.state().product);
    if (install_updater) fs::copy_file(standin_updater().toStdString(), updater);
    // The environment is process-wide, so the exit status, sleep and log settings a previous test
    // left are reset here.
    qputenv("GATESMITH_STANDIN_EXIT", "0");
    qunsetenv("GATESMITH_STANDIN_SLEEP_MS");
    qunsetenv("GATESMITH_STANDIN_LOG");
    w = update_window(s);
    w->show();
    script_ping(w, PingStatus::Found);
  }
  // Fills the address, pings with the scripted Found answer and presses Next, which leaves the
  // window on its options page.
  void to_options(const QString& a, const QString& b, const QString& c, const QString& d) {
    set_fields(w, a, b, c, d);
    ping_and_wait(w);
    QTest::mouseClick(w->Btn_Next, Qt::LeftButton);
  }
  // The updater writes this log in the exe folder. The tests read it for its argument count, its
  // arguments and the Net_Flasher.xml text it was handed.
  std::string log() const { return gs::test::read_bytes(s.exe_dir() / "standin-updater.log"); }
};

}  // namespace

class UpdateWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void address_page_per_product_data();
  void address_page_per_product();
  void last_ip_fills_the_fields_only_when_valid();
  void dot_moves_to_the_next_field();
  void next_needs_a_successful_ping_in_this_showing();
  void options_persist_while_a_new_showing_forgets_the_ping();
  void loopback_ping_keeps_the_window_responsive();
  void execute_hands_net_flasher_xml_to_the_updater();
  void command_line_product_gets_the_address_as_typed();
  void missing_updater_is_reported();
  void running_updater_keeps_the_window_painted_and_blocks_input();
  void wait_limit_leaves_the_updater_running();
  void result_box_says_how_the_update_ended_data();
  void result_box_says_how_the_update_ended();
  void missing_image_stops_before_the_updater_data();
  void missing_image_stops_before_the_updater();
  void editing_the_address_clears_the_found_device();
  void ping_error_reason_is_shown_whole();
  void update_device_walks_to_the_updater_and_back();
};

// Each row gives a product, the text its address label must show, and the largest pixel size
// allowed for its code label.
void UpdateWindowTest::address_page_per_product_data() {
  QTest::addColumn<int>("device_type");
  QTest::addColumn<QString>("ip_text");
  QTest::addColumn<int>("code_pixels");
  QTest::newRow("34") << 34 << "Insert the IP Address of GW-QBI" << 32;
  QTest::newRow("29") << 29 << "Insert the IP Address of GW-QBD" << 32;
  QTest::newRow("33") << 33 << "Insert the IP Address of GW-QBH" << 32;
  QTest::newRow("1018") << 1018 << "Insert the IP Address of QBJ Desktop" << 32;
  QTest::newRow("2004") << 2004 << "Insert the IP Address of QBK" << 24;
}

void UpdateWindowTest::address_page_per_product() {
  QFETCH(int, device_type);
  QFETCH(QString, ip_text);
  QFETCH(int, code_pixels);
  gs::test::TestSession s(device_type);
  auto* w = update_window(s);
  QVERIFY(w);
  w->show();
  // The address page has this fixed size; only a shown ping error reason makes the window taller.
  QCOMPARE(w->size(), QSize(350, 233));
  QCOMPARE(w->windowTitle(), QStringLiteral("Update Firmware from Etherner (UDP)"));
  QCOMPARE(w->L_IP_Address->text(), ip_text);
  auto* code = w->findChild<QLabel*>("L_SW_Code");
  QVERIFY(code);
  // The product's type size where the code fits the narrow window, smaller where it would be cut
  // ("QBJ Desktop", and "CFG-QBD" by a few pixels); the whole code shows either way.
  QVERIFY(code->font().pixelSize() <= code_pixels);
  // Only products 34 and 2004 must use the full size; the others may shrink to fit.
  if (device_type == 34 || device_type == 2004) QCOMPARE(code->font().pixelSize(), code_pixels);
  QVERIFY2(code->fontMetrics().horizontalAdvance(code->text()) <= code->width(),
           qPrintable(QString("%1 px of code in %2 px")
                          .arg(code->fontMetrics().horizontalAdvance(code->text()))
                          .arg(code->width())));
  QCOMPARE(w->L_Ping->text(), QStringLiteral("Check the Connection the device"));
  QCOMPARE(w->Btn_Ping->text(), QStringLiteral("Ping"));
  QCOMPARE(w->Btn_Cancel->text(), QStringLiteral("Cancel"));
  QCOMPARE(w->Btn_Next->text(), QStringLiteral("Next"));
  QVERIFY(w->LPing->text().isEmpty());
  QVERIFY(!w->options_page_shown());
  QVERIFY(w->Btn_Next->isVisible());
  QVERIFY(!w->Btn_Update->isVisible());
  // Positions from the client area's top-left corner.
  auto at = [w](QWidget* c) { return c->mapTo(w, QPoint(0, 0)); };
  // The options page's label takes the same spot as the address label, since the two pages occupy
  // the same area.
  QCOMPARE(at(w->L_IP_Address), QPoint(16, 75));
  QCOMPARE(at(w->E_IP1), QPoint(35, 97));
  QCOMPARE(at(w->E_IP2), QPoint(91, 97));
  QCOMPARE(at(w->E_IP3), QPoint(147, 97));
  QCOMPARE(at(w->E_IP4), QPoint(203, 97));
  QCOMPARE(at(w->L_Ping), QPoint(16, 136));
  QCOMPARE(at(w->Btn_Ping), QPoint(35, 155));
  QCOMPARE(at(w->LPing).x(), 151);
  QCOMPARE(at(w->L_Options), QPoint(16, 75));
  QCOMPARE(at(w->CB_Firmware), QPoint(36, 96));
  QCOMPARE(at(w->CB_Read_Firm), QPoint(56, 119));
  QCOMPARE(at(w->CB_Conf), QPoint(36, 142));
  QCOMPARE(at(w->CB_Read_Conf), QPoint(56, 165));
  QCOMPARE(at(w->Btn_Update).x(), 16);
  // All four update options start ticked.
  for (QCheckBox* box : {w->CB_Firmware, w->CB_Read_Firm, w->CB_Conf, w->CB_Read_Conf}) QVERIFY(box->isChecked());
}

void UpdateWindowTest::last_ip_fills_the_fields_only_when_valid() {
  gs::test::TestSession s(34);
  auto* w = update_window(s);
  // A last address of only three parts is rejected, so the fields keep their initial 0.0.0.0.
  s.state().settings.last_ip = "192.168.2";
  w->show();
  QCOMPARE(QString::fromStdString(w->typed_address()), QStringLiteral("0.0.0.0"));  // the fields' initial text
  w->hide();
  // The leading space is accepted, and the zero of "010" is kept as written.
  s.state().settings.last_ip = " 010.1.1.7";
  w->show();
  QCOMPARE(w->E_IP1->text(), QStringLiteral("010"));
  QCOMPARE(w->E_IP4->text(), QStringLiteral("7"));
  w->hide();
  s.state().settings.last_ip = "192.168.2.300";
  w->show();
  QCOMPARE(QString::fromStdString(w->typed_address()), QStringLiteral("010.1.1.7"));
}

void UpdateWindowTest::dot_moves_to_the_next_field() {
  gs::test::TestSession s(34);
  auto* w = update_window(s);
  w->show();
  w->activateWindow();
  // Key events reach a field only once the window is active.
  QVERIFY(QTest::qWaitForWindowActive(w));
  w->E_IP1->setFocus();
  w->E_IP1->clear();
  QTest::keyClicks(w->E_IP1, "192");
  // In the first three fields the dot is swallowed and focus moves to the next field. QTRY_VERIFY
  // waits for the focus change to arrive.
  QTest::keyClick(w->E_IP1, '.');
  QCOMPARE(w->E_IP1->text(), QStringLiteral("192"));
  QTRY_VERIFY(w->E_IP2->hasFocus());
  QTest::keyClicks(QApplication::focusWidget(), "168");  // replaces the field's text
  QCOMPARE(w->E_IP2->text(), QStringLiteral("168"));
  QTest::keyClick(w->E_IP2, '.');
  QTRY_VERIFY(w->E_IP3->hasFocus());
  // A dot typed into the third field moves focus on even though no digits were typed there.
  QTest::keyClick(w->E_IP3, '.');
  QTRY_VERIFY(w->E_IP4->hasFocus());
  // The fourth field has no filter: the dot is typed.
  QTest::keyClicks(w->E_IP4, "5.");
  QCOMPARE(w->E_IP4->text(), QStringLiteral("5."));
}

void UpdateWindowTest::next_needs_a_successful_ping_in_this_showing() {
  gs::test::TestSession s(34);
  auto* w = update_window(s);
  MessageInterceptor intercept;
  w->show();
  // Next before any ping gives message 85.
  QTest::mouseClick(w->Btn_Next, Qt::LeftButton);
  QCOMPARE(intercept.indices(), std::vector<int>{85});
  QCOMPARE(intercept.last().text, std::string("Device not found in network"));
  QVERIFY(!w->options_page_shown());

  script_ping(w, PingStatus::NotFound);
  ping_and_wait(w);
  QCOMPARE(w->LPing->text(), QStringLiteral("Device Not Found!"));
  QCOMPARE(status_colour(w), kRed);
  QTest::mouseClick(w->Btn_Next, Qt::LeftButton);
  QCOMPARE(intercept.indices(), (std::vector<int>{85, 85}));

  // An Error status shows the fixed red text, puts the reason in L_Ping_Error, and leaves
  // Esegui_Ping false.
  script_ping(w, PingStatus::Error, "no ICMP socket can be opened (raw ICMP socket: Operation not permitted)");
  ping_and_wait(w);
  QCOMPARE(w->LPing->text(), QStringLiteral("Error!!! Check the Ip Address"));
  QCOMPARE(w->L_Ping_Error->text(),
           QStringLiteral("no ICMP socket can be opened (raw ICMP socket: Operation not permitted)"));
  QCOMPARE(status_colour(w), kRed);
  QVERIFY(!w->Esegui_Ping());

  script_ping(w, PingStatus::Found);
  set_fields(w, "010", "1", "1", "1");
  ping_and_wait(w);
  QCOMPARE(w->LPing->text(), QStringLiteral("Device Found!"));
  QCOMPARE(status_colour(w), kGreen);
  QTest::mouseClick(w->Btn_Next, Qt::LeftButton);
  // Next after a Found ping adds no message; the count stays at the two earlier 85s.
  QCOMPARE(intercept.messages().size(), std::size_t{2});
  QVERIFY(w->options_page_shown());
  // The casts give the initializer list a single element type.
  for (QWidget* c : {static_cast<QWidget*>(w->E_IP1), static_cast<QWidget*>(w->Btn_Ping),
                     static_cast<QWidget*>(w->Btn_Cancel), static_cast<QWidget*>(w->Btn_Next)})
    QVERIFY(!c->isVisible());
  QVERIFY(w->Btn_Update->isVisible());
  QCOMPARE(w->Btn_Update->text(), QStringLiteral("Execute update firmware"));
  QCOMPARE(w->CB_Read_Conf->text(), QStringLiteral("Read Project when finish"));
  // A successful Next stores the address in the settings exactly as typed.
  QCOMPARE(s.state().settings.last_ip, std::string("010.1.1.1"));  // as typed
}

void UpdateWindowTest::options_persist_while_a_new_showing_forgets_the_ping() {
  gs::test::TestSession s(34);
  auto* w = update_window(s);
  MessageInterceptor intercept;
  w->show();
  script_ping(w, PingStatus::Found);
  ping_and_wait(w);
  QTest::mouseClick(w->Btn_Next, Qt::LeftButton);
  QVERIFY(w->options_page_shown());
  w->CB_Read_Firm->click();
  QVERIFY(!w->CB_Read_Firm->isChecked());
  // Closing and showing again returns to the address page and forgets the ping result. The
  // unticked Read Firmware box keeps its state, as options() shows below.
  w->close();
  w->show();
  QVERIFY(!w->options_page_shown());
  QVERIFY(!w->Esegui_Ping());
  QVERIFY(w->LPing->text().isEmpty());
  QTest::mouseClick(w->Btn_Next, Qt::LeftButton);
  QCOMPARE(intercept.indices(), std::vector<int>{85});
  const auto options = w->options();
  QVERIFY(options.firmware && !options.read_firmware && options.project && options.read_project);
}

void UpdateWindowTest::loopback_ping_keeps_the_window_responsive() {
  std::string error;
  // The real ping needs an ICMP socket; where none can be opened, the test is skipped and the
  // reason is given.
  if (!gs::update::IcmpEchoClient::open(gs::update::IcmpSocketKind::Auto, error))
    QSKIP(qPrintable("no ICMP socket here: " + QString::fromStdString(error)));
  gs::test::TestSession s(34);
  auto* w = update_window(s);
  w->show();
  // The loopback address always answers, so a real ping must report the device found.
  set_fields(w, "127", "0", "0", "1");
  QTest::mouseClick(w->Btn_Ping, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!w->ping_running(), 5000);
  QCOMPARE(w->LPing->text(), QStringLiteral("Device Found!"));
  QVERIFY(w->Esegui_Ping());

  // A gateway slow to answer: the window goes on processing events while the requests are out.
  w->set_ping_function([](const std::string&, const std::atomic<bool>*) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    gs::update::PingResult r;
    r.status = PingStatus::Found;
    return r;
  });
  // A 10 ms timer counts ticks while a ping that takes 300 ms is out. About 30 ticks are possible,
  // so at least 5 proves the event loop kept running during the ping.
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  QTest::mouseClick(w->Btn_Ping, Qt::LeftButton);
  QVERIFY(w->ping_running());
  // While a ping is out, the Ping button is disabled and Esegui_Ping is false; both return once
  // the ping is over.
  QVERIFY(!w->Btn_Ping->isEnabled());
  QVERIFY(!w->Esegui_Ping());
  QTRY_VERIFY_WITH_TIMEOUT(!w->ping_running(), 5000);
  QVERIFY(ticks >= 5);
  QVERIFY(w->Btn_Ping->isEnabled());
  QVERIFY(w->Esegui_Ping());
}

void UpdateWindowTest::execute_hands_net_flasher_xml_to_the_updater() {
  REQUIRE_STANDIN();
  UpdateSession u(34);
  MessageInterceptor intercept;
  u.to_options("10", "1", "1", "1");
  // Unticking Read Project before Update.
  u.w->CB_Read_Conf->click();
  QTest::mouseClick(u.w->Btn_Update, Qt::LeftButton);
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QCOMPARE(intercept.last().kind, gs::MessageKind::Information);
  QVERIFY(u.w->last_updater_end().succeeded());
  QCOMPARE(u.w->L_Updater->text(), QStringLiteral("Updater ended (status 0)"));
  // The status line shows whole, above the window's bottom edge.
  for (const char* longest : {"Updater ended (signal 15)", "Updater not started", "Updater running: 150 s"}) {
    u.w->L_Updater->setText(longest);
    QVERIFY2(u.w->L_Updater->heightForWidth(u.w->L_Updater->width()) <= u.w->L_Updater->height(), longest);
    QVERIFY(u.w->L_Updater->mapTo(u.w, QPoint(0, u.w->L_Updater->height())).y() <= u.w->height());
  }
  const auto written = gs::test::read_bytes(u.s.exe_dir() / "Net_Flasher.xml");
  QVERIFY(written.find("<IP_Address_Dev>10.1.1.1</IP_Address_Dev>") != std::string::npos);
  QVERIFY(written.find("bank2.bin</Ope_FileName><Ope_Start_Address>0x50000</Ope_Start_Address><Ope_Memory_Type>0"
                       "</Ope_Memory_Type><Ope_Bank_Type>2</Ope_Bank_Type><Ope_Read_Back>0</Ope_Read_Back>") !=
          std::string::npos);
  const auto log = u.log();
  // Product 34's updater is started with no arguments; the request reaches it as Net_Flasher.xml,
  // whose text must appear in its log.
  QVERIFY(log.find("argc: 0\n") != std::string::npos);
  QVERIFY(log.find(written) != std::string::npos);
  QVERIFY(u.w->options_page_shown());
}

void UpdateWindowTest::command_line_product_gets_the_address_as_typed() {
  REQUIRE_STANDIN();
  UpdateSession u(1);
  MessageInterceptor intercept;
  // Product 1's updater gets the address on its command line exactly as typed: the four fields
  // joined by dots, spaces and leading zeros kept, as in "192.168.002 .05". No Net_Flasher.xml is
  // written for it.
  u.to_options("192", "168", "002 ", "05");
  u.w->CB_Firmware->click();
  QTest::mouseClick(u.w->Btn_Update, Qt::LeftButton);
  QVERIFY(u.w->last_updater_end().succeeded());
  const auto log = u.log();
  QVERIFY2(log.find("argc: 8\narg 1: 192.168.002 .05\narg 2: 2007\narg 3: NO\narg 4: FR\narg 5: PW\narg 6: PR\n") !=
               std::string::npos,
           log.c_str());
  QVERIFY(!fs::exists(u.s.exe_dir() / "Net_Flasher.xml"));
}

void UpdateWindowTest::missing_updater_is_reported() {
  UpdateSession u(34, false);
  MessageInterceptor intercept;
  u.to_options("10", "1", "1", "1");
  // With no updater at its path, the message must name that path and the system's reason. The
  // window stays on its options page with Update enabled again.
  QTest::mouseClick(u.w->Btn_Update, Qt::LeftButton);
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  const auto text = intercept.last().text;
  QVERIFY2(text.find(u.updater.string()) != std::string::npos, text.c_str());
  QVERIFY2(text.find("No such file or directory") != std::string::npos, text.c_str());
  QCOMPARE(intercept.last().kind, gs::MessageKind::Error);
  QVERIFY(u.w->isVisible());
  QVERIFY(u.w->options_page_shown());
  QVERIFY(u.w->Btn_Update->isEnabled());
}

void UpdateWindowTest::running_updater_keeps_the_window_painted_and_blocks_input() {
  REQUIRE_STANDIN();
  UpdateSession u(34);
  MessageInterceptor intercept;
  u.to_options("10", "1", "1", "1");
  // The updater sleeps 1300 ms. The single-shot timer at 1100 ms therefore fires inside the
  // click's wait, while the updater still runs.
  qputenv("GATESMITH_STANDIN_SLEEP_MS", "1300");
  bool checked = false, running = false, blocked = false, still_open = false;
  QString status;
  QTimer::singleShot(1100, [&] {
    checked = true;
    running = u.w->updater_running();
    status = u.w->L_Updater->text();
    blocked = !u.w->Btn_Update->isEnabled() && !u.w->CB_Conf->isEnabled();
    // Reject and close are tried while the updater runs; the window must stay visible.
    u.w->reject();  // Escape or the close box while the updater runs
    u.w->close();
    still_open = u.w->isVisible();
  });
  QTest::mouseClick(u.w->Btn_Update, Qt::LeftButton);
  QVERIFY(checked);  // the timer ran during the wait: the window kept processing its events
  QVERIFY(running);
  QCOMPARE(status, QStringLiteral("Updater running: 1 s"));
  QVERIFY(blocked);
  QVERIFY(still_open);
  QVERIFY(u.w->last_updater_end().succeeded());
  // Once the updater has ended, Update and the option boxes are enabled again.
  QVERIFY(u.w->Btn_Update->isEnabled());
  QVERIFY(u.w->CB_Conf->isEnabled());
  QVERIFY(u.w->isVisible());
}

void UpdateWindowTest::wait_limit_leaves_the_updater_running() {
  REQUIRE_STANDIN();
  UpdateSession u(34);
  MessageInterceptor intercept;
  u.to_options("10", "1", "1", "1");
  qputenv("GATESMITH_STANDIN_SLEEP_MS", "5000");
  // A 300 ms limit against a 5000 ms sleep makes the wait give up. The updater is left running,
  // and the test then kills it by its process id.
  u.w->updater_wait_limit = std::chrono::milliseconds(300);
  QTest::mouseClick(u.w->Btn_Update, Qt::LeftButton);
  const auto end = u.w->last_updater_end();
  QCOMPARE(end.how, gs::update::ProgramEnd::How::StillRunning);
  QCOMPARE(u.w->L_Updater->text(), QStringLiteral("Updater still running"));
  ::kill(static_cast<pid_t>(end.process_id), SIGKILL);
}

void UpdateWindowTest::result_box_says_how_the_update_ended_data() {
  QTest::addColumn<QByteArray>("exit_status");
  QTest::addColumn<int>("limit_ms");
  QTest::addColumn<bool>("error");
  QTest::addColumn<QString>("says");
  QTest::addColumn<QString>("status_line");
  // Status 0 gives an information box; status 3 and the time limit each give an error box. In
  // `says`, %1 is the updater's path.
  QTest::newRow("status 0") << QByteArray("0") << 20000 << false
                            << "The update succeeded. The updater %1 exited with status 0."
                            << "Updater ended (status 0)";
  QTest::newRow("status 3") << QByteArray("3") << 20000 << true
                            << "The update failed. The updater %1 exited with status 3."
                            << "Updater ended (status 3)";
  QTest::newRow("time limit") << QByteArray("0") << 300 << true
                              << "The update failed. The updater %1 is still running after"
                              << "Updater still running";
}

void UpdateWindowTest::result_box_says_how_the_update_ended() {
  REQUIRE_STANDIN();
  QFETCH(QByteArray, exit_status);
  QFETCH(int, limit_ms);
  QFETCH(bool, error);
  QFETCH(QString, says);
  QFETCH(QString, status_line);
  UpdateSession u(34);
  MessageInterceptor intercept;
  u.to_options("10", "1", "1", "1");
  qputenv("GATESMITH_STANDIN_EXIT", exit_status);
  // Only the time-limit row needs the updater to outlast its limit, so only that row sets a sleep.
  if (limit_ms < 1000) qputenv("GATESMITH_STANDIN_SLEEP_MS", "3000");
  u.w->updater_wait_limit = std::chrono::milliseconds(limit_ms);
  QTest::mouseClick(u.w->Btn_Update, Qt::LeftButton);
  // The leftover updater is killed before any check, so a failing QCOMPARE, which returns at once,
  // cannot leave it running.
  if (u.w->last_updater_end().how == gs::update::ProgramEnd::How::StillRunning)
    ::kill(static_cast<pid_t>(u.w->last_updater_end().process_id), SIGKILL);
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QCOMPARE(intercept.last().kind, error ? gs::MessageKind::Error : gs::MessageKind::Information);
  const auto text = QString::fromStdString(intercept.last().text);
  QVERIFY2(text.startsWith(says.arg(QString::fromStdString(u.updater.string()))), qPrintable(text));
  QCOMPARE(u.w->L_Updater->text(), status_line);
  QCOMPARE(u.w->L_Updater->palette().color(QPalette::WindowText), error ? kRed : kGreen);
}

void UpdateWindowTest::missing_image_stops_before_the_updater_data() {
  QTest::addColumn<int>("device_type");
  QTest::addColumn<bool>("firmware");
  QTest::addColumn<QString>("missing");  // under the exe folder
  // Each row removes one image under the exe folder: the firmware image, or a bank, of product 34
  // or 1.
  QTest::newRow("34 firmware") << 34 << true << "MASTER/SimQBI.sim";
  QTest::newRow("34 bank") << 34 << false << "PROJECTS/Plant/bin/bank2.bin";
  QTest::newRow("1 firmware") << 1 << true << "MASTER/simQAB.sim";
  QTest::newRow("1 bank") << 1 << false << "PROJECTS/Plant/bin/bank.bin";
}

void UpdateWindowTest::missing_image_stops_before_the_updater() {
  REQUIRE_STANDIN();
  QFETCH(int, device_type);
  QFETCH(bool, firmware);
  QFETCH(QString, missing);
  UpdateSession u(device_type);
  MessageInterceptor intercept;
  const fs::path file = u.s.exe_dir() / missing.toStdString();
  fs::remove(file);
  u.to_options("10", "1", "1", "1");
  // Only the other kind ticked: the missing file is not needed and the updater runs.
  (firmware ? u.w->CB_Firmware : u.w->CB_Conf)->click();
  QTest::mouseClick(u.w->Btn_Update, Qt::LeftButton);
  QCOMPARE(intercept.last().kind, gs::MessageKind::Information);
  QVERIFY(u.w->last_updater_end().succeeded());
  // The log and Net_Flasher.xml of the first run are removed, so their absence after the second
  // run shows the updater never started.
  fs::remove(u.s.exe_dir() / "standin-updater.log");
  fs::remove(u.s.exe_dir() / "Net_Flasher.xml");

  (firmware ? u.w->CB_Firmware : u.w->CB_Conf)->click();
  intercept.clear();
  QTest::mouseClick(u.w->Btn_Update, Qt::LeftButton);
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QCOMPARE(intercept.last().kind, gs::MessageKind::Error);
  const auto text = intercept.last().text;
  // With the box ticked again, Update stops with one error naming the missing file and leaves the
  // button enabled.
  QVERIFY2(text.find(gs::update::path_text(file) + " does not exist") != std::string::npos, text.c_str());
  QVERIFY(!fs::exists(u.s.exe_dir() / "standin-updater.log"));  // the updater was not started
  QVERIFY(!fs::exists(u.s.exe_dir() / "Net_Flasher.xml"));
  QVERIFY(u.w->Btn_Update->isEnabled());
}

void UpdateWindowTest::editing_the_address_clears_the_found_device() {
  gs::test::TestSession s(34);
  auto* w = update_window(s);
  MessageInterceptor intercept;
  w->show();
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w));
  script_ping(w, PingStatus::Found);
  set_fields(w, "10", "1", "1", "1");
  ping_and_wait(w);
  QCOMPARE(w->LPing->text(), QStringLiteral("Device Found!"));
  QTest::keyClick(w->E_IP4, Qt::Key_End);
  // The fourth field has no filter, so End then '2' appends to its text. Any edit clears the found
  // status.
  QTest::keyClick(w->E_IP4, '2');
  QVERIFY(w->LPing->text().isEmpty());
  // The address found is no longer the one typed: Next asks for a ping again.
  QTest::mouseClick(w->Btn_Next, Qt::LeftButton);
  QCOMPARE(intercept.indices(), std::vector<int>{85});
  QVERIFY(!w->options_page_shown());

  // An edit while a ping is out drops its answer, which was for the old address.
  w->set_ping_function([](const std::string&, const std::atomic<bool>*) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    gs::update::PingResult r;
    r.status = PingStatus::Found;
    return r;
  });
  // The edit reaches the third field while this 200 ms ping is out. After 400 ms the ping is over,
  // but its Found answer is dropped.
  QTest::mouseClick(w->Btn_Ping, Qt::LeftButton);
  QTest::keyClick(w->E_IP3, '5');
  QTest::qWait(400);
  QVERIFY(!w->ping_running());
  QVERIFY(w->LPing->text().isEmpty());
  QVERIFY(!w->Esegui_Ping());
}

void UpdateWindowTest::ping_error_reason_is_shown_whole() {
  gs::test::TestSession s(34);
  auto* w = update_window(s);
  w->show();
  const QString reason = QStringLiteral(
      "no ICMP socket can be opened (datagram ICMP socket: Permission denied; raw ICMP socket: Operation not "
      "permitted)");
  script_ping(w, PingStatus::Error, reason.toStdString());
  ping_and_wait(w);
  QCOMPARE(w->L_Ping_Error->text(), reason);
  QVERIFY(w->L_Ping_Error->isVisible());
  // The status beside the Ping button fits its label, in the window.
  const QRect status = QFontMetrics(w->LPing->font())
                           .boundingRect(QRect(0, 0, w->LPing->width(), 1000), Qt::TextWordWrap, w->LPing->text());
  QVERIFY(status.width() <= w->LPing->width());
  QVERIFY(status.height() <= w->LPing->height());
  QVERIFY(w->LPing->mapTo(w, QPoint(w->LPing->width(), 0)).x() <= w->width());
  // Every line of the reason lies inside the window, above the buttons.
  const QRect area(w->L_Ping_Error->mapTo(w, QPoint(0, 0)), w->L_Ping_Error->size());
  QVERIFY(area.height() >= w->L_Ping_Error->heightForWidth(area.width()));
  QVERIFY(QRect(QPoint(0, 0), w->size()).contains(area));
  QVERIFY(area.bottom() < w->Btn_Cancel->mapTo(w, QPoint(0, 0)).y());
  QVERIFY(w->height() > 233);

  // Found after all: the reason goes and the window takes its own size again.
  script_ping(w, PingStatus::Found);
  ping_and_wait(w);
  QVERIFY(!w->L_Ping_Error->isVisible());
  QCOMPARE(w->size(), QSize(350, 233));
}

// The whole road from the main window: banks written, the update window opened, ping (the loopback
// where an ICMP socket can be opened), Next, Execute with the stand-in updater, close.
void UpdateWindowTest::update_device_walks_to_the_updater_and_back() {
  REQUIRE_STANDIN();
  gs::test::TestSession s(34);
  const auto dir = s.exe_dir() / "PROJECTS" / "Plant";
  gs::test::write_bytes(dir / "ParGen.xml", "<Par_Gen><CAN_BAUDRATE>6</CAN_BAUDRATE></Par_Gen>");
  fs::create_directories(dir / "bin");
  s.state().activate_project("Plant");
  // An empty firmware image is enough for this updater.
  gs::test::write_bytes(s.exe_dir() / "MASTER" / "SimQBI.sim", "");
  fs::copy_file(standin_updater().toStdString(), gs::update::updater_path(s.exe_dir(), *s.state().product));
  qputenv("GATESMITH_STANDIN_EXIT", "0");
  qunsetenv("GATESMITH_STANDIN_SLEEP_MS");
  std::string error;
  // Where an ICMP socket opens, the loopback is pinged for real; otherwise the ping is scripted.
  const bool icmp = gs::update::IcmpEchoClient::open(gs::update::IcmpSocketKind::Auto, error) != nullptr;

  MessageInterceptor intercept;
  bool walked = false;
  // Runs inside the modal loop of the window the step opens and drives it: ping, Next, Update,
  // then close. `walked` is set only if the options page was shown and the updater succeeded.
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<TFBootTCP*>(QApplication::activeModalWidget());
    // If no update window is modal when this fires, `walked` stays false and the test fails.
    if (!w) return;
    if (!icmp) script_ping(w, PingStatus::Found);
    set_fields(w, "127", "0", "0", "1");
    w->Btn_Ping->click();
    // Waits at most 500 steps of 10 ms, about 5 s, for the ping to end.
    for (int i = 0; i < 500 && w->ping_running(); ++i) QTest::qWait(10);
    w->Btn_Next->click();
    w->Btn_Update->click();
    walked = w->options_page_shown() && w->last_updater_end().succeeded();
    w->close();
  });
  s.main().step_button(gs::app::Step::CreateBin)->click();
  QVERIFY(walked);
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QCOMPARE(intercept.last().kind, gs::MessageKind::Information);
  QCOMPARE(s.state().settings.last_ip, std::string("127.0.0.1"));
  const auto written = gs::test::read_bytes(s.exe_dir() / "Net_Flasher.xml");
  QVERIFY(written.find("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>") != std::string::npos);
  for (const char* bank : {"bank1.bin", "bank2.bin"}) {
    QVERIFY(fs::exists(dir / "bin" / bank));
    QVERIFY(written.find(gs::update::path_text(dir / "bin" / bank)) != std::string::npos);
  }
  // The updater's log must contain the exact Net_Flasher.xml text, which names both banks and the
  // loopback address.
  QVERIFY(gs::test::read_bytes(s.exe_dir() / "standin-updater.log").find(written) != std::string::npos);
}

QTEST_MAIN(UpdateWindowTest)
#include "update_window_test.moc"
