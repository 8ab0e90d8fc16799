/*
 * Checks the language table: the built-in English texts, how one .lng line becomes an index and a
 * text, how files in three encodings are read, and the fall-back to English when a language has no
 * file.
 */
#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "test_support.h"

using gs::app::LangTable;

TEST(LangTable, EnglishDefaults) {
  const LangTable t;
  EXPECT_EQ(t[0], "Begin");
  EXPECT_EQ(t[9], "None Configuration Opened ");
  EXPECT_EQ(t[88], " PROFINET ");
  EXPECT_EQ(t[203], "N\xC2\xB0");
  EXPECT_EQ(t[1938], "Error!! The Descriptions must be all differents");
  // These indexes are gaps holding a single blank, and the count below skips them like any other
  // blank entry.
  for (int gap : {642, 645, 1087, 1099, 1104, 1199, 1939, 1999}) EXPECT_EQ(t[gap], " ") << gap;
  int non_blank = 0;
  for (int i = 0; i < gs::app::Lang_Table_Size; ++i) non_blank += t[i] != " ";
  EXPECT_EQ(non_blank, 1255);
  // Index 2000 and a negative index read as empty text, not as a gap.
  EXPECT_EQ(t[2000], "");
  EXPECT_EQ(t[-1], "");
}

TEST(LangTable, LineRules) {
  struct Case {
    const char* line;
    int index;  // -1: the line is ignored
    const char* text;
  };
  // The number runs from STR to the character before '=', and blanks inside it are dropped (STR
  // 7). The text is trimmed and cut at '/#/'. A line is ignored when no text is left, when its
  // prefix is lower case, or when its index is 2000 or below 0. A marker sequence at the start
  // keeps the blanks after it, and the text ends at the next marker.
  const Case cases[] = {
      {"STR17 = Nuova Configurazione", 17, "Nuova Configurazione"},
      {"STR17=Nuova", 1, "Nuova"},  // the character before "=" is a separator
      {"  STR5 = Step 5 /#/ translated  ", 5, "Step 5"},
      {"STR5 = /#/ note", -1, ""},
      {"STR5 = ", -1, ""},
      {"STR60 = a=b", 60, "a=b"},
      {"STR2000 = x", -1, ""},
      {"STR-1 = x", -1, ""},
      {"str5 = x", -1, ""},
      {"STR5 x", -1, ""},
      {"STRx = y", -1, ""},
      {"STR3 = \xC2\xB6  Step \xC2\xB6", 3, "  Step "},
      {"STR3 = a\xC2\xB6"
       "b",
       3, "a"},
      {"\tSTR 7 = seven\r", 7, "seven"},
  };
  for (const auto& c : cases) {
    const auto e = gs::app::parse_lng_line(c.line);
    if (c.index < 0) {
      EXPECT_FALSE(e) << c.line;
      continue;
    }
    ASSERT_TRUE(e) << c.line;
    EXPECT_EQ(e->index, c.index) << c.line;
    EXPECT_EQ(e->text, c.text) << c.line;
  }
}

TEST(LangTable, FileEncodingsAndDuplicates) {
  gs::test::TempDir dir;
  // Windows-1252 without a mark, CR LF line ends, a later line replaces an earlier one.
  gs::test::write_bytes(dir / "LANGUAGE" / "Italiano.lng",
                        "[Header]\r\nSTR17 = Prima\r\nSTR17 = Nuova Configurazione\r\nSTR18 = Apri \x80\r\n");
  // UTF-16 LE with a mark.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("STR19 = Kommunikation \xE4\n")) {
    utf16.push_back(c);
    utf16.push_back('\0');
  }
  gs::test::write_bytes(dir / "LANGUAGE" / "Deutsch.lng", utf16);
  gs::test::write_bytes(dir / "LANGUAGE" / "Utf8.lng",
                        "\xEF\xBB\xBFSTR0 = D\xC3\xA9"
                        "but\n");

  std::string name = "Italiano";
  auto t = gs::app::build_lang_table(dir / "LANGUAGE", name);
  EXPECT_EQ(name, "Italiano");
  EXPECT_EQ(t[17], "Nuova Configurazione");
  // The Windows-1252 byte comes back in its UTF-8 form.
  EXPECT_EQ(t[18], "Apri \xE2\x82\xAC");
  // Index 19 is not in the file, so the English default stays.
  EXPECT_EQ(t[19], "Set Communication");

  name = "Deutsch";
  t = gs::app::build_lang_table(dir / "LANGUAGE", name);
  EXPECT_EQ(t[19], "Kommunikation \xC3\xA4");

  name = "Utf8";
  t = gs::app::build_lang_table(dir / "LANGUAGE", name);
  EXPECT_EQ(t[0],
            "D\xC3\xA9"
            "but");
}

TEST(LangTable, MissingLanguageFallsBackToEnglish) {
  gs::test::TempDir dir;
  std::string name = "Klingon";
  auto t = gs::app::build_lang_table(dir / "LANGUAGE", name);
  // The name passed in is changed to English when its file is missing.
  EXPECT_EQ(name, "English");
  EXPECT_EQ(t[17], "New Configuration");

  // An English.lng file, when present, replaces the built-in English texts it names.
  gs::test::write_bytes(dir / "LANGUAGE" / "English.lng", "STR17 = Fresh Configuration\n");
  name = "Klingon";
  t = gs::app::build_lang_table(dir / "LANGUAGE", name);
  EXPECT_EQ(name, "English");
  EXPECT_EQ(t[17], "Fresh Configuration");
}
