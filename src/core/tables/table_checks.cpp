#include "core/tables/table_checks.h"

#include "core/tables/table_file.h"
#include "core/tables/table_model.h"

namespace gs::tables {

std::optional<Message> check_table_file(const TableSpec& spec, const std::filesystem::path& file, const TableEnv& env,
                                        const app::LangTable& texts) {
  TableModel model(spec, env);
  const auto loaded = load_table(model, file);
  if (!loaded.file_exists) return std::nullopt;
  if (loaded.notice && loaded.rows_beyond_capacity == 0) return loaded.notice;
  return spec.check ? spec.check(model, texts) : std::nullopt;
}

std::optional<Message> check_can_rec_info_file(int device_type, const std::filesystem::path& frame_file,
                                               const std::filesystem::path& info_file,
                                               const std::filesystem::path& file_pargen, const app::LangTable& texts) {
  std::error_code ec;
  if (info_file.empty() || !std::filesystem::exists(info_file, ec)) return std::nullopt;
  const auto info =
      load_frame_info(InfoSide::Receive, Num_Byte_Max(InfoSide::Receive, device_type, file_pargen), frame_file, info_file);
  return Controlla_dati(info, texts);
}

}  // namespace gs::tables
