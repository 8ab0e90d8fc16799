#include "core/image/pargen_source.h"

#include "core/image/build.h"

namespace gs::image {

ParGenSource::ParGenSource(BuildContext& ctx, const std::filesystem::path& path) : ctx_(&ctx) {
  if (path.empty()) return;
  exists_ = file_present(ctx, doc_.load_file(path), path);
  if (!exists_) ctx.warn(missing_pargen_warning());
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

std::string missing_pargen_warning() {
  return "The project has no ParGen.xml: the gateway gets the default parameters and the IP address 0.0.0.0, "
         "and may no longer be reachable over the network.";
}

}  // namespace gs::image
