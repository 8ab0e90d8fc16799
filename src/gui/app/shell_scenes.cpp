// Screenshots of the main window and of the shell's own windows.
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <fstream>

#include "gui/app/about_box.h"
#include "gui/app/main_window.h"
#include "gui/app/new_conf_window.h"
#include "gui/app/open_conf_window.h"
#include "gui/app/screenshot_scenes.h"
#include "gui/app/soft_options_window.h"

namespace gs::gui {

void main_window_scenes(ScreenshotContext& ctx) {
  auto& main = ctx.main_window();
  // The first picture is taken before any configuration is active. open_project then makes
  // Plant_North active for the second picture.
  ctx.shot(&main, "main");
  ctx.open_project("Plant_North");
  ctx.shot(&main, "main_configuration");
  // The update notice, as the periodic check shows it.
  main.LL_Update->show();
  ctx.shot(&main, "main_update_notice");
  main.LL_Update->hide();
}

namespace {

// Seven languages (two pages), one of them without a flag of its own.
void add_demo_languages(ScreenshotContext& ctx) {
  const auto& dir = ctx.state().Language_Dir;
  // Seven names fill more than one page of language buttons, so the options window gets a second
  // page. Polski gets no .bmp of its own, which shows a language without its own flag;
  // DefaultFlag.bmp is written as well.
  for (const char* name : {"English", "Deutsch", "Italiano", "Francais", "Espanol", "Nederlands", "Polski"}) {
    std::ofstream(dir / (std::string(name) + ".lng")) << "Gatesmith language file: " << name << "\n";
    if (std::string_view(name) != "Polski")
      QImage(QStringLiteral(":/images/flags/%1.png").arg(name))
          .save(QString::fromStdString((dir / (std::string(name) + ".bmp")).string()));
  }
  QImage(":/images/flags/DefaultFlag.png").save(QString::fromStdString((dir / "DefaultFlag.bmp").string()));
}

}  // namespace

void shell_window_scenes(ScreenshotContext& ctx) {
  auto& main = ctx.main_window();
  // Demonstration languages and projects are written only in a scratch session, so a run in a real
  // folder leaves that folder unchanged.
  if (ctx.scratch()) {
    add_demo_languages(ctx);
    for (const char* name : {"Plant_North", "Boiler_Room", "Substation_7"})
      std::filesystem::create_directories(ctx.state().Projects_Dir / name / "bin");
  }
  if (auto* w = ctx.windows().find_as<TFNewConf>("TFNewConf")) {
    w->show();
    w->E_Name->setText("Plant_South");
    ctx.shot_and_hide(w, "new_configuration");
  }
  if (auto* w = ctx.windows().find_as<TFOpenConf>("TFOpenConf")) ctx.shot_and_hide(w, "open_configuration");
  if (auto* w = ctx.windows().find("TFAbout")) ctx.shot_and_hide(w, "about");
  if (auto* w = ctx.windows().find_as<TFSoftOptions>("TFSoftOptions")) {
    ctx.shot(w, "options_language");
    // The second-page picture is taken only when the languages fill more than one page.
    if (w->page_count() > 1) {
      w->Btn_Next->click();
      ctx.shot(w, "options_language_page2");
    }
    // Pages the product did not add as tabs have no index and are skipped, so no picture is taken
    // of them.
    for (QWidget* page : {w->TS_Connection, w->TS_Software, w->TS_Advanced}) {
      if (w->PC_Options->indexOf(page) < 0) continue;
      w->PC_Options->setCurrentWidget(page);
      // The picture name is the page's object name without its "TS_" prefix, in lower case. For
      // example, TS_Connection gives options_connection.
      ctx.shot(w, "options_" + page->objectName().mid(3).toLower());
      if (page == w->TS_Connection) {
        // The result of "Check Available Update", as a newer version shows it.
        w->LL_Check_Update->setText(
            QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromStdString(ctx.state().Lang_Table.text(65))));
        w->LL_Check_Update->show();
        ctx.shot(w, "options_connection_update");
        w->LL_Check_Update->hide();
      }
    }
    w->hide();
  }
  // The main window is left hidden at the end of this area, so the areas after it run with it
  // hidden.
  main.hide();
}

}  // namespace gs::gui
