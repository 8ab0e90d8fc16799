/*
 * Checks the language-choice helpers: which .lng files are offered, how many pages of six they
 * fill, which flag picture a language gets and which connection controls are enabled.
 */
#include <gtest/gtest.h>

#include "core/app/language_files.h"
#include "test_support.h"

namespace fs = std::filesystem;

TEST(LanguageFiles, ListedSortedWithoutLetterCaseSkippingFoldersAndReadOnlyFiles) {
  gs::test::TempDir dir;
  for (const char* name : {"polski.lng", "Deutsch.lng", "english.lng", "Italiano.lng", "notes.txt", "English.bmp"})
    gs::test::write_bytes(dir / name, "x");
  fs::create_directories(dir / "Folder.lng");
  gs::test::write_bytes(dir / "Locked.lng", "x");
  fs::permissions(dir / "Locked.lng", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Names lose their extension and keep their letter case, as english shows, while sorting ignores
  // case.
  EXPECT_EQ(gs::app::language_names(dir.path()),
            (std::vector<std::string>{"Deutsch", "english", "Italiano", "polski"}));
  EXPECT_TRUE(gs::app::language_names(dir / "missing").empty());
}

TEST(LanguageFiles, PagesOfSix) {
  // Pages are the count divided by six, rounded up: 7 gives 2, 13 gives 3, and none gives 0.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}};
  for (const auto& [languages, pages] : cases) EXPECT_EQ(gs::app::language_page_count(languages), pages) << languages;
}

TEST(LanguageFiles, FlagFallsBackToDefaultFlag) {
  gs::test::TempDir dir;
  // With no picture at all the path is empty; the language's own flag wins over DefaultFlag.bmp.
  EXPECT_TRUE(gs::app::flag_picture(dir.path(), "Italiano").empty());
  gs::test::write_bytes(dir / "DefaultFlag.bmp", "BM");
  EXPECT_EQ(gs::app::flag_picture(dir.path(), "Italiano"), dir / "DefaultFlag.bmp");
  gs::test::write_bytes(dir / "Italiano.bmp", "BM");
  EXPECT_EQ(gs::app::flag_picture(dir.path(), "Italiano"), dir / "Italiano.bmp");
}

TEST(LanguageFiles, ConnectionEnabling) {
  struct Case {
    bool internet, update, update_box, check_button;
  };
  // The update box needs internet; the check button needs both internet and update.
  const Case cases[] = {
      {true, true, true, true}, {true, false, true, false}, {false, true, false, false}, {false, false, false, false}};
  for (const auto& c : cases) {
    const auto e = gs::app::connection_enabling(c.internet, c.update);
    EXPECT_EQ(e.update_box, c.update_box);
    EXPECT_EQ(e.check_button, c.check_button);
  }
}
