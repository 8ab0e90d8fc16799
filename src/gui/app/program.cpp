/*
 * Starts the GUI program: it parses the command line, checks for a display, creates QApplication
 * while holding back Qt's messages, chooses the folders and opens the session that holds AppState
 * and the main window. run_program keeps that order. --help is answered before anything needs a
 * window system, a missing display ends with status 1 before Qt can abort, and bad options end
 * with status 2. Only after that are the folders prepared and the window shown or the screenshots
 * written. The held messages reach the message handler through a file-static pointer that is set
 * only while QApplication is being constructed.
 */
#include "gui/app/program.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/project/folders.h"
#include "core/util/strings.h"
#include "gui/app/main_window.h"
#include "gui/app/screenshot_scenes.h"

namespace gs::gui {

QString program_usage() {
  return QStringLiteral(
      "usage: gatesmith [--device-type N] [--exe-dir DIR] [--screenshots DIR [--scenes AREA,...]]\n"
      "  --device-type N   serve product N instead of the build's product (tests and demos)\n"
      "  --exe-dir DIR     the folder holding MASTER, PROJECTS, LANGUAGE and Gatesmith.xml\n"
      "  --screenshots DIR write pictures of the windows into DIR and end\n"
      "  --scenes LIST     only these screenshot areas (comma-separated)\n");
}

std::optional<ProgramOptions> parse_program_options(const QStringList& args, QString& error) {
  ProgramOptions options;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // The lambda advances i past the value, so a value is never read again as an option; a lone
    // "--exe-dir" as the last argument fails with "--exe-dir needs a value".
    auto value = [&](QString& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    QString v;
    if (a == "--help" || a == "-h") {
      // Only a flag: parsing goes on, so a later unknown argument still makes the whole call fail.
      options.help = true;
    } else if (a == "--device-type") {
      if (!value(v)) return std::nullopt;
      const auto n = util::parse_decimal(v.toStdString());
      // A number that parses but names no catalogue product is rejected in the same way as text
      // that does not parse.
      if (!n || !app::find_product(static_cast<int>(*n))) {
        error = "unknown device type: " + v;
        return std::nullopt;
      }
      options.device_type = static_cast<int>(*n);
    } else if (a == "--exe-dir") {
      if (!value(v)) return std::nullopt;
      options.exe_dir = std::filesystem::path(v.toStdString());
    } else if (a == "--screenshots") {
      if (!value(options.screenshots_dir)) return std::nullopt;
    } else if (a == "--scenes") {
      if (!value(v)) return std::nullopt;
      // Empty parts are dropped, so "a,,b" gives two areas.
      options.scenes = v.split(',', Qt::SkipEmptyParts);
    } else {
      error = "unknown argument: " + a;
      return std::nullopt;
    }
  }
  return options;
}

void apply_application_style(QApplication& app) {
  // One look on every platform, with sizes in pixels so that the fixed layouts hold at 96 dpi.
  if (QStyle* fusion = QStyleFactory::create("Fusion")) app.setStyle(fusion);
  QFont font = app.font();
  font.setFamilies({"Segoe UI", "DejaVu Sans", "Arial"});
  // A pixel size rather than a point size, so the text does not grow with the screen's dpi.
  font.setPixelSize(12);
  app.setFont(font);
}

Session::~Session() = default;

std::unique_ptr<Session> open_session(const app::CatalogEntry& product, const std::filesystem::path& exe_dir) {
  auto session = std::make_unique<Session>();
  session->state = project::start_up(product, exe_dir);
  // The window receives a reference to session->state, so the state is filled before the window is
  // built.
  session->main_window = std::make_unique<TFGatesmithFirmWare>(session->state);
  return session;
}

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Whether the window system was named on purpose (QT_QPA_PLATFORM, or Qt's own -platform option):
// then Qt alone decides whether it can be opened.
bool platform_chosen(int argc, char** argv) {
  if (!environment("QT_QPA_PLATFORM").empty()) return true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "-platform" || a == "--platform" || a.starts_with("-platform=") || a.starts_with("--platform="))
      return true;
  }
  return false;
}

// While QApplication opens the display, Qt's messages are held back: when its window-system
// plug-in cannot start, Qt prints several lines about plug-ins and reinstalling and aborts, which
// tell a user nothing true. Instead the program says in one line what is missing and ends with
// status 1. The messages held are passed on once the display is open.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage>* g_held_messages = nullptr;

void hold_message_while_opening_display(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", no_display_line(environment("DISPLAY"), environment("QT_QPA_PLATFORM")).c_str());
    std::fflush(stderr);
    // std::_Exit ends the process at once, without Qt's abort and without running atexit handlers
    // or static destructors.
    std::_Exit(1);
  }
  // Outside the QApplication constructor the pointer is null and nothing is kept.
  if (g_held_messages) g_held_messages->push_back({type, QByteArray(context.category), text});
}

}  // namespace

std::string no_display_line(const std::string& display, const std::string& platform) {
  std::string where;
  // When both are set, the platform is named and DISPLAY is not; when both are empty, the line has
  // no parenthesis.
  if (!platform.empty())
    where = " (QT_QPA_PLATFORM=\"" + platform + "\")";
  else if (!display.empty())
    where = " (DISPLAY=\"" + display + "\")";
  return "gatesmith: no display found" + where + ": set DISPLAY, run it under xvfb-run, or use gatesmith-cli";
}

bool display_missing(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  // Checked only on Unix systems other than macOS; either an X or a Wayland display is enough to
  // go on.
  return !platform_chosen(argc, argv) && environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty();
#else
  return false;
#endif
}

int run_program(int argc, char** argv) {
  // Help needs no window system.
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Scanned on the raw argv, before QApplication exists.
    if (a == "--help" || a == "-h") {
      std::fputs(qPrintable(program_usage()), stdout);
      return 0;
    }
  }
  if (display_missing(argc, argv)) {
    // Empty strings are passed because here the platform was not chosen and DISPLAY is empty, so
    // there is nothing to name.
    std::fprintf(stderr, "%s\n", no_display_line({}, {}).c_str());
    return 1;
  }
  std::vector<HeldMessage> held;
  g_held_messages = &held;
  const QtMessageHandler previous_handler = qInstallMessageHandler(hold_message_while_opening_display);
  QApplication app(argc, argv);  // takes its own options (-platform ...) off the command line
  // The previous handler is restored as soon as construction returns, and the pointer is cleared
  // before the vector is read.
  qInstallMessageHandler(previous_handler);
  g_held_messages = nullptr;
  for (const auto& m : held) {
    const QMessageLogger logger(nullptr, 0, nullptr, m.category.isEmpty() ? "default" : m.category.constData());
    switch (m.type) {
      case QtDebugMsg: logger.debug("%s", qUtf8Printable(m.text)); break;
      case QtInfoMsg: logger.info("%s", qUtf8Printable(m.text)); break;
      // Critical and warning messages are both passed on as warnings, with their original
      // category; fatal ones never reach this list.
      default: logger.warning("%s", qUtf8Printable(m.text)); break;
    }
  }
  QString error;
  QStringList args = QApplication::arguments();
  args.removeFirst();
  const auto options = parse_program_options(args, error);
  if (!options) {
    std::fprintf(stderr, "gatesmith: %s\n%s", qPrintable(error), qPrintable(program_usage()));
    return 2;
  }
  apply_application_style(app);
  const app::CatalogEntry& product = app::product(options->device_type);

  QTemporaryDir scratch;  // screenshots never touch the real folders unless told to
  std::filesystem::path exe_dir = scratch.path().toStdString();
  // The real folders are chosen for a normal run, or for screenshots when --exe-dir is given;
  // otherwise the screenshots use the temporary folder, which QTemporaryDir removes when scratch
  // goes out of scope.
  if (options->screenshots_dir.isEmpty() || !options->exe_dir.empty()) {
    std::string problem;
    const auto folders = project::choose_program_folders(
        project::folder_inputs_of_this_program(argv[0], options->exe_dir), problem);
    if (!folders) {
      std::fprintf(stderr, "gatesmith: %s\n", problem.c_str());
      return 1;
    }
    problem = project::prepare_program_folders(*folders);
    // A preparation problem is printed but the program goes on, unlike a failure to choose the
    // folders.
    if (!problem.empty()) std::fprintf(stderr, "gatesmith: %s\n", problem.c_str());
    exe_dir = folders->exe_dir;
  }

  auto session = open_session(product, exe_dir);
  if (!options->screenshots_dir.isEmpty())
    return write_screenshots(*session->main_window, options->screenshots_dir, options->scenes,
                             options->exe_dir.empty());

  // session is declared after app, so it and its window are destroyed before the QApplication once
  // exec returns.
  session->main_window->show();
  return app.exec();
}

}  // namespace gs::gui
