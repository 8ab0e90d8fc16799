#pragma once
// The checks of the table files in the project check, named by their rows in the registry of
// project files (table_registry.cpp): each file is loaded as its editor loads it and put through
// the editor's check pass on OK.
#include <optional>

#include "core/app/file_check.h"
#include "core/message.h"
#include "core/tables/table_schema.h"

namespace gs::util {
class XmlDocument;
}

namespace gs::tables {

// A grid table's document through the editor's check pass, over every row the build reads (not
// only the rows the editor's grid holds), then `rows_beyond_content`: rows the editor would not
// keep fail too. A document holding none of the table's sections gives the warning the editor
// shows when it opens (it would show an empty table, and OK would replace the file).
std::optional<Message> check_table_document(const TableSchema& schema, const util::XmlDocument& document,
                                            const TableEnv& env, const app::LangTable& texts);

struct ProjectFileRow;

// A grid table's file: its row's schema laid out for the row's environment, then the schema's
// check pass.
std::optional<Message> check_grid_table_file(const ProjectFileRow& row, const app::FileCheckContext& context);
// CAN_Rec_Info.xml beside the project's CAN_Rec_Frames.xml: a position of a byte the frame has that
// is not a number (the build reads them strictly), then positions owned twice (Controlla_dati).
std::optional<Message> check_can_rec_info_file(const ProjectFileRow& row, const app::FileCheckContext& context);
// CAN_Send_Info.xml beside the project's CAN_Send_Frames.xml: a position of a byte the frame has
// that is not a number.
std::optional<Message> check_can_send_info_file(const ProjectFileRow& row, const app::FileCheckContext& context);

}  // namespace gs::tables
