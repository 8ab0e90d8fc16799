#pragma once
// The remembered settings in Gatesmith.xml beside the executable.
#include <filesystem>
#include <string>

namespace gs::app {

struct Settings {
  std::string project_name;               // lastproj/projectname
  std::string last_ip = "192.168.2.205";  // lastipadd/ipaddress
  std::string language_name = "English";  // lastlang/language
  bool enable_internet = false;           // lastinternet/enable_internet
  bool enable_update = false;             // lastinternet/enable_update
  bool enable_jump_field_tables = false;  // lastinternet/enable_jump_field_tables
  bool double_click_auto_size = false;    // lastinternet/Double_Click_Auto_Size

  // The update-check timer runs only while both connection flags are on.
  bool update_timer_enabled() const { return enable_internet && enable_update; }

  friend bool operator==(const Settings&, const Settings&) = default;
};

// Reads the file; every value that is missing (or a file that is missing or not well-formed)
// takes its fallback. Never fails.
Settings load_settings(const std::filesystem::path& file);
// The same; a file that exists but is not read (not a regular file, too large, unreadable) is not
// taken as missing: `problem` says so, naming the file, and the fallbacks are used.
Settings load_settings(const std::filesystem::path& file, std::string& problem);

// Save_Setting: writes a new document with every value and replaces the file atomically.
// Returns an empty string on success, else the system's reason (the old file stays).
std::string save_settings(const std::filesystem::path& file, const Settings& settings);

}  // namespace gs::app
