// The "Update Device" step: build and write the banks, then the update window; a stopped build and
// a failed write each give a message and open nothing.
#include <QPushButton>
#include <QTimer>

#include "core/app/projects.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::app::Step;
using gs::gui::MessageInterceptor;

namespace {

// Writes a ParGen.xml holding only CAN_BAUDRATE and a CAN_Rec_Frames.xml with one receive frame,
// 0x181, whose Dimension attribute is the given text, then activates "Plant". The default "2"
// gives a row the build accepts; a non-number such as "two" lets a test provoke the strict parse
// error.
void open_project(gs::test::TestSession& s, const std::string& dimension = "2") {
  const auto dir = s.exe_dir() / "PROJECTS" / "Plant";
  gs::test::write_bytes(dir / "ParGen.xml", "<Par_Gen><CAN_BAUDRATE>6</CAN_BAUDRATE></Par_Gen>");
  gs::test::write_bytes(
      dir / "CAN_Rec_Frames.xml",
      "<PROFINET_to_Receive_CAN><Receive_Frames><row Cob_Id=\"0x181\" Type=\"2.0A (11 bits)\" Dimension=\"" +
          dimension + "\" TimeOut=\"100\" Mnemonic=\"\"/></Receive_Frames></PROFINET_to_Receive_CAN>");
  s.state().activate_project("Plant");
}

// Closes whatever modal window the step opens, and tells which one it was.
struct ModalCloser {
  QString seen;
  QObject context;  // the timer dies with the closer
  // Schedules one zero-delay callback. It runs on the next turn of the event loop, which during a
  // modal window's own loop happens inside the step's click. It therefore finds the window the
  // step opened as the active modal widget. If nothing modal is open when it fires, `seen` stays
  // empty. Each arm closes at most one window.
  void arm() {
    QTimer::singleShot(0, &context, [this] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        // The class name is stored fully qualified, for example "gs::gui::TFBootTCP", and the
        // tests compare it as such.
        seen = w->metaObject()->className();
        w->close();
      }
    });
  }
};

}  // namespace

class UpdateDeviceTest : public QObject {
  Q_OBJECT
 private slots:
  void writes_the_banks_then_opens_the_update_window();
  void strict_error_writes_nothing_and_opens_nothing();
  void unwritable_bin_is_reported();
  void warnings_ask_before_going_on();
  void project_without_pargen_asks_first();
  void modbus_master_products_go_on_to_the_update_window();
};

void UpdateDeviceTest::writes_the_banks_then_opens_the_update_window() {
  gs::test::TestSession s(34);
  open_project(s);
  MessageInterceptor intercept;
  ModalCloser closer;
  closer.arm();
  s.main().step_button(Step::CreateBin)->click();
  const auto bin = s.state().Project_Dir / "bin";
  // Sizes the build must give product 34's two banks for this project.
  QCOMPARE(fs::file_size(bin / "bank1.bin"), std::uintmax_t{26624});
  QCOMPARE(fs::file_size(bin / "bank2.bin"), std::uintmax_t{32});
  // Whether the update window is registered decides the expected outcome. With it registered, the
  // step is silent and the closer sees TFBootTCP. Without it, the step gives exactly one message
  // saying the window is not available yet. The banks are written either way.
  if (s.main().windows().find("TFBootTCP")) {
    QVERIFY(intercept.messages().empty());
    QCOMPARE(closer.seen, QStringLiteral("gs::gui::TFBootTCP"));
  } else {
    QCOMPARE(intercept.messages().size(), std::size_t{1});
    QVERIFY(intercept.last().text.find("update window is not available yet") != std::string::npos);
  }
}

void UpdateDeviceTest::strict_error_writes_nothing_and_opens_nothing() {
  gs::test::TestSession s(34);
  // A Dimension of "two" is not a number, so the build stops before anything is written.
  open_project(s, "two");
  const auto bin = s.state().Project_Dir / "bin";
  gs::test::write_bytes(bin / "bank1.bin", "earlier build");
  MessageInterceptor intercept;
  ModalCloser closer;
  closer.arm();
  s.main().step_button(Step::CreateBin)->click();
  // Lets the closer's zero-delay timer run even though no modal loop ran it. An empty `seen` then
  // shows that no window opened, not that the timer never fired.
  QCoreApplication::processEvents();
  QVERIFY(closer.seen.isEmpty());
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QCOMPARE(intercept.last().kind, gs::MessageKind::Error);
  QVERIFY(intercept.last().text.find("CAN_Rec_Frames.xml, row 1, attribute Dimension: \"two\"") != std::string::npos);
  // The earlier bank1.bin is left byte for byte, and no bank2.bin appears: a stopped build touches
  // neither file.
  QCOMPARE(gs::test::read_bytes(bin / "bank1.bin"), std::string("earlier build"));
  QVERIFY(!fs::exists(bin / "bank2.bin"));
}

void UpdateDeviceTest::unwritable_bin_is_reported() {
  gs::test::TestSession s(34);
  open_project(s);
  // A regular file sits where the bin folder belongs, so writing the banks must fail with a
  // message saying it is not a folder.
  gs::test::write_bytes(s.state().Project_Dir / "bin", "a file where the folder should be");
  MessageInterceptor intercept;
  ModalCloser closer;
  closer.arm();
  s.main().step_button(Step::CreateBin)->click();
  QCoreApplication::processEvents();
  QVERIFY(closer.seen.isEmpty());
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QVERIFY(intercept.last().text.find("not a folder") != std::string::npos);
}

// Warnings are asked about before anything is written: No writes nothing and opens nothing, Yes
// writes the banks as built and goes on to the update window.
void UpdateDeviceTest::warnings_ask_before_going_on() {
  // Each answer runs in its own fresh session, so the No pass cannot leave banks behind for the
  // Yes pass.
  for (const bool yes : {false, true}) {
    gs::test::TestSession s(34);
    open_project(s);
    // Overwrites open_project's ParGen.xml with an out-of-range PROFINET_IP1 and an over-long
    // SNMP_Contact, so the project check finds warnings but no error.
    gs::test::write_bytes(s.state().Project_Dir / "ParGen.xml",
                          "<Par_Gen><PROFINET_IP1>300</PROFINET_IP1>"
                          "<SNMP_Contact>a contact far longer than sixteen</SNMP_Contact></Par_Gen>");
    MessageInterceptor intercept;
    intercept.answer_next(yes);
    ModalCloser closer;
    closer.arm();
    s.main().step_button(Step::CreateBin)->click();
    QCoreApplication::processEvents();
    QVERIFY(!intercept.messages().empty());
    // The first message is taken, not the last, because a Yes answer goes on to the rest of the
    // step.
    const auto question = intercept.messages().front();
    QCOMPARE(question.kind, gs::MessageKind::Warning);
    for (const char* part :
         {"PROFINET_IP1 \"300\" is outside the range of its field (0 to 255): the bank holds 44.", "SNMP_Contact",
          "ParGen.xml does not pass its check: ", "Write the banks and go on to the update anyway?"})
      QVERIFY2(question.text.find(part) != std::string::npos, question.text.c_str());
    const auto bank1 = s.state().Project_Dir / "bin" / "bank1.bin";
    QCOMPARE(fs::exists(bank1), yes);
    // The closer sees a window only when the answer was Yes and the update window is registered.
    QCOMPARE(closer.seen.isEmpty(), !yes || !s.main().windows().find("TFBootTCP"));
    // Byte 40 of bank1.bin must hold the 44 that the warning text says the bank holds.
    if (yes) QCOMPARE(static_cast<int>(gs::test::read_bytes(bank1)[40]), 44);
  }
}

// A project without ParGen.xml would give the gateway the address 0.0.0.0: the step says so
// first and stops on No.
void UpdateDeviceTest::project_without_pargen_asks_first() {
  gs::test::TestSession s(34);
  open_project(s);
  fs::remove(s.state().Project_Dir / "ParGen.xml");
  MessageInterceptor intercept;
  intercept.answer_next(false);
  ModalCloser closer;
  closer.arm();
  s.main().step_button(Step::CreateBin)->click();
  QCoreApplication::processEvents();
  QVERIFY(closer.seen.isEmpty());
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  const auto& text = intercept.last().text;
  QVERIFY2(text.rfind("The project has no ParGen.xml: the gateway gets the default parameters and the IP address "
                      "0.0.0.0",
                      0) == 0,
           text.c_str());
  QVERIFY2(text.find("go on to the update anyway?") != std::string::npos, text.c_str());
  // With No, not even the bin folder is created.
  QVERIFY(!fs::exists(s.state().Project_Dir / "bin"));
}

void UpdateDeviceTest::modbus_master_products_go_on_to_the_update_window() {
  struct Case {
    int device_type;
    std::vector<std::pair<const char*, std::uintmax_t>> banks;
  };
  // Product 4 writes bank.bin of 2080 bytes, which is bank1.bin's 2048 plus bank2.bin's 32, as
  // well as both parts. Product 18 writes only bank.bin, of 24576 + 2048 + 32 = 26656 bytes.
  for (const auto& c : std::vector<Case>{{4, {{"bank.bin", 2048 + 32}, {"bank1.bin", 2048}, {"bank2.bin", 32}}},
                                         {18, {{"bank.bin", 24576 + 2048 + 32}}}}) {
    gs::test::TestSession s(c.device_type);
    const auto dir = s.exe_dir() / "PROJECTS" / "Plant";
    gs::test::write_bytes(dir / "ParGen.xml", "<Par_Gen><PROFINET_IP1>10</PROFINET_IP1></Par_Gen>");
    gs::test::write_bytes(dir / "ModbusM_SetAccess.xml",
                          "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" Type=\"Holding Register\" "
                          "Address=\"0\" NPoint=\"2\" PollTime=\"100\" MaxError=\"0\" Position=\"0\" Bit=\"\" "
                          "Swap=\"N\" Swap_Word=\"N\" Format_SNMP=\"Byte\" Mnemonic=\"\"/></Modbus_Read>"
                          "<Modbus_Write/></EtherNetIP_to_Modbus>");
    s.state().activate_project("Plant");
    MessageInterceptor intercept;
    intercept.answer_next(true);  // the project check's findings, if any, are only warnings
    ModalCloser closer;
    closer.arm();
    s.main().step_button(Step::CreateBin)->click();
    QCoreApplication::processEvents();
    for (const auto& [name, size] : c.banks) QCOMPARE(fs::file_size(s.state().Project_Dir / "bin" / name), size);
    // Warnings may appear and are answered Yes, but no message may be an error.
    for (const auto& m : intercept.messages()) QVERIFY2(m.kind != gs::MessageKind::Error, m.text.c_str());
    QCOMPARE(closer.seen, QStringLiteral("gs::gui::TFBootTCP"));
  }
}

QTEST_MAIN(UpdateDeviceTest)
#include "update_device_test.moc"
