/*
 * Reads and writes the remembered settings as an XML document with root Conf_Settings. Each value
 * sits in its own container element, and the four flags share the lastinternet container. Loading
 * starts from the Settings defaults and replaces only what it finds; saving builds a fresh
 * document holding every value.
 */
#include "core/app/settings.h"

#include "core/util/xml.h"

namespace gs::app {

namespace {
// A null parent yields a null node, so value needs no separate check for a missing container.
util::XmlNode child(util::XmlNode parent, const char* name) { return parent ? parent.child(name) : util::XmlNode{}; }

std::optional<std::string> value(util::XmlNode root, const char* container, const char* element) {
  return util::child_text(child(root, container), element);
}

// Only the exact text "1" counts as on; "true" or "yes" read as off.
bool flag(util::XmlNode root, const char* element) { return value(root, "lastinternet", element) == "1"; }
}  // namespace

Settings load_settings(const std::filesystem::path& file) {
  std::string ignored;
  // The problem text is discarded, so an unreadable file silently gives the defaults here.
  return load_settings(file, ignored);
}

Settings load_settings(const std::filesystem::path& file, std::string& problem) {
  Settings s;
  util::XmlDocument doc;
  const auto loaded = doc.load_file(file);
  // Only an unreadable file is reported; a missing or malformed file takes the defaults without a
  // problem.
  if (loaded.status == util::XmlLoadResult::Status::Unreadable)
    problem = file.string() + " cannot be read (" + loaded.error + "): the default settings are used.";
  if (!loaded.ok()) return s;
  const auto root = doc.root();
  s.project_name = value(root, "lastproj", "projectname").value_or("");
  // These fallbacks repeat the Settings member defaults, so a missing element gives the same value
  // as a missing file.
  s.last_ip = value(root, "lastipadd", "ipaddress").value_or("192.168.2.205");
  s.language_name = value(root, "lastlang", "language").value_or("English");
  s.enable_internet = flag(root, "enable_internet");
  s.enable_update = flag(root, "enable_update");
  s.enable_jump_field_tables = flag(root, "enable_jump_field_tables");
  s.double_click_auto_size = flag(root, "Double_Click_Auto_Size");
  return s;
}

std::string save_settings(const std::filesystem::path& file, const Settings& s) {
  util::XmlDocument doc;
  auto root = doc.reset("Conf_Settings");
  util::append_text_element(root.append_child("lastproj"), "projectname", s.project_name);
  util::append_text_element(root.append_child("lastipadd"), "ipaddress", s.last_ip);
  util::append_text_element(root.append_child("lastlang"), "language", s.language_name);
  auto flags = root.append_child("lastinternet");
  // Flags are written as "1" or "0", and flag() reads "1" back as on.
  auto bit = [](bool on) { return on ? "1" : "0"; };
  util::append_text_element(flags, "enable_internet", bit(s.enable_internet));
  util::append_text_element(flags, "enable_update", bit(s.enable_update));
  util::append_text_element(flags, "enable_jump_field_tables", bit(s.enable_jump_field_tables));
  util::append_text_element(flags, "Double_Click_Auto_Size", bit(s.double_click_auto_size));
  // The string from save_file is returned unchanged; it is empty on success.
  return doc.save_file(file);
}

}  // namespace gs::app
