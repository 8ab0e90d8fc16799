#pragma once
// The main window's "PROFINET XML" step: the file-name dialog, the folder to write into, the
// overwrite question, then the project's GSDML file.
#include "gui/app/step_windows.h"

namespace gs::gui {

void run_profinet_xml_step(StepRun& run);

}  // namespace gs::gui
