#include "core/image/pargen_source.h"

#include "core/image/build.h"
#include "core/image/general_block.h"
#include "core/image/layout.h"
#include "core/image/param_image.h"
#include "core/util/ip_address.h"

namespace gs::image {

ParGenSource::ParGenSource(BuildContext& ctx, const std::filesystem::path& path) : ctx_(&ctx) {
  if (path.empty()) return;
  exists_ = file_present(ctx, doc_.load_file(path), path);
  // Every family has reset its first block by now, and every first block holds the gateway's IP
  // address where the general block does: the warning names the address the bank will hold.
  if (!exists_) ctx.warn(missing_pargen_warning(util::format_ip(get_ip(ctx.image.general, gb::IP_Address))));
}

std::optional<std::string> ParGenSource::text(params::Key key) const {
  if (!exists_) return std::nullopt;
  return util::child_text(doc_.root(), key.c_str());
}

std::int32_t ParGenSource::number(params::Key key, std::int32_t fallback) const {
  const auto value = text(key);
  return ctx_->number_or(pargen_origin(key, value), fallback);
}

bool ParGenSource::flag(params::Key key) const {
  const auto value = text(key);
  return value && *value == "1";
}

ValueOrigin pargen_origin(params::Key key, const std::optional<std::string>& text, bool secret) {
  ValueOrigin origin{"ParGen.xml", key.name()};
  if (text) origin.text = std::string_view(*text);
  origin.secret = secret;
  return origin;
}

namespace {
constexpr std::string_view kMissingPargenLead =
    "The project has no ParGen.xml: the gateway gets the default parameters and the IP address ";
}

std::string missing_pargen_warning(std::string_view address) {
  return std::string(kMissingPargenLead) + std::string(address) + ", and may no longer be reachable over the network.";
}

bool is_missing_pargen_warning(std::string_view text) { return text.starts_with(kMissingPargenLead); }

}  // namespace gs::image
