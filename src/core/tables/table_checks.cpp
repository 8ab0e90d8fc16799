#include "core/tables/table_checks.h"

#include "core/app/catalog.h"
#include "core/app/project_files.h"
#include "core/tables/can_frame_info.h"
#include "core/tables/can_frames.h"
#include "core/tables/table_file.h"
#include "core/tables/table_model.h"
#include "core/tables/table_registry.h"

namespace gs::tables {

std::optional<Message> check_table_document(const TableSchema& schema, const util::XmlDocument& document,
                                            const TableEnv& env, const app::LangTable& texts) {
  TableModel model(schema, env);
  const auto loaded = load_table_content(model, read_table_document(schema, document));
  if (!loaded.table_found) return loaded.notice;
  return schema.check ? schema.check(model, texts) : std::nullopt;
}

std::optional<Message> check_grid_table_file(const ProjectFileRow& row, const app::FileCheckContext& context) {
  return check_table_document(row.schema(), context.document, row.env_of(context.product.device_type, context.files),
                              context.texts);
}

std::optional<Message> check_modbus_master_access_file(const ProjectFileRow& row,
                                                       const app::FileCheckContext& context) {
  // The customer edition 2004 has the file but no Set Access step: nothing checks it there.
  if (!context.product.has_step(app::Step::ModM_SetAccess)) return std::nullopt;
  return check_grid_table_file(row, context);
}

std::optional<Message> check_can_rec_info_file(const ProjectFileRow&, const app::FileCheckContext& context) {
  const int device_type = context.product.device_type;
  const auto info = load_frame_info(InfoSide::Receive,
                                    Num_Byte_Max(InfoSide::Receive, device_type, context.files.File_ParGen),
                                    read_table_file(can_rec_frames_schema(), context.files.File_CAN_Rec_Frames),
                                    read_table_document(can_rec_info_schema(), context.document));
  return Controlla_dati(info, context.texts);
}

}  // namespace gs::tables
