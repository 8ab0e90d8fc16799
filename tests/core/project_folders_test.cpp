/*
 * Tests how the program's folders are chosen and prepared. choose_program_folders picks the
 * executable and data folders from where the program runs, the --exe-dir option, XDG_DATA_HOME and
 * the home folder. prepare_program_folders then creates the data folder for an installed run and
 * copies the packaged language files into it. An installed run has share/gatesmith/LANGUAGE beside
 * its bin folder and no --exe-dir. Every other run keeps its own folder and prepares nothing.
 */
#include <gtest/gtest.h>

#include "core/project/app_state.h"
#include "core/project/folders.h"
#include "test_support.h"

namespace fs = std::filesystem;
using gs::project::FolderInputs;

namespace {

// A temporary folder holding both shapes a program can run in: a build tree and an installed
// tree (usr/bin with usr/share/gatesmith/LANGUAGE beside it).
struct Layouts {
  // Declared before the paths, so it is constructed first and each path below can be built from
  // it.
  gs::test::TempDir root;
  fs::path build_dir = root / "build/src/gui";
  fs::path installed_bin = root / "usr/bin";
  fs::path packaged_language = root / "usr/share/gatesmith/LANGUAGE";
  fs::path lone_bin = root / "opt/bin";  // a bin folder without share/gatesmith beside it
  fs::path home = root / "home/user";

  // Creates every folder, parents included, and three packaged files, so each test has a complete
  // installed layout to copy from.
  Layouts() {
    for (const auto& dir : {build_dir, installed_bin, packaged_language, lone_bin, home}) fs::create_directories(dir);
    gs::test::write_bytes(packaged_language / "English.lng", "STR17 = New Configuration\n");
    gs::test::write_bytes(packaged_language / "English.bmp", "BM-english");
    gs::test::write_bytes(packaged_language / "DefaultFlag.bmp", "BM-default");
  }
};

}  // namespace

// An installed run keeps its data under XDG_DATA_HOME/gatesmith when that value is an absolute
// path, and otherwise under home/.local/share/gatesmith. --exe-dir overrides both and makes the
// run not installed.
TEST(ProgramFolders, ChoiceByPlaceOptionAndEnvironment) {
  Layouts t;
  const fs::path xdg = t.root / "xdg";
  const fs::path option = t.root / "chosen";
  struct Case {
    const char* what;
    FolderInputs inputs;
    fs::path exe_dir;
    fs::path packaged_language;  // empty: not an installed run
  };
  // Inputs in the order the cases give them: the program's folder, the --exe-dir value (an empty
  // path when absent), XDG_DATA_HOME and the home folder.
  const Case cases[] = {
      {"build tree", {t.build_dir, {}, xdg.string(), t.home.string()}, t.build_dir, {}},
      {"build tree, --exe-dir", {t.build_dir, option, xdg.string(), t.home.string()}, option, {}},
      {"installed, XDG_DATA_HOME set",
       {t.installed_bin, {}, xdg.string(), t.home.string()},
       xdg / "gatesmith",
       t.packaged_language},
      {"installed, XDG_DATA_HOME unset",
       {t.installed_bin, {}, "", t.home.string()},
       t.home / ".local/share/gatesmith",
       t.packaged_language},
      {"installed, XDG_DATA_HOME relative (ignored)",
       {t.installed_bin, {}, "relative/data", t.home.string()},
       t.home / ".local/share/gatesmith",
       t.packaged_language},
      {"installed, XDG_DATA_HOME set, no home",
       {t.installed_bin, {}, xdg.string(), ""},
       xdg / "gatesmith",
       t.packaged_language},
      {"installed, --exe-dir", {t.installed_bin, option, xdg.string(), t.home.string()}, option, {}},
      {"bin folder without share/gatesmith", {t.lone_bin, {}, xdg.string(), t.home.string()}, t.lone_bin, {}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto folders = gs::project::choose_program_folders(c.inputs, error);
    // A failed choice stops the test here, so the lines below never read an empty result.
    ASSERT_TRUE(folders) << c.what << ": " << error;
    EXPECT_EQ(folders->exe_dir, c.exe_dir) << c.what;
    EXPECT_EQ(folders->packaged_language_dir, c.packaged_language) << c.what;
    // installed() holds exactly in the cases that expect a packaged LANGUAGE folder.
    EXPECT_EQ(folders->installed(), !c.packaged_language.empty()) << c.what;
  }

  // An installed program with neither XDG_DATA_HOME nor a home folder has nowhere to go.
  std::string error;
  EXPECT_FALSE(gs::project::choose_program_folders({t.installed_bin, {}, "", ""}, error));
  // The error names --exe-dir as the way to pick a folder by hand.
  EXPECT_NE(error.find("--exe-dir"), std::string::npos) << error;
}

TEST(ProgramFolders, InstalledStartCreatesDataFolderAndKeepsUserLanguageFiles) {
  Layouts t;
  std::string error;
  const auto folders = gs::project::choose_program_folders({t.installed_bin, {}, "", t.home.string()}, error);
  ASSERT_TRUE(folders) << error;
  const fs::path data = t.home / ".local/share/gatesmith";

  // First start: the data folder and its missing parents appear, private to the user, and
  // LANGUAGE holds the packaged files.
  ASSERT_EQ(gs::project::prepare_program_folders(*folders), "");
  const auto state = gs::project::start_up(gs::app::product(34), folders->exe_dir);
  for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE"}) EXPECT_TRUE(fs::is_directory(data / sub)) << sub;
  for (const fs::path& dir : {t.home / ".local", t.home / ".local/share", data})
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all) << dir;
  EXPECT_EQ(gs::test::read_bytes(data / "LANGUAGE/English.bmp"), "BM-english");
  EXPECT_EQ(gs::test::read_bytes(data / "LANGUAGE/DefaultFlag.bmp"), "BM-default");
  EXPECT_EQ(state.Language_Dir, data / "LANGUAGE");
  EXPECT_EQ(state.settings_file(), data / "Gatesmith.xml");
  // Nothing is written beside the installed program.
  EXPECT_TRUE(fs::is_empty(t.installed_bin));

  // The user edits one file, removes another and adds a language; the package brings a new flag.
  gs::test::write_bytes(data / "LANGUAGE/English.lng", "STR17 = Edited\n");
  fs::remove(data / "LANGUAGE/DefaultFlag.bmp");
  gs::test::write_bytes(data / "LANGUAGE/Italiano.lng", "STR17 = Nuova Configurazione\n");
  gs::test::write_bytes(t.packaged_language / "Deutsch.bmp", "BM-deutsch");
  // A link named like a temporary copy points at a missing target, and the package has a file of
  // that name.
  fs::create_symlink(data / "nowhere", data / "LANGUAGE/English.bmp.tmp");
  gs::test::write_bytes(t.packaged_language / "English.bmp.tmp", "packaged");

  // The second start copies only what the data folder lacks: the edited and the added files stay,
  // and the removed flag and the new packaged flag arrive.
  ASSERT_EQ(gs::project::prepare_program_folders(*folders), "");
  EXPECT_EQ(gs::test::read_bytes(data / "LANGUAGE/English.lng"), "STR17 = Edited\n");
  EXPECT_EQ(gs::test::read_bytes(data / "LANGUAGE/Italiano.lng"), "STR17 = Nuova Configurazione\n");
  EXPECT_EQ(gs::test::read_bytes(data / "LANGUAGE/DefaultFlag.bmp"), "BM-default");
  EXPECT_EQ(gs::test::read_bytes(data / "LANGUAGE/Deutsch.bmp"), "BM-deutsch");
  EXPECT_TRUE(fs::is_symlink(data / "LANGUAGE/English.bmp.tmp"));  // a link of the user's is not written through
  EXPECT_FALSE(fs::exists(data / "nowhere"));
}

TEST(ProgramFolders, RunsThatAreNotInstalledPrepareNothing) {
  Layouts t;
  const fs::path option = t.root / "chosen";
  for (const auto& inputs : {FolderInputs{t.build_dir, {}, "", t.home.string()},
                             FolderInputs{t.installed_bin, option, "", t.home.string()}}) {
    std::string error;
    const auto folders = gs::project::choose_program_folders(inputs, error);
    ASSERT_TRUE(folders) << error;
    EXPECT_EQ(gs::project::prepare_program_folders(*folders), "");
  }
  // Such runs create nothing: no chosen folder, no .local under home, no LANGUAGE copy in the
  // build tree.
  EXPECT_FALSE(fs::exists(option));
  EXPECT_FALSE(fs::exists(t.home / ".local"));
  EXPECT_FALSE(fs::exists(t.build_dir / "LANGUAGE"));
}

TEST(ProgramFolders, DataFolderThatCannotBeCreatedIsReported) {
  Layouts t;
  gs::test::write_bytes(t.home / ".local", "a file where a folder should be");
  std::string error;
  const auto folders = gs::project::choose_program_folders({t.installed_bin, {}, "", t.home.string()}, error);
  // The choice still succeeds; only the preparation meets the file and reports it.
  ASSERT_TRUE(folders) << error;
  const std::string problem = gs::project::prepare_program_folders(*folders);
  EXPECT_NE(problem.find("cannot create"), std::string::npos) << problem;
}
