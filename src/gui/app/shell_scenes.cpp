// Screenshots of the main window and of the shell's own windows.
#include <QLineEdit>
#include <QTabWidget>

#include "gui/app/about_box.h"
#include "gui/app/main_window.h"
#include "gui/app/new_conf_window.h"
#include "gui/app/open_conf_window.h"
#include "gui/app/screenshot_scenes.h"
#include "gui/app/soft_options_window.h"

namespace gs::gui {

void main_window_scenes(ScreenshotContext& ctx) {
  auto& main = ctx.main_window();
  ctx.shot(&main, "main");
  ctx.open_project("Plant_North");
  ctx.shot(&main, "main_configuration");
}

void shell_window_scenes(ScreenshotContext& ctx) {
  auto& main = ctx.main_window();
  ctx.shot(&main, "main_window");
  if (auto* w = ctx.windows().find_as<TFNewConf>("TFNewConf")) {
    w->show();
    w->E_Name->setText("Plant_South");
    ctx.shot_and_hide(w, "new_configuration");
  }
  if (auto* w = ctx.windows().find_as<TFOpenConf>("TFOpenConf")) ctx.shot_and_hide(w, "open_configuration");
  if (auto* w = ctx.windows().find("TFAbout")) ctx.shot_and_hide(w, "about");
  if (auto* w = ctx.windows().find_as<TFSoftOptions>("TFSoftOptions")) {
    ctx.shot(w, "options_language");
    for (QWidget* page : {w->TS_Connection, w->TS_Software, w->TS_Advanced}) {
      if (w->PC_Options->indexOf(page) < 0) continue;
      w->PC_Options->setCurrentWidget(page);
      ctx.shot(w, "options_" + page->objectName().mid(3).toLower());
    }
    w->hide();
  }
  main.hide();
}

}  // namespace gs::gui
