// The "SNMP MIB" step: the save question, the overwrite question (No keeps the file, Yes
// replaces it), the strict SMIv2 form chosen in the save step, and a file that cannot be written.
#include <QPushButton>

#include "core/app/projects.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::app::Step;
using gs::gui::MessageInterceptor;

namespace {
// Writes an SNMP_Trap.xml holding one enabled Int read row described "temp1" and an empty write
// table into configuration "Plant", then activates it, so the MIB step has exactly one object to
// emit.
void open_project_with_table(gs::test::TestSession& s) {
  const auto dir = s.exe_dir() / "PROJECTS" / "Plant";
  gs::test::write_bytes(dir / "SNMP_Trap.xml",
                        "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Type=\"Int\" Description=\"temp1\"/>"
                        "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
  s.state().activate_project("Plant");
}
}  // namespace

// Each private slot is one test case run by QTEST_MAIN, and each builds its own TestSession of
// product 34, so no file or answer carries over between cases.
class MibStepTest : public QObject {
  Q_OBJECT
 private slots:
  void overwrite_question_no_then_yes();
  void cancelled_dialog_writes_nothing();
  void smiv2_form_from_the_save_step();
  void unwritable_file_is_reported();
  void description_that_is_no_name_writes_nothing();
};

// A Description that is not an object name would break the module: the step names the row and
// writes nothing, as `gatesmith-cli mib` does.
void MibStepTest::description_that_is_no_name_writes_nothing() {
  gs::test::TestSession s(34);
  const auto dir = s.exe_dir() / "PROJECTS" / "Plant";
  // Write row 1 is disabled and its Description has a space; row 2 is enabled and its Description
  // holds a quote, "::=" and an encoded newline. The single message names only row 2, so the
  // disabled row with "bad name" is not reported.
  gs::test::write_bytes(
      dir / "SNMP_Trap.xml",
      "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Type=\"Int\" Description=\"temp1\"/></SNMP_Trap_Read>"
      "<SNMP_Trap_Write><row Enable=\"N\" Description=\"bad name\"/>"
      "<row Enable=\"Y\" Description=\"x&quot; ::= { iso 1 }&#10;END\"/></SNMP_Trap_Write></SNMP_Trap>");
  s.state().activate_project("Plant");
  const auto file = s.state().Project_Dir / "gateway.mib";
  MessageInterceptor intercept;
  // The interceptor answers the save dialog with this path instead of showing it, so the click
  // runs the whole step without a user.
  intercept.next_save_file_name(QString::fromStdString(file.string()));
  s.main().step_button(Step::SNMP_MIB)->click();
  QVERIFY(!fs::exists(file));
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QCOMPARE(intercept.last().kind, gs::MessageKind::Error);
  // The newline entity in the Description comes back as the four characters \x0A in the message,
  // so a control character is shown escaped and cannot break the message line.
  QCOMPARE(
      intercept.last().text,
      std::string("SNMP_Trap.xml, SNMP_Trap_Write row 2: the Description \"x\" ::= { iso 1 }\\x0AEND\" is not a valid "
                  "object name (letters \"a\"..\"z\", \"A\"..\"Z\" and digits, the first a lowercase letter). "
                  "No MIB file was written."));
}

void MibStepTest::overwrite_question_no_then_yes() {
  gs::test::TestSession s(34);
  open_project_with_table(s);
  const auto file = s.state().Project_Dir / "gateway.mib";
  // Existing content "old" is what makes the step ask the overwrite question, and lets the No case
  // prove the file was left alone.
  gs::test::write_bytes(file, "old");
  {
    // Each block has its own interceptor, so indices() lists only the messages raised by that
    // block's click.
    MessageInterceptor intercept;
    intercept.next_save_file_name(QString::fromStdString(file.string()));
    intercept.answer_next(false);
    s.main().step_button(Step::SNMP_MIB)->click();
    QCOMPARE(intercept.indices(), std::vector<int>{1103});
    QCOMPARE(intercept.last().text, std::string("File already exists. Do you want to overwrite?"));
    QCOMPARE(gs::test::read_bytes(file), std::string("old"));
  }
  {
    MessageInterceptor intercept;
    intercept.next_save_file_name(QString::fromStdString(file.string()));
    intercept.answer_next(true);
    s.main().step_button(Step::SNMP_MIB)->click();
    QCOMPARE(intercept.indices(), std::vector<int>{1103});
    const auto text = gs::test::read_bytes(file);
    // rfind with position 0 is a starts-with test: the file must open with the module header
    // followed by a CRLF line ending.
    QVERIFY(text.rfind("GATEWAY DEFINITIONS ::= BEGIN\r\n", 0) == 0);
    QVERIFY(text.find("temp1 OBJECT-TYPE SYNTAX INTEGER") != std::string::npos);
  }
}

void MibStepTest::cancelled_dialog_writes_nothing() {
  gs::test::TestSession s(34);
  open_project_with_table(s);
  MessageInterceptor intercept;
  // An empty QString answers the save dialog the way a cancelled dialog would.
  intercept.next_save_file_name(QString());
  s.main().step_button(Step::SNMP_MIB)->click();
  // Exactly one save question is asked, and after the cancel no message follows and no file
  // appears.
  QCOMPARE(intercept.file_questions.size(), std::size_t{1});
  QVERIFY(intercept.messages().empty());
  QVERIFY(!fs::exists(s.state().Project_Dir / "gateway.mib"));
}

void MibStepTest::smiv2_form_from_the_save_step() {
  gs::test::TestSession s(34);
  open_project_with_table(s);
  const auto file = s.state().Project_Dir / "strict.mib";
  MessageInterceptor intercept;
  intercept.next_save_file_name(QString::fromStdString(file.string()));
  // Ticking the save dialog's option picks the strict SMIv2 form, which changes the module name to
  // GATEWAY-MIB and adds a NOTIFICATION-TYPE listing temp1.
  intercept.next_save_option(true);
  s.main().step_button(Step::SNMP_MIB)->click();
  QVERIFY(intercept.messages().empty());
  const auto text = gs::test::read_bytes(file);
  QVERIFY(text.rfind("GATEWAY-MIB DEFINITIONS ::= BEGIN\r\n", 0) == 0);
  QVERIFY(text.find("trapval1 NOTIFICATION-TYPE\r\n    OBJECTS     { temp1 }") != std::string::npos);
}

void MibStepTest::unwritable_file_is_reported() {
  gs::test::TestSession s(34);
  open_project_with_table(s);
  // The path points into a folder that does not exist, so writing the file fails.
  const auto file = s.state().Project_Dir / "no-such-folder" / "gateway.mib";
  MessageInterceptor intercept;
  intercept.next_save_file_name(QString::fromStdString(file.string()));
  s.main().step_button(Step::SNMP_MIB)->click();
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  // The single message must name the full path that could not be written.
  QVERIFY(intercept.last().text.find(file.string()) != std::string::npos);
  QVERIFY(!fs::exists(file));
}

QTEST_MAIN(MibStepTest)
#include "mib_step_test.moc"
