// The Gatesmith desktop program.
#include "gui/app/program.h"

int main(int argc, char** argv) { return gs::gui::run_program(argc, argv); }
