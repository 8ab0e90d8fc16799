#pragma once
// The checks of the table files as `gatesmith-cli check` runs them: each file is loaded as its
// editor loads it and put through the editor's check pass on OK.
#include <filesystem>
#include <optional>

#include "core/message.h"
#include "core/tables/can_frame_info.h"
#include "core/tables/table_schema.h"

namespace gs::app {
class LangTable;
}

namespace gs::tables {

// A table file: nothing when the file does not exist or passes; the editor's message otherwise.
// A file the editor cannot show (not well-formed, unreadable, holding none of the table's
// sections) gives the warning the editor shows when it opens.
std::optional<Message> check_table_file(const TableSpec& spec, const std::filesystem::path& file, const TableEnv& env,
                                        const app::LangTable& texts);

// CAN_Rec_Info.xml: the positions as the receive info editor loads them beside CAN_Rec_Frames.xml,
// through Controlla_dati. Nothing when the info file does not exist.
std::optional<Message> check_can_rec_info_file(int device_type, const std::filesystem::path& frame_file,
                                               const std::filesystem::path& info_file,
                                               const std::filesystem::path& file_pargen, const app::LangTable& texts);

}  // namespace gs::tables
