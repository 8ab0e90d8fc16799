#pragma once
// The main window's "PROFIBUS GSD" step: needs the project's ParGen.xml (message 336 otherwise),
// asks for the name (".gsd" appended unless it ends so), the overwrite question (335), then
// writes the GSD for the input and output lengths.
#include "gui/app/step_windows.h"

namespace gs::gui {

void run_profibus_gsd_step(StepRun& run);

}  // namespace gs::gui
