#include "core/tables/table_env.h"

#include <algorithm>
#include <optional>

#include "core/app/catalog.h"
#include "core/app/projects.h"
#include "core/tables/dmx_default_values.h"
#include "core/util/int_text.h"
#include "core/util/xml.h"

namespace gs::tables {

namespace {

// The ParGen.xml keys of the exchange sizes of the PROFINET / Modbus master and PROFINET / Modbus
// TCP master products, outputs first; nothing for the products with fixed sizes.
struct ExchangeKeys {
  const char* nb_out;
  const char* nb_in;
  int if_missing = 512;  // the size when ParGen.xml or the key is missing or not a number
};
std::optional<ExchangeKeys> exchange_keys(int device_type) {
  const auto* product = app::find_product(device_type);
  if (!product) return std::nullopt;
  // The CANopen access editors read the PROFINET sizes on every CANopen product, the SNMP agent
  // included (where the keys are missing and the default holds).
  if (product->caps.family == app::FamilyId::Canopen) return ExchangeKeys{"PROFINET_NB_OUT", "PROFINET_NB_IN", 1440};
  if (product->caps.snmp_agent) return std::nullopt;
  if (product->caps.family == app::FamilyId::ModbusMaster)
    return ExchangeKeys{"MODBUS_MASTER_NB_OUT", "MODBUS_MASTER_NB_IN"};
  if (product->caps.family == app::FamilyId::ModbusTcpMaster)
    return ExchangeKeys{"MODBUS_TCP_MASTER_NB_OUT", "MODBUS_TCP_MASTER_NB_IN"};
  return std::nullopt;
}

int exchange_size(const util::XmlDocument* pargen, const char* key, int missing_size) {
  if (!pargen) return missing_size;
  const auto text = util::child_text(pargen->root(), key);
  if (!text) return missing_size;
  return std::min(util::parse_int_text(*text).value_or(missing_size), kMaxExchangeSize);
}

bool loads(util::XmlDocument& doc, const std::filesystem::path& file_pargen) {
  std::error_code ec;
  return !file_pargen.empty() && std::filesystem::exists(file_pargen, ec) && doc.load_file(file_pargen).ok();
}

// The DMX channel count: PROFINET_NB_IN, 512 when ParGen.xml, the element or its number is
// missing. A hand-edited count outside 0 to 512 is laid out at that edge: a universe has 512
// channels, and a negative count cannot be a grid.
int dmx_channel_count(const std::filesystem::path& file_pargen) {
  util::XmlDocument doc;
  if (!loads(doc, file_pargen)) return kDmxChannels;
  const auto text = util::child_text(doc.root(), "PROFINET_NB_IN");
  if (!text) return kDmxChannels;
  return std::clamp(util::parse_int_text(*text).value_or(kDmxChannels), 0, kDmxChannels);
}

}  // namespace

TableEnv read_table_env(int device_type, const std::filesystem::path& file_pargen) {
  TableEnv env;
  env.device_type = device_type;
  env.snmp_map_type = app::snmp_map_type(device_type, file_pargen);
  if (const auto keys = exchange_keys(device_type)) {
    util::XmlDocument doc;
    const bool loaded = loads(doc, file_pargen);
    // The gateway's outputs are what it reads from the slaves, and its inputs what it writes.
    env.nbyte_in = exchange_size(loaded ? &doc : nullptr, keys->nb_out, keys->if_missing);
    env.nbyte_out = exchange_size(loaded ? &doc : nullptr, keys->nb_in, keys->if_missing);
  }
  const auto* product = app::find_product(device_type);
  if (product && product->caps.family == app::FamilyId::Dmx) env.dmx_channels = dmx_channel_count(file_pargen);
  return env;
}

}  // namespace gs::tables
