#pragma once
// The desktop program's start: command line, application style, the shared state and the main
// window (which creates every other window), and the screenshot mode.
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/project/app_state.h"

class QApplication;

namespace gs::gui {

class TFGatesmithFirmWare;

struct ProgramOptions {
  int device_type = GATESMITH_BUILD_DEVICE_TYPE;  // the build's product unless --device-type
  std::filesystem::path exe_dir;                  // empty: the folder of the executable
  QString screenshots_dir;                        // set: write the screenshots and end
  QStringList scenes;                             // screenshot areas to write; empty: all
  bool help = false;
};

// The command line without the program name. Nothing, with `error` set, for bad usage.
std::optional<ProgramOptions> parse_program_options(const QStringList& args, QString& error);
QString program_usage();

// The program's look: font and style, the same in the program, the tests and the screenshots.
void apply_application_style(QApplication& app);

// The shared state and the main window, built in the start-up order.
struct Session {
  project::AppState state;
  std::unique_ptr<TFGatesmithFirmWare> main_window;
  ~Session();
};
std::unique_ptr<Session> open_session(const app::CatalogEntry& product, const std::filesystem::path& exe_dir);

// The one line said when the program finds no display to open its windows on, naming the
// DISPLAY or QT_QPA_PLATFORM it was given (empty: not set).
std::string no_display_line(const std::string& display, const std::string& platform);
// Whether a start on this system has no display to try: no window system named (QT_QPA_PLATFORM,
// -platform) and neither DISPLAY nor WAYLAND_DISPLAY set.
bool display_missing(int argc, char** argv);

// main() of the desktop program.
int run_program(int argc, char** argv);

}  // namespace gs::gui
