/*
 * Handles the configuration folders under PROJECTS: which names may be used, creating a folder
 * with its "bin" subfolder, and listing and preselecting existing ones. It also decides the SNMP
 * map type of a product. is_plain_folder_name is the base rule, also used for language names by
 * build_lang_table; is_valid_project_name adds the trim check. The map type comes from the
 * product's fixed choice when it has one, otherwise from SNMP_MapType in ParGen.xml, either read
 * from disk or passed in already read.
 */
#include "core/app/projects.h"

#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"
#include "core/util/xml.h"

namespace fs = std::filesystem;

namespace gs::app {

bool is_plain_folder_name(const std::string& name) {
  // Each test rejects a name that would not stay one entry inside the folder: separators of either
  // kind, an embedded NUL, or the self and parent entries.
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
  if (name.find('\0') != std::string::npos) return false;
  // A drive prefix such as "C:" would make the name absolute on Windows.
  if (name.size() >= 2 && name[1] == ':') return false;
  const fs::path p(name);
  // The last test rejects anything the path parser still reads as more than a single relative file
  // name.
  return !p.is_absolute() && !p.has_root_path() && p.filename() == p;
}

bool is_valid_project_name(const std::string& name) {
  // Equal sizes mean trim removed nothing, so "Plant A" passes while " Plant A" and "Plant A "
  // fail.
  return is_plain_folder_name(name) && util::trim(name).size() == name.size();
}

std::optional<Message> create_project(const fs::path& projects_dir, const std::string& name, const LangTable& texts,
                                      fs::path* created_dir) {
  auto error = [&](int index) { return Message{index, texts.text(index), MessageKind::Error}; };
  // The blank check comes first, so "   " gives 45 rather than the 43 of an invalid name.
  if (util::trim(name).empty()) return error(45);
  if (!is_valid_project_name(name)) return error(43);
  const fs::path dir = projects_dir / name;
  std::error_code ec;
  // Anything already at that path, a plain file included, gives 44.
  if (fs::exists(dir, ec)) return error(44);
  if (!fs::create_directory(dir, ec) || ec) return error(43);
  // A failure to create "bin" is ignored; the project still counts as created.
  fs::create_directory(dir / "bin", ec);
  if (created_dir) *created_dir = dir;
  return std::nullopt;
}

std::vector<std::string> list_projects(const fs::path& projects_dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(projects_dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    // Entries whose type cannot be read are skipped, the same as files.
    if (!it->is_directory(type_ec)) continue;
    std::string name = it->path().filename().string();
    if (is_valid_project_name(name)) names.push_back(std::move(name));
  }
  return names;
}

std::optional<std::size_t> preselected_project(const std::vector<std::string>& names, const fs::path& projects_dir,
                                               const fs::path& project_dir) {
  if (names.empty()) return std::nullopt;
  const std::string base = projects_dir.string() + static_cast<char>(fs::path::preferred_separator);
  const std::string dir = project_dir.string();
  // The tail is the text after the projects folder and a separator. With PROJECTS "C:\P" and
  // project "C:\P\Demo" it is "Demo"; a project path shorter than that prefix gives an empty tail.
  const std::string tail = dir.size() >= base.size() ? dir.substr(base.size()) : std::string{};
  for (std::size_t i = 0; i < names.size(); ++i)
    if (util::iequals_ascii(names[i], tail)) return i;
  // When no name matches, the first entry is preselected.
  return 0;
}

int Select_Type(const fs::path& file_pargen) {
  std::error_code ec;
  // A missing or unnamed file gives the dynamic map (1).
  if (file_pargen.empty() || !fs::exists(file_pargen, ec)) return 1;
  util::XmlDocument doc;
  if (!doc.load_file(file_pargen).ok()) return 1;
  const auto text = util::child_text(doc.root(), "SNMP_MapType");
  if (!text) return 0;
  // A value that is not a number reads as the fixed map (0).
  return util::parse_int_text(*text).value_or(0);
}

namespace {

// Whether the product's map type is its own choice; nothing when the product fixes it.
std::optional<int> fixed_map_type(int device_type) {
  const auto* product = find_product(device_type);
  // An unknown product, or one without a map type, gives 0; one that always uses the dynamic map
  // gives 1. Nothing means the product leaves the choice to ParGen.xml.
  if (!product || product->caps.snmp_map == SnmpMap::None) return 0;
  if (product->caps.snmp_map == SnmpMap::AlwaysDynamic) return 1;
  return std::nullopt;
}

}  // namespace

int snmp_map_type(int device_type, const fs::path& file_pargen) {
  if (const auto fixed = fixed_map_type(device_type)) return *fixed;
  return Select_Type(file_pargen);
}

int snmp_map_type(int device_type, bool pargen_exists, std::optional<std::string_view> map_type_text) {
  if (const auto fixed = fixed_map_type(device_type)) return *fixed;
  // Mirrors Select_Type over values already read: no file gives 1, a missing element 0.
  if (!pargen_exists) return 1;
  if (!map_type_text) return 0;
  return util::parse_int_text(*map_type_text).value_or(0);
}

}  // namespace gs::app
