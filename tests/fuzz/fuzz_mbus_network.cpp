// M-Bus network reader: any bytes, read as M_Bus.xml for both M-Bus products, put through the
// network editor's OK and the SNMP window's check and written back, must neither crash nor read
// out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/app/lang_table.h"
#include "core/mbus/network.h"
#include "core/tables/mbus_network_check.h"
#include "core/util/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const gs::app::LangTable texts;
  gs::util::XmlDocument doc;
  if (!doc.load_string(std::string_view(reinterpret_cast<const char*>(data), size)).ok()) return 0;
  for (const bool snmp : {false, true}) {
    const auto load = gs::mbus::read_network(doc, snmp);
    if (!load.ok()) continue;
    (void)gs::mbus::check_network_ok(load.network, snmp, gs::mbus::NetworkSettings{true, 1, 100}, texts);
    (void)gs::mbus::address_map_lines(load.network);
    (void)gs::tables::check_snmp_object_rows(gs::mbus::snmp_object_rows(load.network), texts);
    // What the editor would save is well-formed and holds every node.
    gs::util::XmlDocument again;
    if (!again.load_string(gs::mbus::network_xml(load.network, snmp)).ok() ||
        gs::util::child_elements(again.root()).size() != load.network.Nodi_List.size())
      __builtin_trap();
  }
  return 0;
}
