#include <gtest/gtest.h>

#include "core/app/version_check.h"

using gs::app::Check_Version;
using gs::app::version_number;

TEST(VersionCheck, VersionNumberOfTexts) {
  struct Case {
    const char* text;
    std::optional<int> number;
  };
  const Case cases[] = {
      {"1.000", 1000},         {"VER. 1.203", 1203},
      {"VER.  1.203 ", 1203},  {"1.001", 1001},
      {"9.999", 9999},         {"1.0012", 1001},
      {"1-203", 1203},  // the point is skipped unchecked
      {"1.20", std::nullopt},  {"", std::nullopt},
      {"VER. ", std::nullopt}, {"VER. a.bcd", std::nullopt},
      {"1.2x3", std::nullopt}, {"VER.1.203", std::nullopt},  // no blank: "VER.1" is read
  };
  for (const auto& c : cases) EXPECT_EQ(version_number(c.text), c.number) << '"' << c.text << '"';
}

TEST(VersionCheck, AnswerAgainstLocalVersion) {
  struct Case {
    const char* answer;
    const char* local;
    bool newer;
  };
  const Case cases[] = {
      {"VER. 1.001", "1.000", true},
      {"ver. 1.001", "1.001", false},  // lower case, equal
      {"ver. 1.002", "1.001", true},
      {"1.001", "1.000", true},        // no blank: read whole
      {"VER. 0.000", "0.000", false},  // "none published", even against a lower version text
      {"ver. 0.000", "1.000", false},
      {"  VER. 2.000\r\n", "1.811", true},
      {"VER. 1.000", "1.811", false},  // older
      {"VER. 1.811", "1.811", false},  // equal
      {"", "1.000", false},            // failed request
      {"   ", "1.000", false},
      {"<html>Not Found</html>", "1.000", false},
      {"VER. 2.000", "garbage", false},  // the local version must be a number as well
  };
  for (const auto& c : cases)
    EXPECT_EQ(Check_Version(c.answer, c.local), c.newer) << '"' << c.answer << "\" vs " << c.local;
}
