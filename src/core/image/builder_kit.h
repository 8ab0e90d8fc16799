#pragma once
// The pieces a family builder shares with the others: the writer that fills the general record
// and the second processor's record alike, the address group of ParGen.xml, the SNMP agent keys
// with their hexadecimal privacy pass phrase. The SNMP agent's object tables are in
// snmp_tables.h; the build context, the reading of tables and strict numbers in build.h.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/image/general_block.h"
#include "core/image/layout.h"
#include "core/params/key_names.h"

namespace gs::image {

class BuildContext;
class ParGenSource;
struct ValueOrigin;

// Writes a value into the general record and the second general record alike: a product with a
// second processor gives it the same settings.
struct RecordWriter {
  Block& general;
  Block& second;

  // A fixed value, into both records.
  void put(const FieldDef& field, std::uint64_t value);
  // A value of the project: checked against its field once (a warning when it does not fit), then
  // copied to the second record.
  void put(BuildContext& ctx, const FieldDef& field, std::int64_t value, const ValueOrigin& origin);
};

// A flag attribute of a table file (a check box of its editor): set when its text in upper case
// is "Y", as written; a missing attribute is not set. Blanks count: "Y " is not set.
bool table_flag(std::optional<std::string_view> attribute);

// An address from four keys, one octet each (an octet keeps the low 8 bits of its key); a key that
// is missing or not a number takes its octet of `defaults`.
void put_address(BuildContext& ctx, const ParGenSource& pargen, RecordWriter& records, const FieldDef& field,
                 const params::Key (&keys)[4], const Ip4& defaults);

// The builder's own defaults of an address group (the communication window's are not the bank's).
struct AddressDefaults {
  Ip4 address;
  Ip4 mask;
  Ip4 gateway;
};

// Where a block holds an address group: the first interface's fields unless told otherwise (the
// second Ethernet interface of the Modbus TCP gateways has its own at 304 to 315).
struct AddressFields {
  FieldDef address = gb::IP_Address;
  FieldDef mask = gb::Subnet_Mask;
  FieldDef gateway = gb::Default_Gateway;
};
inline constexpr AddressFields kSecondInterfaceFields{gb::IP_Address_2, gb::Subnet_Mask_2, gb::Default_Gateway_2};

// An address group into the block's address, mask and gateway fields; without the group's
// gateway flag the gateway is 255.255.255.255 (no gateway).
void put_address_group(BuildContext& ctx, const ParGenSource& pargen, RecordWriter& records,
                       const params::AddressKeys& group, const AddressDefaults& defaults,
                       const AddressFields& fields = {});

// PROFINET_PORT into the Ethernet port of both records. The ports the PROFINET stack listens on
// (34962 to 34964) and the service port 10000 belong to the gateway itself: they become the
// product's `default_port`, as a missing key does.
void put_profinet_port(BuildContext& ctx, const ParGenSource& pargen, RecordWriter& records, std::int32_t default_port);

// A numeric key of ParGen.xml into a field of `block`: `fallback` when the element is missing or
// not a number; a value that does not fit the field is a warning.
void put_pargen_number(BuildContext& ctx, const ParGenSource& pargen, Block& block, const FieldDef& field,
                       params::Key key, std::int32_t fallback);
// A text key into a field of `block`; `fallback` when the element is missing.
void put_pargen_text(BuildContext& ctx, const ParGenSource& pargen, Block& block, const FieldDef& field,
                     params::Key key, std::string_view fallback);

// A PROFINET address that a flag of ParGen.xml enables, as the gateway takes it: the address + 1
// when enabled (1 for a text that is not a number, 0 when the element is missing), else 0.
std::int64_t enabled_address(const ParGenSource& pargen, params::Key enable, params::Key address);

// A privacy pass phrase written in hexadecimal: two characters per byte from the first one; a
// pair that is not hexadecimal gives 0, a single last character is ignored.
std::vector<std::uint8_t> decode_hex_pairs(std::string_view text);

// Where a block holds the SNMP agent's version flags and SNMPv3 settings.
struct SnmpKeyFields {
  FieldDef flags;
  FieldDef user;
  FieldDef authority;  // authentication pass phrase (with authentication)
  FieldDef privacy;    // privacy pass phrase, text or hexadecimal bytes (with privacy)
};
// The version flags and the SNMPv3 settings into `block` at `fields`.
void read_snmp_agent_keys(BuildContext& ctx, const ParGenSource& pargen, Block& block, const SnmpKeyFields& fields);

// The SNMP agent keys into the general block: the version flags and the SNMPv3 settings (offsets
// 432, 488, 508, 524), then contact and location (456, 472).
void read_snmp_keys(BuildContext& ctx, const ParGenSource& pargen);

// Whether the product's network side is an SNMP agent (its catalogue row).
bool is_snmp_agent(int device_type);
// The listing's name of a field of the SNMP agent group of the general block (counts and
// addresses of the SNMP tables, flags, station name, contact, location, SNMPv3 settings); ""
// for any other offset.
std::string_view snmp_agent_field_name(std::size_t offset);
// The SNMPv3 pass phrases of an SNMP agent's general block, which the bank listing hides unless
// asked (a family's `secret_field`).
bool snmp_pass_phrase_field(int device_type, std::size_t offset);

}  // namespace gs::image
