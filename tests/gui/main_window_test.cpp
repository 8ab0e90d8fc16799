// The main window: step rows and sizes per product, the click handler (refusal without a
// configuration, the placeholder of steps without a window), New and Open Configuration through
// the real windows, the about box of the editions, closing with the settings written.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "core/app/projects.h"
#include "core/app/settings.h"
#include "gui/app/about_box.h"
#include "gui/app/new_conf_window.h"
#include "gui/app/open_conf_window.h"
#include "gui/app/step_windows.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::app::Step;
using gs::gui::MessageInterceptor;
using gs::gui::TFGatesmithFirmWare;

namespace {

// Gatesmith.xml naming `project` as the configuration that was open last.
void remember_project(const fs::path& dir, const std::string& project) {
  // Only the project name is set; every other field keeps the default of Settings. The file must
  // be in the folder before the session opens, which is why the tests call this from the `prepare`
  // callback.
  gs::app::Settings settings;
  settings.project_name = project;
  gs::app::save_settings(dir / "Gatesmith.xml", settings);
}

// Rows 1 to 10 are every row the window has. isHidden reports only an explicit hide, so the result
// does not depend on whether the main window itself is shown yet. Texts come out in row order.
QStringList visible_step_labels(TFGatesmithFirmWare& w) {
  QStringList out;
  for (int row = 1; row <= 10; ++row)
    if (!w.step_label(row)->isHidden()) out << w.step_label(row)->text();
  return out;
}

}  // namespace

// QtTest runs each private slot as one test. A slot ending in `_data` feeds its rows to the slot
// of the same name without that suffix.
class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void step_rows_and_client_size_data();
  void step_rows_and_client_size();
  void head_and_configuration_text();
  void steps_refused_without_configuration();
  void step_without_window_says_not_available();
  void new_configuration_flow();
  void open_configuration_flow();
  void open_configuration_with_empty_list();
  void about_box_of_editions_data();
  void about_box_of_editions();
  void select_type_follows_pargen();
  void closing_writes_settings();
  void closing_with_unwritable_settings_still_ends();
};

// The height follows from the number of rows, 220 + 44 per row. For example, 7 rows give 220 + 308
// = 528 and 10 rows give 660. update_row is the last step row, so it always equals the number of
// rows listed.
void MainWindowTest::step_rows_and_client_size_data() {
  QTest::addColumn<int>("device_type");
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("update_row");
  QTest::addColumn<QStringList>("rows");  // "left|right" per row
  QTest::newRow("34") << 34 << 528 << 7
                      << QStringList{"Btn_New|Btn_Open",
                                     "Btn_Prm_Gen",
                                     "Btn_CAN_Rec_Frame|Btn_CAN_Rec_Info",
                                     "Btn_CAN_Send_Frame|Btn_CAN_Send_Info",
                                     "Btn_SNMP_Trap",
                                     "Btn_SNMP_MIB",
                                     "Btn_CreateBin"};
  QTest::newRow("33") << 33 << 660 << 10
                      << QStringList{"Btn_New|Btn_Open",
                                     "Btn_Prm_Gen",
                                     "Btn_SDO_Server_CANopen",
                                     "Btn_SDO_Client_CANopen",
                                     "Btn_PDO_CANopen",
                                     "Btn_NodeGuard_CANopen",
                                     "Btn_ReStart_Devices_CANopen",
                                     "Btn_SNMP_Trap",
                                     "Btn_SNMP_MIB|Btn_CANopen_EDS",
                                     "Btn_CreateBin"};
  QTest::newRow("2004") << 2004 << 352 << 3 << QStringList{"Btn_Open", "Btn_Prm_Gen", "Btn_CreateBin"};
  QTest::newRow("2") << 2 << 396 << 4
                     << QStringList{"Btn_New|Btn_Open", "Btn_Prm_Gen", "Btn_PROFINET_XML", "Btn_CreateBin"};
  QTest::newRow("21") << 21 << 396 << 4 << QStringList{"Btn_New|Btn_Open", "Btn_Prm_Gen", "Btn_MBus", "Btn_CreateBin"};
  QTest::newRow("3") << 3 << 396 << 4
                     << QStringList{"Btn_New|Btn_Open", "Btn_Prm_Gen", "Btn_PROFINET_XML|Btn_PROFIBUS_GSD",
                                    "Btn_CreateBin"};
}

void MainWindowTest::step_rows_and_client_size() {
  QFETCH(int, device_type);
  QFETCH(int, height);
  QFETCH(int, update_row);
  QFETCH(QStringList, rows);
  // Each data row gets its own session and temporary folder, so the products never share settings
  // or windows.
  gs::test::TestSession s(device_type);
  auto& w = s.main();
  w.show();
  // The width is the same for every product; only the height changes with the rows.
  QCOMPARE(w.size(), QSize(694, height));
  QCOMPARE(rows.size(), update_row);

  // Every step button of the window sits where the layout rule puts it, and no other shows.
  QStringList expected_buttons;
  for (int k = 1; k <= rows.size(); ++k) {
    const QStringList pair = rows[k - 1].split('|');
    for (int side = 0; side < pair.size(); ++side) {
      auto* b = w.findChild<QPushButton*>(pair[side]);
      QVERIFY2(b, qPrintable(pair[side]));
      QVERIFY(b->isVisible());
      // The left button sits at x 80 and the right one at x 258 (80 + 170 + 8). Rows are 44 apart
      // from y 112, so the right button of row 3 is at (258, 200).
      QCOMPARE(b->geometry(), QRect(side == 0 ? 80 : 258, 112 + 44 * (k - 1), 170, 36));
      expected_buttons << pair[side];
    }
  }
  if (device_type == 21) expected_buttons << "Btn_ScanDecode";
  QStringList shown;
  for (auto* b : w.findChildren<QPushButton*>())
    if (b->isVisible() && b->objectName().startsWith("Btn_") && b->size() == QSize(170, 36)) shown << b->objectName();
  // findChildren returns creation order, not layout order, so both lists are sorted before the
  // comparison.
  std::sort(shown.begin(), shown.end());
  std::sort(expected_buttons.begin(), expected_buttons.end());
  QCOMPARE(shown, expected_buttons);

  QStringList labels;
  for (int k = 1; k <= update_row; ++k) labels << QStringLiteral("Step %1").arg(k);
  QCOMPARE(visible_step_labels(w), labels);
  // All ten labels keep their place even when hidden. Each one is 16 pixels below its row's button
  // top (128 against 112).
  for (int k = 1; k <= 10; ++k) QCOMPARE(w.step_label(k)->pos(), QPoint(16, 128 + 44 * (k - 1)));

  // This is the top of the last step row; for product 34 it is 112 + 44 * 6 = 376, which puts the
  // separator at y 427.
  const int update_top = 112 + 44 * (update_row - 1);
  QCOMPARE(w.Separator->geometry(), QRect(10, update_top + 51, 674, 1));
  QCOMPARE(w.L_Norvia->isVisible(), device_type != 2004);
  QCOMPARE(w.L_Norvia->pos(), QPoint(565, 128 + 44 * (update_row - 1)));
  QCOMPARE(w.findChild<QPushButton*>("Btn_New") != nullptr, device_type != 2004);
}

void MainWindowTest::head_and_configuration_text() {
  // The project folder and the remembered name are both in place before the program starts.
  gs::test::TestSession s(34, [](const fs::path& dir) {
    fs::create_directories(dir / "PROJECTS" / "Plant");
    remember_project(dir, "Plant");
  });
  auto& w = s.main();
  // The expected title ends in a space, and QCOMPARE checks it exactly.
  QCOMPARE(w.windowTitle(), QString("Norvia - Gatesmith CFG-QBI - CAN / SNMP Agent "));
  QCOMPARE(w.L_SW_Code->text(), QString("CFG-QBI"));
  QCOMPARE(w.L_SW_Code->pos(), QPoint(16, 8));
  QCOMPARE(w.L_SW_Desc->text(), QString("CAN / SNMP Agent - Converter"));
  QCOMPARE(w.L_SW_Desc->pos(), QPoint(16, 42));
  QCOMPARE(w.L_Begin->text(), QString("Begin"));
  QCOMPARE(w.L_Begin->pos(), QPoint(16, 84));
  QCOMPARE(w.P_Conf->geometry(), QRect(80, 70, 348, 36));
  QCOMPARE(w.Btn_Info->geometry(), QRect(516, 8, 50, 50));
  QCOMPARE(w.Btn_Opz->geometry(), QRect(574, 8, 50, 50));
  QCOMPARE(w.Btn_Close->geometry(), QRect(632, 8, 50, 50));
  QCOMPARE(w.Btn_Info->toolTip(), QString("Information"));
  QCOMPARE(w.Btn_Opz->toolTip(), QString("Options"));
  QCOMPARE(w.Btn_Close->toolTip(), QString("Close Configurator"));
  QVERIFY(w.LL_Update->isHidden());
  QCOMPARE(w.L_Name_Conf->text(), QString("Opened Configuration of the Converter : "));
  QCOMPARE(w.L_Name_Conf_L2->text(), QString("Plant"));
  QCOMPARE(w.step_button(Step::CAN_Rec_Info)->text(), QString("Info Receive"));
  QVERIFY(!w.Timer_Update()->isActive());
}

void MainWindowTest::steps_refused_without_configuration() {
  // No configuration is remembered here, so every session starts with none open.
  for (int dt : {34, 33, 21}) {
    gs::test::TestSession s(dt);
    auto& w = s.main();
    QCOMPARE(w.L_Name_Conf->text(), QString("None Configuration Opened "));
    QCOMPARE(w.L_Name_Conf_L2->text(), QString("Use Step1 to open or create new configuration"));
    int refused = 0;
    for (const auto& info : gs::app::all_steps()) {
      // New and Open are the steps that work without a configuration, so they are left out. A null
      // button means the product does not show that step.
      if (info.step == Step::New || info.step == Step::Open) continue;
      QPushButton* b = w.step_button(info.step);
      if (!b) continue;
      // The interceptor is made anew for each click, so the size check counts only that click's
      // message.
      MessageInterceptor messages;
      w.Btn_Click(b);
      QCOMPARE(messages.messages().size(), std::size_t{1});
      QCOMPARE(messages.last().text, std::string("Error! Project not Valid"));
      QCOMPARE(messages.last().kind, gs::MessageKind::Error);
      ++refused;
    }
    // This proves the loop really clicked steps, rather than passing with every button missing.
    QVERIFY(refused >= 3);
  }
}

void MainWindowTest::step_without_window_says_not_available() {
  gs::test::TestSession s(34, [](const fs::path& dir) {
    fs::create_directories(dir / "PROJECTS" / "Plant");
    remember_project(dir, "Plant");
  });
  auto& w = s.main();
  for (const auto& info : gs::app::all_steps()) {
    QPushButton* b = w.step_button(info.step);
    // Only steps that have a button but no window entry are clicked; those must show the
    // placeholder message.
    if (!b || gs::gui::step_window_entry(info.step)) continue;
    MessageInterceptor messages;
    w.Btn_Click(b);
    QCOMPARE(messages.messages().size(), std::size_t{1});
    QCOMPARE(messages.last().text, gs::gui::step_not_available_message().text);
  }
}

void MainWindowTest::new_configuration_flow() {
  // "Plant" exists beforehand so that the second name in the refused list hits the folder-exists
  // error (44).
  gs::test::TestSession s(34, [](const fs::path& dir) { fs::create_directories(dir / "PROJECTS" / "Plant"); });
  auto& w = s.main();
  auto* dlg = s.window<gs::gui::TFNewConf>("TFNewConf");
  QVERIFY(dlg);
  QCOMPARE(dlg->windowTitle(), QString("Create New Configuration"));
  MessageInterceptor messages;
  // Each name is paired with the message index it must raise: empty gives 45, an existing folder
  // gives 44, and names with path parts give 43.
  const std::vector<std::pair<QString, int>> refused = {{"", 45}, {"Plant", 44}, {"../Outside", 43}, {"a/b", 43}};
  // The action has to be registered before the click, because the click runs the dialog modally
  // and blocks until it closes.
  gs::test::when_shown(dlg, [&] {
    for (const auto& [name, index] : refused) {
      QTest::keyClicks(dlg->E_Name, name);
      QTest::keyClick(dlg->E_Name, Qt::Key_Return);  // Enter acts as OK
      // A failing check returns only from the lambda; when_shown then closes the dialog so that
      // the test can end.
      QVERIFY(dlg->isVisible());                     // the window stays open after each error
      dlg->E_Name->clear();
    }
    QTest::keyClicks(dlg->E_Name, "North Hall");
    dlg->Btn_OK->click();
  });
  w.Btn_Click(w.step_button(Step::New));
  QCOMPARE(messages.indices(), (std::vector<int>{45, 44, 43, 43}));
  QCOMPARE(messages.messages()[1].text,
           std::string("Error! Name project is not valid because directory already exists"));
  // "../Outside" would reach above PROJECTS into the program folder; nothing may be created there.
  QVERIFY(!fs::exists(s.exe_dir() / "Outside"));
  QVERIFY(fs::is_directory(s.exe_dir() / "PROJECTS" / "North Hall" / "bin"));
  QCOMPARE(s.state().Project_Name, std::string("North Hall"));
  // The file paths are rebuilt from the new project folder when the configuration opens.
  QCOMPARE(s.state().files.File_ParGen, s.exe_dir() / "PROJECTS" / "North Hall" / "ParGen.xml");
  QCOMPARE(w.L_Name_Conf->text(), QString("Opened Configuration of the Converter : "));
  QCOMPARE(w.L_Name_Conf_L2->text(), QString("North Hall"));

  // Cancel changes nothing, and the name field starts empty on every show.
  gs::test::when_shown(dlg, [&] {
    // The same dialog object is shown again, so the field has to be cleared on show and not only
    // when the dialog is created.
    QVERIFY(dlg->E_Name->text().isEmpty());
    QTest::keyClicks(dlg->E_Name, "Other");
    dlg->Btn_Cancel->click();
  });
  w.Btn_Click(w.step_button(Step::New));
  QVERIFY(!fs::exists(s.exe_dir() / "PROJECTS" / "Other"));
  QCOMPARE(s.state().Project_Name, std::string("North Hall"));
}

void MainWindowTest::open_configuration_flow() {
  gs::test::TestSession s(34, [](const fs::path& dir) {
    for (const char* name : {"Alpha", "plant", "Zeta"}) fs::create_directories(dir / "PROJECTS" / name);
    remember_project(dir, "plant");
  });
  auto& w = s.main();
  // The remembered configuration is written with another letter case than its folder.
  s.state().Project_Dir = s.state().Projects_Dir / "PLANT";
  auto* dlg = s.window<gs::gui::TFOpenConf>("TFOpenConf");
  QStringList listed;
  QString preselected;
  gs::test::when_shown(dlg, [&] {
    for (int i = 0; i < dlg->LB_Conf->count(); ++i) listed << dlg->LB_Conf->item(i)->text();
    preselected = dlg->LB_Conf->currentItem() ? dlg->LB_Conf->currentItem()->text() : QString();
    // Clicking an entry selects it; OK opens it.
    const auto items = dlg->LB_Conf->findItems("Zeta", Qt::MatchExactly);
    // The click is aimed at the centre of the entry inside the viewport, as a user's click would
    // be.
    QTest::mouseClick(dlg->LB_Conf->viewport(), Qt::LeftButton, {},
                      dlg->LB_Conf->visualItemRect(items.first()).center());
    dlg->Btn_OK->click();
  });
  w.Btn_Click(w.step_button(Step::Open));
  QStringList in_directory_order;
  // The dialog must list projects in the order list_projects gives them, not sorted.
  for (const auto& name : gs::app::list_projects(s.state().Projects_Dir))
    in_directory_order << QString::fromStdString(name);
  QCOMPARE(listed, in_directory_order);
  QCOMPARE(preselected, QString("plant"));
  QCOMPARE(s.state().Project_Name, std::string("Zeta"));
  QCOMPARE(s.state().Project_Dir, s.state().Projects_Dir / "Zeta");
  QCOMPARE(s.state().files.File_CAN_Rec_Frames, s.state().Projects_Dir / "Zeta" / "CAN_Rec_Frames.xml");
  QCOMPARE(w.L_Name_Conf_L2->text(), QString("Zeta"));

  // Cancel keeps the active configuration.
  gs::test::when_shown(dlg, [&] {
    // The selection changes before Cancel, so Cancel is proven to ignore the selected row.
    dlg->LB_Conf->setCurrentRow(0);
    dlg->Btn_Cancel->click();
  });
  w.Btn_Click(w.step_button(Step::Open));
  QCOMPARE(s.state().Project_Name, std::string("Zeta"));
}

void MainWindowTest::open_configuration_with_empty_list() {
  gs::test::TestSession s(34);
  auto& w = s.main();
  auto* dlg = s.window<gs::gui::TFOpenConf>("TFOpenConf");
  // The -1 start value shows whether the action ever ran.
  int count = -1;
  gs::test::when_shown(dlg, [&] {
    count = dlg->LB_Conf->count();
    dlg->Btn_OK->click();
  });
  w.Btn_Click(w.step_button(Step::Open));
  QCOMPARE(count, 0);
  QVERIFY(!s.state().project_active());
  MessageInterceptor messages;
  w.Btn_Click(w.step_button(Step::Prm_Gen));
  QCOMPARE(messages.last().text, std::string("Error! Project not Valid"));
}

void MainWindowTest::about_box_of_editions_data() {
  QTest::addColumn<int>("device_type");
  QTest::addColumn<QString>("customer_logo");
  // An empty logo name marks the program's own edition, where the standard logo and L_Norvia show.
  QTest::newRow("34") << 34 << QString();
  QTest::newRow("1018") << 1018 << QString("I_Orla");
  QTest::newRow("2004") << 2004 << QString("I_Pellam");
}

void MainWindowTest::about_box_of_editions() {
  QFETCH(int, device_type);
  QFETCH(QString, customer_logo);
  gs::test::TestSession s(device_type);
  auto* about = s.window<gs::gui::TFAbout>("TFAbout");
  // The about box is shown directly instead of through exec, so visibility can be checked without
  // a timer.
  about->show();
  QCOMPARE(about->size(), QSize(406, 148));
  QCOMPARE(about->windowTitle(), QString("About..."));
  const auto& product = gs::app::product(device_type);
  QCOMPARE(about->L_Software->text(), QString("Software Gatesmith "));
  // The text is built from pointer and size, so it does not depend on sw_desc ending in a null
  // character.
  QCOMPARE(about->L_SW_Desc->text(), QString::fromUtf8(product.sw_desc.data(), product.sw_desc.size()));
  QVERIFY(about->L_Version->text().endsWith(QString::fromUtf8(product.sw_version.data(), product.sw_version.size())));
  const bool edition = !customer_logo.isEmpty();
  QCOMPARE(about->I_Logo->isVisible(), !edition);
  QCOMPARE(about->L_Norvia->isVisible(), !edition);
  QCOMPARE(about->I_Orla->isVisible(), customer_logo == "I_Orla");
  QCOMPARE(about->I_Pellam->isVisible(), customer_logo == "I_Pellam");
  QCOMPARE(about->L_Doc_Code->text().isEmpty(), edition);
  // Every logo's picture must be loaded, including those the edition hides.
  for (QLabel* logo : {about->I_Logo, about->I_Orla, about->I_Pellam}) QVERIFY(!logo->pixmap().isNull());
  about->hide();
}

void MainWindowTest::select_type_follows_pargen() {
  gs::test::TestSession s(18, [](const fs::path& dir) {
    gs::test::write_bytes(dir / "PROJECTS" / "P" / "ParGen.xml", "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>");
    remember_project(dir, "P");
  });
  auto& w = s.main();
  w.show();
  QVERIFY(!w.step_button(Step::SNMP_Trap)->isEnabled());
  QVERIFY(!w.step_button(Step::SNMP_MIB)->isEnabled());
  // The file changes after start-up, so the enabled state can only follow it if Select_Type runs
  // again.
  gs::test::write_bytes(s.state().files.File_ParGen, "<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>");
  // Select_Type runs again when Set Communication closes (here closed at once, or the
  // placeholder while that window is not part of the program).
  MessageInterceptor messages;
  const auto* entry = gs::gui::step_window_entry(Step::Prm_Gen);
  // If Set Communication has a window, it is closed as soon as it shows. If it has none, the
  // placeholder message goes to the interceptor instead of blocking.
  if (QWidget* window = entry ? w.windows().find(entry->name) : nullptr)
    gs::test::when_shown(window, [window] { window->close(); });
  w.Btn_Click(w.step_button(Step::Prm_Gen));
  QVERIFY(w.step_button(Step::SNMP_Trap)->isEnabled());
  QVERIFY(w.step_button(Step::SNMP_MIB)->isEnabled());
}

void MainWindowTest::closing_writes_settings() {
  gs::test::TestSession s(34);
  auto& w = s.main();
  // No folder is made for "Gone"; the name is written to the settings all the same.
  s.state().activate_project("Gone");
  w.show();
  // close() returns true only when the close event was accepted.
  QVERIFY(w.close());
  const auto saved = gs::app::load_settings(s.exe_dir() / "Gatesmith.xml");
  QCOMPARE(saved.project_name, std::string("Gone"));
  // English is the language written when no language file or setting chose another.
  QCOMPARE(saved.language_name, std::string("English"));
}

void MainWindowTest::closing_with_unwritable_settings_still_ends() {
  gs::test::TestSession s(34);
  auto& w = s.main();
  // A folder where the file should be: the write fails whoever runs the test.
  fs::create_directories(s.exe_dir() / "Gatesmith.xml" / "blocked");
  w.show();
  MessageInterceptor messages;
  // The close must still succeed and hide the window, with exactly one error message reporting the
  // failed write.
  QVERIFY(w.close());
  QVERIFY(!w.isVisible());
  QCOMPARE(messages.messages().size(), std::size_t{1});
  QCOMPARE(messages.last().kind, gs::MessageKind::Error);
}

// QTEST_MAIN builds a QApplication here because the widget headers are included. TestSession casts
// the instance to QApplication and relies on that.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
