// The "PROFINET XML" step: the file-name dialog (captions, the parts, the built name while the
// user types), the folder chosen in the save step with the name always the dialog's, the overwrite
// question, a station name that is refused and a file that cannot be written.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/descfiles/gsdml.h"
#include "gui/descfiles/profinet_file_name_window.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::app::Step;
using gs::gui::MessageInterceptor;
using gs::gui::TFProfinetFileName;

namespace {

// Tests build the expected file name from the same date part the step uses, not from fixed text.
std::string today_part() { return gs::descfiles::gsdml_name_last_part(gs::descfiles::local_today()); }

// Clicks the step, types `user` into the dialog and presses OK (or Cancel).
void run_step(gs::test::TestSession& s, const QString& user, bool ok = true) {
  auto* dlg = s.window<TFProfinetFileName>("TFProfinetFileName");
  QVERIFY(dlg);
  // Captures by value, so the lambda does not depend on run_step's locals when the dialog appears.
  gs::test::when_shown(dlg, [dlg, user, ok] {
    QTest::keyClicks(dlg->E_XML_User, user);
    (ok ? dlg->Btn_OK : dlg->Btn_Cancel)->click();
  });
  s.main().step_button(Step::PROFINET_XML)->click();
}

// Creates PROJECTS/Plant and its bin folder, writes ParGen.xml only for non-empty text, then
// activates the project.
void open_project(gs::test::TestSession& s, const std::string& pargen) {
  const auto dir = s.exe_dir() / "PROJECTS" / "Plant";
  fs::create_directories(dir / "bin");
  if (!pargen.empty()) gs::test::write_bytes(dir / "ParGen.xml", pargen);
  s.state().activate_project("Plant");
}

}  // namespace

class GsdmlStepTest : public QObject {
  Q_OBJECT
 private slots:
  void dialog_shows_parts_and_built_name();
  void writes_the_built_name_into_the_chosen_folder();
  void overwrite_question_no_then_yes();
  void cancel_writes_nothing();
  void refused_station_name_and_unwritable_folder_are_told();
  void user_part_with_a_path_is_refused();
};

void GsdmlStepTest::dialog_shows_parts_and_built_name() {
  gs::test::TestSession s(0);
  open_project(s, "");
  auto* dlg = s.window<TFProfinetFileName>("TFProfinetFileName");
  QVERIFY(dlg);
  QStringList seen;
  gs::test::when_shown(dlg, [&] {
    // Records the starting title, both fixed parts, the built name and the empty user part, then
    // the built name after each edit below.
    seen << dlg->windowTitle() << dlg->L_Fixed_First->text() << dlg->L_Fixed_Last->text() << dlg->L_File_Name->text()
         << dlg->E_XML_User->text();
    // Typing "x" yields "_x" in the name, while "_Hall 2" keeps its single underscore, and a user
    // part of blanks alone adds nothing, as the expected list shows.
    QTest::keyClicks(dlg->E_XML_User, "x");
    seen << dlg->L_File_Name->text();
    dlg->E_XML_User->setText("_Hall 2");
    seen << dlg->L_File_Name->text();
    dlg->E_XML_User->setText("   ");
    seen << dlg->L_File_Name->text();
    // Captions are searched among all labels of the dialog; any one missing is added to seen so
    // the comparison shows which.
    const auto captions = dlg->findChildren<QLabel*>();
    for (const char* text : {"Select the PROFINET XML File Name", "Fixed Part", "User Part"}) {
      bool found = false;
      for (auto* l : captions) found = found || l->text() == text;
      if (!found) seen << QString("missing caption ") + text;
    }
    seen << dlg->Btn_OK->text() << dlg->Btn_Cancel->text();
    dlg->Btn_Cancel->click();
  });
  MessageInterceptor intercept;
  s.main().step_button(Step::PROFINET_XML)->click();
  const QString last = QString::fromStdString(today_part());
  QCOMPARE(seen,
           (QStringList{"PROFINET XML File Name", "GSDML-V2.31-Norvia-GW-QAA", last, "GSDML-V2.31-Norvia-GW-QAA" + last,
                        "", "GSDML-V2.31-Norvia-GW-QAA_x" + last, "GSDML-V2.31-Norvia-GW-QAA_Hall 2" + last,
                        "GSDML-V2.31-Norvia-GW-QAA" + last, "OK", "Cancel"}));
  QVERIFY(intercept.file_questions.empty());  // Cancel asks nothing more

  // The user part starts empty again the next time.
  QString again;
  // The same dialog object opens again, so the empty text shows that the user part is cleared on
  // each opening.
  gs::test::when_shown(dlg, [&] {
    again = dlg->E_XML_User->text();
    dlg->Btn_Cancel->click();
  });
  s.main().step_button(Step::PROFINET_XML)->click();
  QCOMPARE(again, QString());
}

void GsdmlStepTest::writes_the_built_name_into_the_chosen_folder() {
  gs::test::TestSession s(22);
  // The ParGen of this project sets DMX_TYPE 0 and PROFINET_NB_OUT 64; with session 22 the
  // expected fixed part differs from that of the session-0 tests.
  open_project(s, "<Par_Gen><DMX_TYPE>0</DMX_TYPE><PROFINET_NB_OUT>64</PROFINET_NB_OUT></Par_Gen>");
  const auto folder = s.exe_dir() / "elsewhere";
  fs::create_directories(folder);
  MessageInterceptor intercept;
  // The user types another name in the save step: only its folder counts.
  intercept.next_save_file_name(QString::fromStdString((folder / "typed.xml").string()));
  run_step(s, "Line1");
  QCOMPARE(intercept.file_questions.size(), std::size_t{1});
  // Folder from the save step, name from the dialog: the fixed part, "_Line1" and the date part,
  // with nothing added after them.
  const auto file = folder / ("GSDML-V2.31-Norvia-GW-QAW_Line1" + today_part());
  // After writing, the step says where the file went.
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QCOMPARE(intercept.last().kind, gs::MessageKind::Information);
  QCOMPARE(intercept.last().text, "The PROFINET XML file was written to " + file.string() + ".");
  QVERIFY(fs::exists(file));
  // The name typed in the save step is never created.
  QVERIFY(!fs::exists(folder / "typed.xml"));
  const auto text = gs::test::read_bytes(file);
  // The whole file must equal gsdml_document's text for these arguments; 64 matches the
  // PROFINET_NB_OUT written above.
  QCOMPARE(text, gs::descfiles::gsdml_document(22, {64, 1, "SERIAL"}));
}

void GsdmlStepTest::overwrite_question_no_then_yes() {
  gs::test::TestSession s(0);
  open_project(s, "");
  // An existing file with the very name the dialog builds brings up the overwrite question.
  const auto file = s.state().Project_Dir / ("GSDML-V2.31-Norvia-GW-QAA" + today_part());
  gs::test::write_bytes(file, "old");
  {
    MessageInterceptor intercept;
    intercept.next_save_file_name(QString::fromStdString(file.string()));
    intercept.answer_next(false);
    run_step(s, "");
    // No: exactly one question, index 196, and the old content is kept.
    QCOMPARE(intercept.indices(), std::vector<int>{196});
    QCOMPARE(intercept.last().text, std::string("File already exists! Do you want to overwrite the file?"));
    QCOMPARE(gs::test::read_bytes(file), std::string("old"));
  }
  {
    MessageInterceptor intercept;
    intercept.next_save_file_name(QString::fromStdString(file.string()));
    intercept.answer_next(true);
    run_step(s, "");
    // Yes: the question is followed by one message whose index is -1.
    QCOMPARE(intercept.indices(), (std::vector<int>{196, -1}));
    // rfind from position 0 works as a starts-with check: the new file begins with the ISO-8859-1
    // XML declaration ended by CR LF.
    QVERIFY(gs::test::read_bytes(file).rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n", 0) == 0);
  }
}

void GsdmlStepTest::cancel_writes_nothing() {
  gs::test::TestSession s(0);
  open_project(s, "");
  {
    MessageInterceptor intercept;
    // Cancel in the dialog: the save step is never asked.
    run_step(s, "x", false);
    QVERIFY(intercept.file_questions.empty());
  }
  {
    MessageInterceptor intercept;
    // An empty name stands for a cancelled save step: it is asked once, and no message follows.
    intercept.next_save_file_name(QString());  // the save step cancelled
    run_step(s, "x");
    QCOMPARE(intercept.file_questions.size(), std::size_t{1});
    QVERIFY(intercept.messages().empty());
  }
  // Only the bin folder remains in the project folder, so neither case wrote a file.
  QCOMPARE(std::distance(fs::directory_iterator(s.state().Project_Dir), fs::directory_iterator()), 1);  // bin
}

void GsdmlStepTest::refused_station_name_and_unwritable_folder_are_told() {
  gs::test::TestSession s(0);
  open_project(s, "");
  const auto name = "GSDML-V2.31-Norvia-GW-QAA" + today_part();
  // The rule of Set Communication: letters, digits, "-" and "." only.
  for (const char* station : {"st\xC3\xA4tion", "line&amp;&lt;&quot;'x1", "line 1"}) {
    // ParGen.xml is rewritten through its path in the state before each run, so the step reads the
    // new station name.
    gs::test::write_bytes(s.state().files.File_ParGen,
                          std::string("<Par_Gen><PROFINET_NAME_STA>") + station + "</PROFINET_NAME_STA></Par_Gen>");
    MessageInterceptor intercept;
    intercept.next_save_file_name(QString::fromStdString((s.state().Project_Dir / name).string()));
    run_step(s, "");
    // Exactly one message, an error; no success message follows it.
    QCOMPARE(intercept.messages().size(), std::size_t{1});
    QCOMPARE(intercept.last().kind, gs::MessageKind::Error);
    QVERIFY2(intercept.last().text.find("may hold only letters, digits, \"-\" and \".\"") != std::string::npos,
             intercept.last().text.c_str());
    QVERIFY(!fs::exists(s.state().Project_Dir / name));
  }
  // A plain ParGen without a station name, so only the missing folder can make the next run fail.
  gs::test::write_bytes(s.state().files.File_ParGen, "<Par_Gen/>");
  {
    const auto missing = s.state().Project_Dir / "no-such-folder";
    MessageInterceptor intercept;
    intercept.next_save_file_name(QString::fromStdString((missing / "x.xml").string()));
    run_step(s, "");
    QCOMPARE(intercept.messages().size(), std::size_t{1});
    // The error names the full target path, the missing folder plus the dialog's name, and the
    // folder is not created.
    QVERIFY(intercept.last().text.find((missing / name).string()) != std::string::npos);
    QVERIFY(!fs::exists(missing));
  }
}

// A user part that would make the file name a path is refused on OK, as the name of a
// configuration is: the dialog stays open with the text, and nothing is asked or written.
void GsdmlStepTest::user_part_with_a_path_is_refused() {
  gs::test::TestSession s(0);
  open_project(s, "");
  auto* dlg = s.window<TFProfinetFileName>("TFProfinetFileName");
  QVERIFY(dlg);
  MessageInterceptor intercept;
  QStringList still_open;
  gs::test::when_shown(dlg, [&] {
    // The forward slash and the backslash are each tried in turn with OK; the text is recorded
    // only when the dialog is still open afterwards.
    for (const char* user : {"Hall/2", "Hall\\2"}) {
      dlg->E_XML_User->setText(user);
      dlg->Btn_OK->click();
      if (dlg->isVisible()) still_open << dlg->E_XML_User->text();
    }
    dlg->Btn_Cancel->click();
  });
  s.main().step_button(Step::PROFINET_XML)->click();
  QCOMPARE(still_open, (QStringList{"Hall/2", "Hall\\2"}));
  // One error for each refused OK; the first one quotes the user part exactly as it was typed.
  QCOMPARE(intercept.messages().size(), std::size_t{2});
  QCOMPARE(intercept.messages().front().kind, gs::MessageKind::Error);
  QCOMPARE(intercept.messages().front().text,
           std::string("The user part \"Hall/2\" would make the file name a path: it may not hold \"/\" or \"\\\"."));
  QVERIFY(intercept.file_questions.empty());
  QCOMPARE(std::distance(fs::directory_iterator(s.state().Project_Dir), fs::directory_iterator()), 1);  // bin
}

QTEST_MAIN(GsdmlStepTest)
#include "gsdml_step_test.moc"
