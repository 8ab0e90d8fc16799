/*
 * Runs the screenshot mode. A fixed table pairs each area name with a scene function, and
 * write_screenshots walks that table in order, running only the areas the filter names. Every
 * scene function gets the same ScreenshotContext. The context wraps the main window, passes state,
 * window and context access through to it, and counts the pictures written and the pictures that
 * failed. Scenes call shot or shot_and_hide to show a widget, run the event loop for a moment and
 * save its grab into the output folder. The failure count decides the exit status.
 */
#include "gui/app/screenshot_scenes.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QThread>
#include <cstdio>
#include <filesystem>

#include "core/app/projects.h"
#include "gui/app/main_window.h"

namespace gs::gui {

// One function per area; each lives in its area's folder.
void main_window_scenes(ScreenshotContext& ctx);
void shell_window_scenes(ScreenshotContext& ctx);
void tables_window_scenes(ScreenshotContext& ctx);
void pgn_frames_window_scenes(ScreenshotContext& ctx);
void params_window_scenes(ScreenshotContext& ctx);
void update_window_scenes(ScreenshotContext& ctx);
void modbus_window_scenes(ScreenshotContext& ctx);
void advance_functions_scenes(ScreenshotContext& ctx);
void mbus_window_scenes(ScreenshotContext& ctx);
void scan_window_scenes(ScreenshotContext& ctx);
void canopen_window_scenes(ScreenshotContext& ctx);
void descfiles_scenes(ScreenshotContext& ctx);
void devicenet_window_scenes(ScreenshotContext& ctx);
void dmx_window_scenes(ScreenshotContext& ctx);

// Built once, on the first call. The order of this list, not the order of the declarations above,
// is the order in which the areas run.
const std::vector<ScreenshotArea>& screenshot_areas() {
  static const std::vector<ScreenshotArea> list = {
      {"main", main_window_scenes},           {"shell", shell_window_scenes},
      {"tables", tables_window_scenes},       {"params", params_window_scenes},
      {"update", update_window_scenes},       {"pgn_frames", pgn_frames_window_scenes},
      {"modbus", modbus_window_scenes},       {"diag", advance_functions_scenes},
      {"mbus", mbus_window_scenes},           {"canopen", canopen_window_scenes},
      {"descfiles", descfiles_scenes},        {"scan", scan_window_scenes},
      {"devicenet", devicenet_window_scenes}, {"dmx", dmx_window_scenes},
  };
  return list;
}

ScreenshotContext::ScreenshotContext(TFGatesmithFirmWare& main_window, QString dir, bool scratch)
    : main_(main_window), dir_(std::move(dir)), scratch_(scratch) {}

project::AppState& ScreenshotContext::state() { return main_.state(); }
WindowRegistry& ScreenshotContext::windows() { return main_.windows(); }
WindowContext& ScreenshotContext::context() { return main_.context(); }
int ScreenshotContext::device_type() { return main_.state().device_type(); }

void ScreenshotContext::shot(QWidget* widget, const QString& name) {
  widget->show();
  widget->raise();
  // Five passes of event processing, each with a 10 ms pause, give the widget about 50 ms to lay
  // itself out and paint before it is grabbed.
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
  // The device type comes first in the name, so several products can share one folder. For
  // example, device type 7 and the name "about" give <dir>/7_about.png.
  const QString file = QDir(dir_).filePath(QStringLiteral("%1_%2.png").arg(device_type()).arg(name));
  // A failed save is counted and reported on stderr, but the run goes on with the next picture.
  if (widget->grab().save(file)) {
    ++written_;
  } else {
    ++failed_;
    std::fprintf(stderr, "gatesmith: cannot write %s\n", qPrintable(file));
  }
}

void ScreenshotContext::shot_and_hide(QWidget* widget, const QString& name) {
  shot(widget, name);
  widget->hide();
  QApplication::processEvents();
}

void ScreenshotContext::open_project(const std::string& name) {
  std::error_code ec;
  // Errors go to ec and are ignored, so a folder that already exists does no harm. The bin
  // subfolder is created along with the project folder, before the project is activated and the
  // captions are refreshed.
  std::filesystem::create_directories(state().Projects_Dir / name / "bin", ec);
  state().activate_project(name);
  main_.Set_Lang();
}

int write_screenshots(TFGatesmithFirmWare& main_window, const QString& dir, const QStringList& areas, bool scratch) {
  // The result of mkpath is not checked. A folder that cannot be made shows up later as failed
  // saves.
  QDir().mkpath(dir);
  ScreenshotContext ctx(main_window, dir, scratch);
  for (const auto& area : screenshot_areas()) {
    // Area names must match exactly. A filter entry that matches no area is ignored, and an empty
    // filter runs every area.
    if (!areas.isEmpty() &&
        !areas.contains(QString::fromLatin1(area.name.data(), static_cast<qsizetype>(area.name.size()))))
      continue;
    area.scenes(ctx);
  }
  std::printf("%d screenshots written to %s\n", ctx.written(), qPrintable(dir));
  // Returns 0 only when no picture failed, however many were written.
  return ctx.failed() == 0 ? 0 : 1;
}

}  // namespace gs::gui
