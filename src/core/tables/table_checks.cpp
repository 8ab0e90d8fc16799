#include "core/tables/table_checks.h"

#include <algorithm>

#include "core/app/catalog.h"
#include "core/app/project_files.h"
#include "core/tables/can_frame_info.h"
#include "core/tables/can_frames.h"
#include "core/tables/table_file.h"
#include "core/tables/table_model.h"
#include "core/tables/table_registry.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"

namespace gs::tables {

namespace {
// The rows of a section the check puts through the rules at most. Every bank table is far smaller
// (the largest holds 1536 entries), so every row the build reads is checked, while a hand-made file
// of millions of rows does not make millions of grid rows.
constexpr int kRowsCheckedAtMost = 65536;
// The positions the build reads of an info file: bytes 1 .. Dimension of every row that has its
// frame, each strictly. The info editor shows a text that is not a number as "none" and saves it
// so, while the build stops on it: the check refuses it, naming the row and the byte.
std::optional<Message> info_positions_readable(const TableFileContent& frames, const TableFileContent& info,
                                               int dimension_column) {
  if (frames.sections.empty() || info.sections.empty()) return std::nullopt;
  const auto& frame_rows = frames.section(0).rows;
  const auto& info_rows = info.section(0).rows;
  const std::size_t n = std::min(frame_rows.size(), info_rows.size());
  for (std::size_t i = 0; i < n; ++i) {
    // A Dimension that is not a number fails the frame file's own check.
    const auto dimension = util::parse_int_text(frame_rows[i].at(dimension_column).value_or(""));
    if (!dimension) continue;
    for (int k = 1; k <= 8 && k <= *dimension; ++k) {
      const auto text = info_rows[i].at(k);
      if (text && util::parse_int_text(*text)) continue;
      const std::string byte = "B" + std::to_string(k);
      return Message{-1,
                     "Row " + std::to_string(i + 1) + ": " +
                         (text ? byte + " " + util::quoted(*text) + " is not a number" : "the row has no " + byte) +
                         ", which its editor shows as none; the build stops on it.",
                     MessageKind::Error};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Message> check_table_document(const TableSchema& schema, const util::XmlDocument& document,
                                            const TableEnv& env, const app::LangTable& texts) {
  const auto content = read_table_document(schema, document);
  if (auto notice = unreadable_notice(schema, content)) return notice;
  // Every row the build reads goes through the editor's rules, the rows the editor cannot hold
  // too; then those rows are named, since the editor would drop them and the build does not.
  auto rows = file_row_counts(content);
  for (auto& n : rows) n = std::min(n, kRowsCheckedAtMost);
  TableModel model(schema, env, rows);
  load_table_content(model, content);
  if (schema.check)
    if (auto failure = schema.check(model, texts)) return failure;
  return rows_beyond_content(schema, env, content);
}

std::optional<Message> check_grid_table_file(const ProjectFileRow& row, const app::FileCheckContext& context) {
  return check_table_document(row.schema(), context.document, row.env_of(context.product.device_type, context.files),
                              context.texts);
}

std::optional<Message> check_can_rec_info_file(const ProjectFileRow&, const app::FileCheckContext& context) {
  const int device_type = context.product.device_type;
  const auto frames = read_table_file(can_rec_frames_schema(), context.files.File_CAN_Rec_Frames);
  const auto rows = read_table_document(can_rec_info_schema(), context.document);
  if (auto failure = info_positions_readable(frames, rows, kRecDimension)) return failure;
  const auto info = load_frame_info(
      InfoSide::Receive, Num_Byte_Max(InfoSide::Receive, device_type, context.files.File_ParGen), frames, rows);
  return Controlla_dati(info, context.texts);
}

std::optional<Message> check_can_send_info_file(const ProjectFileRow&, const app::FileCheckContext& context) {
  return info_positions_readable(read_table_file(can_send_frames_schema(), context.files.File_CAN_Send_Frames),
                                 read_table_document(can_send_info_schema(), context.document), kSendDimension);
}

}  // namespace gs::tables
