#pragma once
// Configurations (projects): folders under PROJECTS, created, listed and opened by name.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"

namespace gs::app {

class LangTable;

// New Configuration: checks the name and creates PROJECTS/<name> and its "bin" folder.
// Messages: 45 for a name that is empty or only blanks, 44 when the folder exists, 43 when the
// folder cannot be created, and also 43 for a name that is not a valid project name (below): such
// a name creates nothing. On success returns nothing and `created_dir` is the folder.
std::optional<Message> create_project(const std::filesystem::path& projects_dir, const std::string& name,
                                      const LangTable& texts, std::filesystem::path* created_dir = nullptr);

// True when the name stays a single folder inside PROJECTS.
bool is_plain_folder_name(const std::string& name);

// The one rule for a configuration's name, wherever a name is taken (New Configuration, the
// Open Configuration list, the remembered project, the command line): a plain folder name that
// neither begins nor ends with a blank or a control character (such a name looks like another
// one, or like nothing, in every list).
bool is_valid_project_name(const std::string& name);

// Every subfolder of PROJECTS whose name is a valid project name, in the order the file system
// lists them.
std::vector<std::string> list_projects(const std::filesystem::path& projects_dir);

// The entry to preselect in Open Configuration: the first name equal, without regard to letter
// case, to the part of `project_dir` after `projects_dir` + separator; else the first entry;
// nothing for an empty list.
std::optional<std::size_t> preselected_project(const std::vector<std::string>& names,
                                               const std::filesystem::path& projects_dir,
                                               const std::filesystem::path& project_dir);

// Select_Type for products 18 and 19: 1 when ParGen.xml does not exist, else its SNMP_MapType
// (0 when missing or not a number, 1 when the file cannot be read). The SNMP steps are enabled
// when the result is 1.
int Select_Type(const std::filesystem::path& file_pargen);

// The SNMP map type of a product's project, one rule for the editors, the bank compiler and the
// updater hand-off, so that firmware and banks agree: 1 is the dynamic map (the SNMP access table
// describes the objects), anything else the fixed map. A product that always uses the dynamic map
// gives 1, a product without a map type 0; the others read ParGen.xml as Select_Type does.
int snmp_map_type(int device_type, const std::filesystem::path& file_pargen);
// The same rule over a ParGen.xml already read: whether it exists, and the text of SNMP_MapType
// (nothing when the element is missing).
int snmp_map_type(int device_type, bool pargen_exists, std::optional<std::string_view> map_type_text);

}  // namespace gs::app
