/*
 * Finds the language files offered for choice, counts the pages they fill, finds each language's
 * flag picture and derives which connection controls are enabled.
 */
#include "core/app/language_files.h"

#include <algorithm>

#include "core/util/strings.h"

namespace fs = std::filesystem;

namespace gs::app {

std::vector<std::string> language_names(const fs::path& language_dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // With an error_code, a folder that cannot be opened gives an empty list. A failing step stops
  // the loop, keeping the names found so far.
  for (fs::directory_iterator it(language_dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".lng") continue;
    std::error_code st_ec;
    const auto status = it->status(st_ec);
    if (st_ec || !fs::is_regular_file(status)) continue;
    constexpr auto write_bits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // A file with none of the owner, group or other write bits set is left out.
    if ((status.permissions() & write_bits) == fs::perms::none) continue;  // read-only
    names.push_back(p.stem().string());
  }
  // Stable sort: names equal apart from letter case keep the directory's order.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return util::to_lower_ascii(a) < util::to_lower_ascii(b);
  });
  return names;
}

// Rounds up: 0 languages give 0 pages, 6 give 1, 7 give 2.
int language_page_count(int languages) { return (languages + Languages_Per_Page - 1) / Languages_Per_Page; }

fs::path flag_picture(const fs::path& language_dir, const std::string& name) {
  std::error_code ec;
  const fs::path own = language_dir / (name + ".bmp");
  if (fs::is_regular_file(own, ec)) return own;
  const fs::path fallback = language_dir / "DefaultFlag.bmp";
  if (fs::is_regular_file(fallback, ec)) return fallback;
  return {};
}

ConnectionEnabling connection_enabling(bool internet_ticked, bool update_ticked) {
  const bool update_box = internet_ticked;
  // The check button needs both ticks: internet on and update off gives {true, false}.
  return {update_box, update_box && update_ticked};
}

}  // namespace gs::app
