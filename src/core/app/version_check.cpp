/*
 * Turns version texts into four-digit numbers and compares the server's answer with the running
 * version; the page paths are fixed strings.
 */
#include "core/app/version_check.h"

#include "core/util/strings.h"

namespace gs::app {

std::optional<int> version_number(std::string_view text) {
  const auto blank = text.find(' ');
  if (blank != std::string_view::npos) text = text.substr(blank + 1);
  text = util::trim(text);
  if (text.size() < 5) return std::nullopt;
  int number = 0;
  // The character at index 1 is never checked, so "1.203" and "1,203" both give 1203. Characters
  // after index 4 are ignored.
  for (const std::size_t i : {0u, 2u, 3u, 4u}) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

bool Check_Version(std::string_view answer, std::string_view local_version) {
  const std::string reply = util::to_upper_ascii(util::trim(answer));
  // Upper-casing first lets "ver. 0.000" match the no-version answer too.
  if (reply.empty() || reply == "VER. 0.000") return false;
  const auto local = version_number(local_version);
  const auto remote = version_number(reply);
  // Local "1.203" against "VER. 1.210" compares 1203 < 1210, so a newer version is reported. An
  // unreadable text on either side gives false.
  return local && remote && *local < *remote;
}

std::string version_query_path() { return "/home/download/GetversionSW.asp"; }
std::string download_page_path() { return "/Home/download/download.asp"; }
std::string home_page_path() { return "/HOME/default.asp"; }

}  // namespace gs::app
