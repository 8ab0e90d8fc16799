/*
 * Asks for an EDS file name, reads the project's EDS content and writes the lines stamped with the
 * current local time. A cancelled dialog, a read error or a write error ends the step, and success
 * shows no message.
 */
#include "gui/descfiles/eds_step.h"

#include <filesystem>

#include "core/descfiles/description_file.h"
#include "core/descfiles/eds.h"
#include "gui/app/app_window.h"
#include "gui/app/message_helper.h"

namespace gs::gui {

void run_canopen_eds_step(StepRun& run) {
  auto& state = run.context.state;
  const QString name = ask_save_file_name(run.parent(), QStringLiteral("EDS File"),
                                          to_qstring(state.Project_Dir.string()),
                                          QStringLiteral("Electronic Data Sheet (*.eds)"), QStringLiteral("eds"));
  if (name.isEmpty()) return;
  const std::filesystem::path file(name.toStdString());
  const auto& files = state.files;
  // The content is read only after a name is chosen; on a read error its text is shown and nothing
  // is written.
  const auto read = descfiles::read_project_eds_content(*state.product, files, state.Lang_Table);
  if (!read.error.empty()) {
    show_message(run.parent(), Message{-1, read.error, MessageKind::Error});
    return;
  }
  const auto lines = descfiles::eds_lines(state.product->device_type, read.content, descfiles::local_clock_now());
  // Both CANopen files the content came from go to the writer along with the lines.
  const std::filesystem::path sources[] = {files.File_PDO_CANopen, files.File_SDO_Server_CANopen};
  const auto error = descfiles::write_description_file(file, lines, sources);
  if (!error.empty())
    show_message(run.parent(),
                 Message{-1, "The EDS file " + file.string() + " cannot be written: " + error, MessageKind::Error});
}

}  // namespace gs::gui
