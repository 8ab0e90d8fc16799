#pragma once
// The environment a table editor lays its grids out for: the product and the ParGen.xml values
// that decide columns, read afresh at every show.
#include <filesystem>

#include "core/tables/table_schema.h"

namespace gs::tables {

// SNMP_MapType by the one map-type rule (app::snmp_map_type). The Modbus master's exchange sizes:
// on the PROFINET / Modbus master products the read positions span MODBUS_MASTER_NB_OUT bytes and
// the write positions MODBUS_MASTER_NB_IN bytes (512 when ParGen.xml, the element or its number is
// missing); the PROFINET / Modbus TCP master product likewise from MODBUS_TCP_MASTER_NB_OUT and
// MODBUS_TCP_MASTER_NB_IN; the SNMP products have 1024 bytes each way. The DMX products' channel
// count from PROFINET_NB_IN (512 when missing or not a number; kept within 0 to 512).
TableEnv read_table_env(int device_type, const std::filesystem::path& file_pargen);

// The largest exchange size an editor lays out: a position is a 16-bit field of the gateway's
// access record, so a larger size from a hand-edited ParGen.xml cannot be used anyway, and would
// only make a position list of millions of entries.
inline constexpr int kMaxExchangeSize = 65536;

}  // namespace gs::tables
