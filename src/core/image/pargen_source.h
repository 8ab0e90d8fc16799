#pragma once
// ParGen.xml as the bank builders read it: keys looked up by element name under the root, each
// builder applying its own defaults (the communication window's defaults are not the bank's).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/params/key_names.h"
#include "core/util/xml.h"

namespace gs::image {

class BuildContext;
struct ValueOrigin;

class ParGenSource {
 public:
  // Reads `path` when it exists. A file that exists but is not a readable, well-formed document
  // stops the build: building from defaults would flash a gateway with an address the engineer
  // never chose. A project without the file builds from the defaults, with a warning that says
  // so (the gateway's address becomes 0.0.0.0).
  ParGenSource(BuildContext& ctx, const std::filesystem::path& path);

  bool exists() const { return exists_; }
  // The element text exactly as stored; nothing when the element is missing.
  std::optional<std::string> text(params::Key key) const;
  // Numeric key: the integer-text rule; `fallback` for a missing or blank element, and for a text
  // that is not a number (with a warning).
  std::int32_t number(params::Key key, std::int32_t fallback) const;
  // Flag key: set only for exactly "1".
  bool flag(params::Key key) const;

 private:
  BuildContext* ctx_;
  util::XmlDocument doc_;
  bool exists_ = false;
};

// The origin of a ParGen.xml key for the messages; `text` must outlive it.
ValueOrigin pargen_origin(params::Key key, const std::optional<std::string>& text, bool secret = false);

// The warning of a build without ParGen.xml, naming the IP address the gateway gets instead.
std::string missing_pargen_warning(std::string_view address);
bool is_missing_pargen_warning(std::string_view text);

}  // namespace gs::image
