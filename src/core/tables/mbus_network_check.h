#pragma once
// The M-Bus network (M_Bus.xml) in the project check: the file read as the network editor reads
// it, then the editor's OK (the addresses it could not read, the byte count against the
// product's limit) and, on the M-Bus / SNMP product, the check of the network's SNMP access
// window. The editor's settings come from ParGen.xml, which is why this sits in tables.
#include <filesystem>
#include <optional>
#include <vector>

#include "core/app/file_check.h"
#include "core/mbus/network.h"
#include "core/message.h"

namespace gs::app {
class LangTable;
}

namespace gs::tables {

struct ProjectFileRow;

// What the network editor reads from ParGen.xml at every show: on the M-Bus / SNMP product
// always 1024 bytes without automatic count; otherwise PROFINET_AUTO_CALC_BYTE ("1"),
// Working_mode (0) and PROFINET_NB_OUT (1439), each default when missing or not a number.
mbus::NetworkSettings read_network_settings(bool snmp_product, const std::filesystem::path& file_pargen);

// The check of the SNMP access window of the network, over its rows (numbered from 1): community
// name, timer when On Timer is set, description, IP address (empty: no address), row by row; then
// all descriptions must differ.
std::optional<Message> check_snmp_object_rows(const std::vector<mbus::SnmpObjectRow>& rows,
                                              const app::LangTable& texts);

// The network editor's OK over the whole file (and the SNMP window's check on the M-Bus / SNMP
// product). A warning of the editor is no failure.
std::optional<Message> check_mbus_network_file(const ProjectFileRow& row, const app::FileCheckContext& context);

// The automatic byte count written back into ParGen.xml's PROFINET_NB_OUT (the element is added
// when missing); returns an empty string on success, else the reason. Nothing is written when
// ParGen.xml does not exist.
std::string write_byte_count(const std::filesystem::path& file_pargen, std::int64_t bytes);

}  // namespace gs::tables
