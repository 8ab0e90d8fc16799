/*
 * Reads the GSD input and output lengths from the project's ParGen file before any dialog, so a
 * failed read stops the step with the read's own message. It then asks for the name, confirms an
 * overwrite, writes the GSD and reports the written file on success.
 */
#include "gui/descfiles/gsd_step.h"

#include <filesystem>

#include "core/descfiles/description_file.h"
#include "core/descfiles/gsd.h"
#include "gui/app/app_window.h"
#include "gui/app/message_helper.h"

namespace gs::gui {

void run_profibus_gsd_step(StepRun& run) {
  auto& state = run.context.state;
  const int device_type = state.product->device_type;
  const auto read = descfiles::read_gsd_lengths(device_type, state.files.File_ParGen, state.Lang_Table);
  if (read.status != descfiles::GsdRead::Status::Ok) {
    show_message(run.parent(), read.message);
    return;
  }
  // No default suffix: the name rule below appends ".gsd" itself.
  const QString name = ask_save_file_name(run.parent(), QStringLiteral("PROFIBUS GSD"),
                                          to_qstring(state.Project_Dir.string()),
                                          QStringLiteral("Generic Station Description (*.gsd)"), QString());
  if (name.isEmpty()) return;
  // gsd_file_path applies the name rule to the chosen name, and both the existence check and the
  // write use that final path.
  const auto file = descfiles::gsd_file_path(std::filesystem::path(name.toStdString()));
  std::error_code ec;
  // With an error code, exists returns false when the check itself fails, so such a location skips
  // the overwrite question and goes straight to the write.
  if (std::filesystem::exists(file, ec) &&
      !ask_question(run.parent(), Message{335, state.Lang_Table.text(335), MessageKind::Question}))
    return;
  const std::filesystem::path sources[] = {state.files.File_ParGen};
  const auto error = descfiles::write_description_file(file, descfiles::gsd_lines(device_type, read.lengths), sources);
  if (!error.empty()) {
    show_message(run.parent(),
                 Message{-1, "The GSD file " + file.string() + " cannot be written: " + error, MessageKind::Error});
    return;
  }
  // Only a successful write reaches this confirmation; every earlier exit shows an error or
  // nothing.
  show_message(run.parent(), Message{-1, descfiles::description_written_text("GSD", file), MessageKind::Information});
}

}  // namespace gs::gui
