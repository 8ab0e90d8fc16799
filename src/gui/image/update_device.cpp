#include "gui/image/update_device.h"

#include <memory>
#include <string>

#include "core/image/bank_writer.h"
#include "core/image/build.h"
#include "gui/app/app_window.h"
#include "gui/app/message_helper.h"

namespace gs::gui {

namespace {

// The parameter image lives for the program's whole run and is reset by every build.
image::ParameterImage& parameter_image() {
  static const auto image = std::make_unique<image::ParameterImage>();
  return *image;
}

}  // namespace

void Update_Device(StepRun& run) {
  auto& state = run.context.state;
  const int device_type = state.device_type();
  auto& image = parameter_image();

  // Build_Bank_Image. A stopped build, or a product whose bank layout is not built yet, writes
  // nothing and does not open the update window: the gateway must never get an old bank.
  const auto built = image::Build_Bank_Image(image, device_type, state.files);
  if (!built.built()) {
    show_message(run.parent(), built.error);
    return;
  }
  if (!built.warnings.empty()) {
    std::string text = "Parts of the configuration do not fit the gateway's tables and fields and were left out:";
    constexpr std::size_t kShown = 12;  // a box stays readable; the rest is counted
    for (std::size_t i = 0; i < built.warnings.size() && i < kShown; ++i) text += "\n- " + built.warnings[i].text;
    if (built.warnings.size() > kShown)
      text += "\n... and " + std::to_string(built.warnings.size() - kShown) + " more.";
    show_message(run.parent(), Message{-1, text, MessageKind::Warning});
  }

  // Write_Bank_Files: all or nothing; a failure names the file and keeps the earlier banks.
  const auto written = image::Write_Bank_Files(image, device_type, state.Project_Dir / "bin");
  if (!written.ok) {
    show_message(run.parent(), written.error);
    return;
  }

  // The update window (TFBootTCP), created at start-up with the other windows.
  if (AppWindow* window = run.context.windows.find("TFBootTCP")) {
    window->exec();
    return;
  }
  show_message(run.parent(), Message{-1,
                                     "The bank files were written to " + (state.Project_Dir / "bin").string() +
                                         ". The update window is not available yet in this version.",
                                     MessageKind::Information});
}

}  // namespace gs::gui
