#include "core/image/pargen_source.h"

#include "core/image/build.h"
#include "core/util/int_text.h"

namespace gs::image {

ParGenSource::ParGenSource(const BuildContext& ctx, const std::filesystem::path& path) {
  if (path.empty()) return;
  exists_ = file_present(ctx, doc_.load_file(path), path);
}

std::optional<std::string> ParGenSource::text(const char* key) const {
  if (!exists_) return std::nullopt;
  return util::child_text(doc_.root(), key);
}

std::int32_t ParGenSource::number(const char* key, std::int32_t fallback) const {
  const auto value = text(key);
  if (!value) return fallback;
  return util::parse_int_text(*value).value_or(fallback);
}

bool ParGenSource::flag(const char* key) const {
  const auto value = text(key);
  return value && *value == "1";
}

}  // namespace gs::image
