/*
 * Checks parse_int_text against a table of texts. Each case gives the int32 it expects, or nullopt
 * for a refusal. The cases cover decimal, hexadecimal written with $, 0x or x, signs, leading
 * blanks and the 32-bit limits. case_name turns each text into the parameter name gtest shows.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "core/util/int_text.h"

using gs::util::parse_int_text;

namespace {
struct IntCase {
  const char* text;
  std::optional<std::int32_t> expected;
};

// The case's text spelt with the letters a test name may hold: "-$10" is "minus_dollar10".
std::string case_name(std::string_view text) {
  if (text.empty()) return "empty";
  std::string name;
  for (char c : text) {
    // Cast to unsigned char, because isalnum is undefined for negative char values.
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += c;
    else if (c == '$')
      name += "dollar";
    else if (c == '+')
      name += "plus_";
    else if (c == '-')
      name += "minus_";
    else if (c == '.')
      name += "_dot_";
    else
      name += '_';
  }
  return name;
}

class IntTextRule : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntTextRule, ReadsTheValueOrRefuses) {
  EXPECT_EQ(parse_int_text(GetParam().text), GetParam().expected) << "text: \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntTextRule,
    ::testing::Values(IntCase{"0", 0}, IntCase{"42", 42}, IntCase{"   42", 42}, IntCase{"+7", 7}, IntCase{"-7", -7},
                      IntCase{"$7FF", 0x7FF}, IntCase{"0x800", 0x800}, IntCase{"0X1fffffff", 0x1FFFFFFF},
                      IntCase{"x10", 16}, IntCase{"X10", 16}, IntCase{"-$10", -16},
                      IntCase{"$FFFFFFFF", -1},  // 32-bit hexadecimal is a signed value
                      IntCase{"$80000000", INT32_MIN}, IntCase{"$100000000", std::nullopt},  // more than 32 bits
                      IntCase{"007", 7}, IntCase{"999999999", 999999999}, IntCase{"1000000000", 1000000000},
                      IntCase{"2147483647", INT32_MAX}, IntCase{"-2147483648", INT32_MIN},
                      IntCase{"2147483648", std::nullopt}, IntCase{"", std::nullopt}, IntCase{"   ", std::nullopt},
                      IntCase{"12 ", std::nullopt},  // nothing may follow the digits
                      IntCase{"1.5", std::nullopt}, IntCase{"abc", std::nullopt}, IntCase{"$", std::nullopt},
                      IntCase{"0x", std::nullopt}, IntCase{"--1", std::nullopt}, IntCase{"+", std::nullopt},
                      IntCase{"$G1", std::nullopt}, IntCase{"1e3", std::nullopt}),
    [](const ::testing::TestParamInfo<IntCase>& info) { return case_name(info.param.text); });
}  // namespace
