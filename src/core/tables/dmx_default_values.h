#pragma once
// The DMX default-value table of the DMX / PROFINET products (DeviceType 22 and 29):
// DMX_Default_Values.xml, one Row per DMX channel in channel order, each with the level the
// gateway drives until other data arrive (Default_Value, 0 to 255) and a mnemonic. The table has
// no key column: its rows are the channels, as many as the project's channel count
// (PROFINET_NB_IN), and every one of them is saved.
#include <optional>

#include "core/message.h"
#include "core/tables/table_model.h"
#include "core/tables/table_schema.h"

namespace gs::app {
class LangTable;
}

namespace gs::tables {

enum DmxColumn { kDmxDefaultValue = 1, kDmxMnemonic = 2 };

// The most channels a DMX universe has, and so the most rows the table and the gateway take.
inline constexpr int kDmxChannels = 512;

const TableSchema& dmx_default_values_schema();

// Every channel's Default Value must be an integer from 0 to 255 (an empty cell fails).
std::optional<Message> Controllo_dati_DMX(const TableModel& model, const app::LangTable& texts);

}  // namespace gs::tables
