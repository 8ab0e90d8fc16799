// Software Options: pages per product, language pages and flags, a language change that
// re-captions every window at once, is stored only by OK and undone by Cancel, the connection
// boxes' enabling,
// OK and Cancel with the settings written and the update timer set.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "core/app/settings.h"
#include "gui/app/new_conf_window.h"
#include "gui/app/soft_options_window.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::app::Step;
using gs::gui::MessageInterceptor;
using gs::gui::TFSoftOptions;

namespace {

// Reads every tab caption of PC_Options in index order, so comparing with a list checks both which
// pages the product gets and their order.
QStringList tab_titles(TFSoftOptions* w) {
  QStringList out;
  for (int i = 0; i < w->PC_Options->count(); ++i) out << w->PC_Options->tabText(i);
  return out;
}

// Only buttons that are not hidden count, so the result is the languages of the page now shown, in
// button order. For example, page 2 of seven languages gives a single name.
QStringList visible_languages(TFSoftOptions* w) {
  QStringList out;
  for (QToolButton* b : w->Btn_Lang)
    if (!b->isHidden()) out << b->text();
  return out;
}

// `lines` is appended after the header line, one "STRn = text" entry per line, to translate the
// captions whose numbers it names.
void add_language(const fs::path& exe, const std::string& name, const std::string& lines = "") {
  // UTF-8 with its byte-order mark.
  gs::test::write_bytes(exe / "LANGUAGE" / (name + ".lng"), "\xef\xbb\xbfGatesmith language file\n" + lines);
}

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows that the slot
// of the same name fetches with QFETCH.
class SoftOptionsTest : public QObject {
  Q_OBJECT
 private slots:
  void pages_per_product_data();
  void pages_per_product();
  void language_pages_and_flags();
  void no_language_files();
  void connection_enabling_data();
  void connection_enabling();
  void language_change_recaptions_and_cancel_restores_it();
  void ok_stores_settings_and_sets_timer();
};

// Each row maps a device type to the tab captions its options window must show. For example, type
// 4 gets Advanced Functions where 34 and 15 get Software Settings, and 1018 and 2004 get only the
// Language page.
void SoftOptionsTest::pages_per_product_data() {
  QTest::addColumn<int>("device_type");
  QTest::addColumn<QStringList>("pages");
  QTest::newRow("34") << 34 << QStringList{"Language", "Connection Options", "Software Settings"};
  QTest::newRow("15") << 15 << QStringList{"Language", "Connection Options", "Software Settings"};
  QTest::newRow("4") << 4 << QStringList{"Language", "Connection Options", "Advanced Functions"};
  QTest::newRow("33") << 33 << QStringList{"Language", "Connection Options"};
  QTest::newRow("1018") << 1018 << QStringList{"Language"};
  QTest::newRow("2004") << 2004 << QStringList{"Language"};
}

void SoftOptionsTest::pages_per_product() {
  QFETCH(int, device_type);
  QFETCH(QStringList, pages);
  gs::test::TestSession s(device_type);
  auto* w = s.window<TFSoftOptions>("TFSoftOptions");
  QCOMPARE(tab_titles(w), pages);
  QCOMPARE(w->windowTitle(), QString("Software Options"));
}

void SoftOptionsTest::language_pages_and_flags() {
  // Fills the LANGUAGE folder in the program's directory with seven real language files, a .bmp
  // that is no image, a .lng without write permission and a directory whose name ends in .lng.
  gs::test::TestSession s(34, [](const fs::path& exe) {
    for (const char* name : {"Polski", "deutsch", "English", "Italiano", "Espanol", "Francais", "nederlands"})
      add_language(exe, name);
    gs::test::write_bytes(exe / "LANGUAGE" / "Italiano.bmp", "not a picture");
    add_language(exe, "Locked");
    fs::permissions(exe / "LANGUAGE" / "Locked.lng", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directories(exe / "LANGUAGE" / "Folder.lng");
  });
  // A flag of our own for one language; the fall-back flag for the others.
  QImage(":/images/flags/English.png").save(QString::fromStdString((s.state().Language_Dir / "English.bmp").string()));
  QImage(":/images/flags/DefaultFlag.png")
      .save(QString::fromStdString((s.state().Language_Dir / "DefaultFlag.bmp").string()));
  // Flags are read when the window is shown, which is why the window is shown only after both
  // bitmaps are written.
  auto* w = s.window<TFSoftOptions>("TFSoftOptions");
  w->show();
  QCOMPARE(w->PC_Options->currentWidget(), w->TS_Language);
  QCOMPARE(w->L_Selected_Language->text(), QString("Selected Language : English"));
  // Names come case-insensitively sorted (deutsch before English), six to a page, so seven names
  // make two pages. Neither Locked.lng nor the directory Folder.lng is offered.
  QCOMPARE(visible_languages(w), (QStringList{"deutsch", "English", "Espanol", "Francais", "Italiano", "nederlands"}));
  QCOMPARE(w->L_Page->text(), QString("Page 1 / 2"));
  QVERIFY(w->Btn_Previous->isHidden());
  QVERIFY(!w->Btn_Next->isHidden());
  QVERIFY(!w->Btn_Lang[1]->icon().isNull());  // English.bmp
  QVERIFY(!w->Btn_Lang[0]->icon().isNull());  // DefaultFlag.bmp
  // Non-null icons alone would not prove that English used its own file. Rendering both at the
  // same size and comparing the images shows the two flags differ.
  const QImage own = w->Btn_Lang[1]->icon().pixmap(QSize(64, 42)).toImage();
  const QImage fallback = w->Btn_Lang[0]->icon().pixmap(QSize(64, 42)).toImage();
  QVERIFY(own != fallback);
  // Italiano has its own .bmp, which cannot be read as an image. It gets no icon, not the
  // fall-back flag, even though DefaultFlag.bmp exists.
  QVERIFY(w->Btn_Lang[4]->icon().isNull());  // Italiano.bmp is not a picture

  w->Btn_Next->click();
  // Show_Page counts pages from 1.
  QCOMPARE(w->Show_Page(), 2);
  QCOMPARE(visible_languages(w), QStringList{"Polski"});
  QCOMPARE(w->L_Page->text(), QString("Page 2 / 2"));
  QVERIFY(!w->Btn_Previous->isHidden());
  QVERIFY(w->Btn_Next->isHidden());
  w->Btn_Previous->click();
  QCOMPARE(w->Show_Page(), 1);

  // Without DefaultFlag.bmp a language without its own flag shows no picture.
  fs::remove(s.state().Language_Dir / "DefaultFlag.bmp");
  // Hiding and showing again makes the window read the flags anew, now without the fall-back file.
  w->hide();
  w->show();
  QVERIFY(w->Btn_Lang[0]->icon().isNull());
  w->hide();
}

// With no .lng files at all, no language button shows and neither page button is offered.
void SoftOptionsTest::no_language_files() {
  gs::test::TestSession s(34);
  auto* w = s.window<TFSoftOptions>("TFSoftOptions");
  w->show();
  QVERIFY(visible_languages(w).isEmpty());
  QVERIFY(w->Btn_Previous->isHidden());
  QVERIFY(w->Btn_Next->isHidden());
  w->hide();
}

// The update box is enabled only when the internet tick is on. The check button needs both ticks
// on, as the four rows show.
void SoftOptionsTest::connection_enabling_data() {
  QTest::addColumn<bool>("internet");
  QTest::addColumn<bool>("update");
  QTest::addColumn<bool>("update_box_enabled");
  QTest::addColumn<bool>("check_button_enabled");
  QTest::newRow("both") << true << true << true << true;
  QTest::newRow("internet only") << true << false << true << false;
  QTest::newRow("update only") << false << true << false << false;
  QTest::newRow("none") << false << false << false << false;
}

void SoftOptionsTest::connection_enabling() {
  QFETCH(bool, internet);
  QFETCH(bool, update);
  QFETCH(bool, update_box_enabled);
  QFETCH(bool, check_button_enabled);
  // From the settings when the window shows.
  gs::test::TestSession s(34, [&](const fs::path& exe) {
    // Starts from default Settings and changes only the two ticks, so each row differs only in
    // what it tests.
    gs::app::Settings settings;
    settings.enable_internet = internet;
    settings.enable_update = update;
    gs::app::save_settings(exe / "Gatesmith.xml", settings);
  });
  auto* w = s.window<TFSoftOptions>("TFSoftOptions");
  w->show();
  QCOMPARE(w->CB_En_Con->isChecked(), internet);
  QCOMPARE(w->CB_Update->isChecked(), update);
  QCOMPARE(w->CB_Update->isEnabled(), update_box_enabled);
  QCOMPARE(w->Btn_Check_Update->isEnabled(), check_button_enabled);
  QVERIFY(w->LL_Check_Update->isHidden());

  // And from clicks: unticking the connection greys both but keeps the update tick.
  if (!internet) w->CB_En_Con->click();
  // After this step and the one before it, both ticks are on whatever the data row was, so the
  // checks below always start from the "both" state.
  if (!w->CB_Update->isChecked()) w->CB_Update->click();
  QVERIFY(w->CB_Update->isEnabled());
  QVERIFY(w->Btn_Check_Update->isEnabled());
  w->CB_En_Con->click();
  QVERIFY(!w->CB_Update->isEnabled());
  // Disabling the update box leaves its tick as it was.
  QVERIFY(w->CB_Update->isChecked());
  QVERIFY(!w->Btn_Check_Update->isEnabled());
  w->hide();
}

void SoftOptionsTest::language_change_recaptions_and_cancel_restores_it() {
  gs::test::TestSession s(34, [](const fs::path& exe) {
    add_language(exe, "English");
    // The ¶ marks bound a text so its edge spaces survive. STR9 thus becomes "Nessuna
    // Configurazione " with its trailing space, as the L_Name_Conf check expects. Entry 17
    // captions the New step button, 38 the new-configuration window title, 53 the Language tab and
    // 55 the selected-language prefix.
    add_language(
        exe, "Italiano",
        "STR17 = Nuova Configurazione\nSTR38 = Crea Configurazione\nSTR9 = \xc2\xb6Nessuna Configurazione \xc2\xb6\n"
        "STR53 = Lingua\nSTR55 = \xc2\xb6Lingua Selezionata : \xc2\xb6\n");
  });
  auto& main = s.main();
  auto* w = s.window<TFSoftOptions>("TFSoftOptions");
  // Another window is open while the language changes.
  auto* new_conf = s.window<gs::gui::TFNewConf>("TFNewConf");
  new_conf->show();

  MessageInterceptor messages;
  bool italian_while_open = false;
  // The lambda runs while the options window is shown, since Btn_Click below opens it. The
  // combined result of the other windows is kept in a flag and checked after the window closes.
  gs::test::when_shown(w, [&] {
    QCOMPARE(visible_languages(w), (QStringList{"English", "Italiano"}));
    messages.answer_next(false);
    // The first question is answered No, so the click must leave every caption in English.
    w->Btn_Lang[1]->click();  // No: nothing changes
    QCOMPARE(main.step_button(Step::New)->text(), QString("New Configuration"));
    messages.answer_next(true);
    w->Btn_Lang[1]->click();
    // The language in use changes at the click, before OK or Cancel is pressed.
    QCOMPARE(w->Language_In_Use(), std::string("Italiano"));
    QCOMPARE(w->L_Selected_Language->text(), QString("Lingua Selezionata : Italiano"));
    QCOMPARE(w->PC_Options->tabText(0), QString("Lingua"));
    // Every window takes the new captions at once, the open one included.
    italian_while_open = main.step_button(Step::New)->text() == QString("Nuova Configurazione") &&
                         main.L_Name_Conf->text() == QString("Nessuna Configurazione ") &&
                         new_conf->windowTitle() == QString("Crea Configurazione");
    w->Btn_Cancel->click();
  });
  // This returns only after the options window is closed, so the checks below see the state left
  // by Cancel.
  main.Btn_Click(main.Btn_Opz);
  // Each click on Italiano asks question 67 once, whichever answer is given.
  QCOMPARE(messages.indices(), (std::vector<int>{67, 67}));
  QCOMPARE(messages.last().text, std::string("Do you want to change the Language from English to Italiano?"));
  QVERIFY(italian_while_open);
  // Cancel: every window is back in the stored language, which is not changed, and nothing was
  // written.
  QCOMPARE(main.step_button(Step::New)->text(), QString("New Configuration"));
  QCOMPARE(main.L_Name_Conf->text(), QString("None Configuration Opened "));
  QCOMPARE(new_conf->windowTitle(), QString("Create New Configuration"));
  // Entry 17 of the stored table is still English, and no settings file was written.
  QCOMPARE(s.state().Lang_Table.text(17), std::string("New Configuration"));
  QCOMPARE(s.state().settings.language_name, std::string("English"));
  QVERIFY(!fs::exists(s.exe_dir() / "Gatesmith.xml"));

  // The close box (or Escape) cancels the same way.
  gs::test::when_shown(w, [&] {
    messages.answer_next(true);
    w->Btn_Lang[1]->click();
    // Closing the window must undo the language change just as Cancel does.
    w->close();
  });
  main.Btn_Click(main.Btn_Opz);
  QCOMPARE(main.step_button(Step::New)->text(), QString("New Configuration"));
  QCOMPARE(w->Language_In_Use(), std::string("English"));
  new_conf->hide();
}

void SoftOptionsTest::ok_stores_settings_and_sets_timer() {
  // Italiano is the only language file here, so it sits on Btn_Lang[0].
  gs::test::TestSession s(34, [](const fs::path& exe) { add_language(exe, "Italiano", "STR17 = Nuova\n"); });
  auto& main = s.main();
  auto* w = s.window<TFSoftOptions>("TFSoftOptions");
  QVERIFY(!main.Timer_Update()->isActive());
  MessageInterceptor messages;
  // Every question is answered Yes, including the language-change question.
  messages.set_default_answer(true);
  gs::test::when_shown(w, [&] {
    // Each of the tick clicks below turns on a setting that starts off, as the loaded values show.
    w->Btn_Lang[0]->click();
    w->CB_En_Con->click();
    w->CB_Update->click();
    w->CB_Soft_Set_Jump_Table->click();
    w->Btn_OK->click();
  });
  main.Btn_Click(main.Btn_Opz);
  auto saved = gs::app::load_settings(s.exe_dir() / "Gatesmith.xml");
  QCOMPARE(saved.language_name, std::string("Italiano"));
  QVERIFY(saved.enable_internet && saved.enable_update && saved.enable_jump_field_tables);
  // A setting nobody touched stays at its default value of off.
  QVERIFY(!saved.double_click_auto_size);
  QVERIFY(main.Timer_Update()->isActive());
  // An interval of 60000 ms means the update check runs once a minute.
  QCOMPARE(main.Timer_Update()->interval(), 60000);

  // Unticking the connection keeps the update tick but stops the timer.
  gs::test::when_shown(w, [&] {
    w->CB_En_Con->click();
    w->Btn_OK->click();
  });
  main.Btn_Click(main.Btn_Opz);
  saved = gs::app::load_settings(s.exe_dir() / "Gatesmith.xml");
  QVERIFY(!saved.enable_internet);
  QVERIFY(saved.enable_update);
  // The timer depends on both ticks, so turning off the connection alone stops it.
  QVERIFY(!main.Timer_Update()->isActive());

  // A write failure is shown.
  fs::remove(s.exe_dir() / "Gatesmith.xml");
  // A directory now holds the settings file's name, so writing the settings fails.
  fs::create_directories(s.exe_dir() / "Gatesmith.xml" / "blocked");
  gs::test::when_shown(w, [&] { w->Btn_OK->click(); });
  // Earlier answers are cleared so that only the messages of this opening are counted.
  messages.clear();
  main.Btn_Click(main.Btn_Opz);
  // Exactly one message is shown, and it is an error.
  QCOMPARE(messages.messages().size(), std::size_t{1});
  QCOMPARE(messages.last().kind, gs::MessageKind::Error);
}

// Creates the application and runs every test slot of SoftOptionsTest.
QTEST_MAIN(SoftOptionsTest)
#include "soft_options_test.moc"
