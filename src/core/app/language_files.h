#pragma once
// The languages offered by Software Options: the .lng files in LANGUAGE, their pages of six and
// their flag pictures.
#include <filesystem>
#include <string>
#include <vector>

namespace gs::app {

constexpr int Languages_Per_Page = 6;

// The names (without ".lng") of the ordinary, writable files LANGUAGE/*.lng, sorted without
// regard to letter case. Folders and read-only files are skipped.
std::vector<std::string> language_names(const std::filesystem::path& language_dir);

// Number of language pages: (languages + 5) div 6.
int language_page_count(int languages);

// The flag of a language: LANGUAGE/<name>.bmp, else LANGUAGE/DefaultFlag.bmp, else empty.
std::filesystem::path flag_picture(const std::filesystem::path& language_dir, const std::string& name);

// The enabling of the connection fields from the two connection tick boxes.
struct ConnectionEnabling {
  bool update_box;    // "Check Software Update at Start of Program"
  bool check_button;  // "Check Available Update"
};
ConnectionEnabling connection_enabling(bool internet_ticked, bool update_ticked);

}  // namespace gs::app
