#pragma once
// Screenshots of the windows (gatesmith --screenshots DIR): one list of areas, each a function
// that puts its windows into the states worth seeing and takes their pictures.
#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

#include "gui/app/app_window.h"

namespace gs::gui {

class TFGatesmithFirmWare;

class ScreenshotContext {
 public:
  // `scratch`: the session runs in a temporary folder, so scenes may add demonstration files.
  ScreenshotContext(TFGatesmithFirmWare& main_window, QString dir, bool scratch);
  bool scratch() const { return scratch_; }

  TFGatesmithFirmWare& main_window() { return main_; }
  project::AppState& state();
  WindowRegistry& windows();
  WindowContext& context();
  int device_type();

  // Shows the widget (without blocking, also a modal window), lets it paint and writes its
  // picture as <dir>/<device type>_<name>.png. The caller hides it again when it is done.
  void shot(QWidget* widget, const QString& name);
  // The same for a window that is hidden again at once.
  void shot_and_hide(QWidget* widget, const QString& name);
  // Makes a configuration of that name exist and active (in the session's PROJECTS folder).
  void open_project(const std::string& name);

  int written() const { return written_; }
  int failed() const { return failed_; }

 private:
  TFGatesmithFirmWare& main_;
  QString dir_;
  bool scratch_;
  int written_ = 0;
  int failed_ = 0;
};

struct ScreenshotArea {
  std::string_view name;
  void (*scenes)(ScreenshotContext&);
};

// Every area, in the order the pictures are taken.
const std::vector<ScreenshotArea>& screenshot_areas();

// Writes the pictures of the chosen areas (all when `areas` is empty); the exit status.
int write_screenshots(TFGatesmithFirmWare& main_window, const QString& dir, const QStringList& areas, bool scratch);

}  // namespace gs::gui
