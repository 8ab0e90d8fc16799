#pragma once
// Where a run keeps MASTER, PROJECTS, LANGUAGE and Gatesmith.xml (its Exe_Dir), for the desktop
// program and gatesmith-cli alike:
//   --exe-dir DIR        DIR, whatever the program's own place;
//   installed program    its executable in a `bin` folder with `../share/gatesmith` beside it: the
//                        user's data folder, $XDG_DATA_HOME/gatesmith, or
//                        ~/.local/share/gatesmith when XDG_DATA_HOME is unset, empty or relative;
//                        its LANGUAGE folder starts with the packaged language files and flags;
//   anything else        the executable's own folder (the build tree).
#include <filesystem>
#include <optional>
#include <string>

namespace gs::project {

// What the choice reads from the running program and its environment.
struct FolderInputs {
  std::filesystem::path executable_dir;  // the folder of the running executable
  std::filesystem::path exe_dir_option;  // --exe-dir; empty when not given
  std::string xdg_data_home;             // $XDG_DATA_HOME; empty when unset
  std::string home;                      // the user's home folder; empty when it cannot be told
};

struct ProgramFolders {
  std::filesystem::path exe_dir;                // Exe_Dir: MASTER, PROJECTS, LANGUAGE, Gatesmith.xml
  std::filesystem::path packaged_language_dir;  // share/gatesmith/LANGUAGE of an installed program, else empty

  bool installed() const { return !packaged_language_dir.empty(); }
};

// The folders of a run by the rule above. Nothing, with `error` set, when an installed program
// has neither XDG_DATA_HOME nor a home folder to keep its files in.
std::optional<ProgramFolders> choose_program_folders(const FolderInputs& inputs, std::string& error);

// The inputs of the running program: its executable's folder (argv[0] where the system cannot
// say), the environment's XDG_DATA_HOME and HOME (the password database when HOME is unset).
FolderInputs folder_inputs_of_this_program(const char* argv0, std::filesystem::path exe_dir_option);

// For an installed program: creates the data folder (missing parents too, readable only by the
// user) and its LANGUAGE folder, and copies in every packaged language file or flag that LANGUAGE
// does not hold yet; what is there, added or edited by the user, is never replaced. Other runs
// need nothing here (start-up creates the three folders beside the executable). Returns what
// could not be done, empty when all went well.
std::string prepare_program_folders(const ProgramFolders& folders);

// The folder of the running executable (argv[0] as a fallback where the system cannot say).
std::filesystem::path executable_dir(const char* argv0);

}  // namespace gs::project
