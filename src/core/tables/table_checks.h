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

// A grid table's document through the editor's load and check pass. A document holding none of
// the table's sections gives the warning the editor shows when it opens (it would show an empty
// table, and OK would replace the file).
std::optional<Message> check_table_document(const TableSchema& schema, const util::XmlDocument& document,
                                            const TableEnv& env, const app::LangTable& texts);

struct ProjectFileRow;

// A grid table's file: its row's schema laid out for the row's environment, then the schema's
// check pass.
std::optional<Message> check_grid_table_file(const ProjectFileRow& row, const app::FileCheckContext& context);
// ModbusM_SetAccess.xml on the products whose main window has its editor (not on 2004).
std::optional<Message> check_modbus_master_access_file(const ProjectFileRow& row, const app::FileCheckContext& context);
// CAN_Rec_Info.xml beside the project's CAN_Rec_Frames.xml: positions owned twice (Controlla_dati).
std::optional<Message> check_can_rec_info_file(const ProjectFileRow& row, const app::FileCheckContext& context);

}  // namespace gs::tables
