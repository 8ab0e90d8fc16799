#include "gui/app/program.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdio>
#include <string_view>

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
      options.help = true;
    } else if (a == "--device-type") {
      if (!value(v)) return std::nullopt;
      const auto n = util::parse_decimal(v.toStdString());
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
  font.setPixelSize(12);
  app.setFont(font);
}

Session::~Session() = default;

std::unique_ptr<Session> open_session(const app::CatalogEntry& product, const std::filesystem::path& exe_dir) {
  auto session = std::make_unique<Session>();
  session->state = project::start_up(product, exe_dir);
  session->main_window = std::make_unique<TFGatesmithFirmWare>(session->state);
  return session;
}

int run_program(int argc, char** argv) {
  // Help needs no window system.
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(qPrintable(program_usage()), stdout);
      return 0;
    }
  }
  QApplication app(argc, argv);  // takes its own options (-platform ...) off the command line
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

  std::filesystem::path exe_dir = options->exe_dir.empty() ? project::executable_dir(argv[0]) : options->exe_dir;
  QTemporaryDir scratch;  // screenshots never touch the real folders unless told to
  if (!options->screenshots_dir.isEmpty() && options->exe_dir.empty()) exe_dir = scratch.path().toStdString();

  auto session = open_session(product, exe_dir);
  if (!options->screenshots_dir.isEmpty())
    return write_screenshots(*session->main_window, options->screenshots_dir, options->scenes,
                             options->exe_dir.empty());

  session->main_window->show();
  return app.exec();
}

}  // namespace gs::gui
