#pragma once
// The main window's "EDS File" step: asks for the file (SaveEDS, starting in the project folder)
// and writes the project's CANopen EDS there, replacing a file of that name.
#include "gui/app/step_windows.h"

namespace gs::gui {

void run_canopen_eds_step(StepRun& run);

}  // namespace gs::gui
