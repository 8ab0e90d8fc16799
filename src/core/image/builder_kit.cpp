/*
 * Provides helpers that family builders share to move ParGen.xml keys into fields of the general
 * blocks. RecordWriter puts each value into the general and the second general record but checks
 * it, and so warns, only once through the build context. The address, port, numeric and text
 * helpers read a key's text for the origin, convert it with a default and store it through the
 * context. The SNMP agent part sets the version and SNMPv3 flag bits, marks pass phrases secret
 * and decodes a hexadecimal privacy phrase. Name and secret-field lookups serve the bank listing.
 */
#include "core/image/builder_kit.h"

#include <string>

#include "core/app/catalog.h"
#include "core/image/build.h"
#include "core/image/pargen_source.h"
#include "core/util/strings.h"

namespace gs::image {

namespace key = params::key;

bool table_flag(std::optional<std::string_view> attribute) {
  // Only the upper-cased text is compared, with no trimming: "y" counts as set, "Y " and a missing
  // attribute do not.
  return attribute && util::to_upper_ascii(*attribute) == "Y";
}

void RecordWriter::put(const FieldDef& field, std::uint64_t value) {
  // A fixed value comes from the builder itself, so it is written to both records without any
  // check or warning.
  put_number(general, field, value);
  put_number(second, field, value);
}

void RecordWriter::put(BuildContext& ctx, const FieldDef& field, std::int64_t value, const ValueOrigin& origin) {
  // Only the general record goes through the context's check, so a value that does not fit warns
  // once; the second record gets the same low-order bits from the plain writer.
  ctx.put_number(general, field, value, origin);
  put_number(second, field, static_cast<std::uint64_t>(value));
}

void put_address(BuildContext& ctx, const ParGenSource& pargen, RecordWriter& records, const FieldDef& field,
                 const params::Key (&keys)[4], const Ip4& defaults) {
  for (std::uint16_t i = 0; i < 4; ++i) {
    // Each octet is a one-byte number field at the group's offset plus i and keeps the parent's
    // name; an address at 40 fills 40 to 43, key i into byte i.
    const FieldDef octet{static_cast<std::uint16_t>(field.offset + i), 1, FieldKind::Number, field.name};
    const auto text = pargen.text(keys[i]);
    // Each octet has its own default and its own range check, so an octet written as 300 warns and
    // stores 44.
    records.put(ctx, octet, pargen.number(keys[i], defaults[i]), pargen_origin(keys[i], text));
  }
}

void put_address_group(BuildContext& ctx, const ParGenSource& pargen, RecordWriter& records,
                       const params::AddressKeys& group, const AddressDefaults& defaults, const AddressFields& fields) {
  put_address(ctx, pargen, records, fields.address, group.ip, defaults.address);
  put_address(ctx, pargen, records, fields.mask, group.mask, defaults.mask);
  if (pargen.flag(group.enable_gateway))
    put_address(ctx, pargen, records, fields.gateway, group.gateway, defaults.gateway);
  else
    for (Block* b : {&records.general, &records.second}) put_ip(*b, fields.gateway, {255, 255, 255, 255});
}

void put_profinet_port(BuildContext& ctx, const ParGenSource& pargen, RecordWriter& records,
                       std::int32_t default_port) {
  const auto text = pargen.text(key::PROFINET_PORT);
  std::int32_t port = pargen.number(key::PROFINET_PORT, default_port);
  // A reserved port is replaced silently by the default; for example PROFINET_PORT 34963 becomes
  // 2000 in the CAN family, while the origin still carries the file's text.
  if (port == 34962 || port == 34963 || port == 34964 || port == 10000) port = default_port;
  records.put(ctx, gb::Ethernet_Port, port, pargen_origin(key::PROFINET_PORT, text));
}

void put_pargen_number(BuildContext& ctx, const ParGenSource& pargen, Block& block, const FieldDef& field,
                       params::Key key, std::int32_t fallback) {
  const auto text = pargen.text(key);
  // Unlike RecordWriter, this writes into the one block it is given and copies nothing into a
  // second record.
  ctx.put_number(block, field, pargen.number(key, fallback), pargen_origin(key, text));
}

void put_pargen_text(BuildContext& ctx, const ParGenSource& pargen, Block& block, const FieldDef& field,
                     params::Key key, std::string_view fallback) {
  const auto text = pargen.text(key);
  // The fallback applies only when the element is missing; a present but empty element writes
  // empty text.
  ctx.put_text(block, field, text ? std::string_view(*text) : fallback, pargen_origin(key, text));
}

std::int64_t enabled_address(const ParGenSource& pargen, params::Key enable, params::Key address) {
  // A disabled flag gives 0 regardless of the address. When enabled, "5" gives 6, a present text
  // that is not a number converts to the fallback 0 and gives 1, and a missing element gives 0.
  if (!pargen.flag(enable)) return 0;
  if (!pargen.text(address)) return 0;
  return std::int64_t{pargen.number(address, 0)} + 1;
}

namespace {

std::uint8_t hex_digit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  // 0xFF is outside 0 to 15, so it can mark a character that is not a hexadecimal digit.
  return 0xFF;
}

// A choice key as the agent reads it: blanks around it and letter case do not count.
std::string choice(const ParGenSource& pargen, params::Key k) {
  // A missing key becomes "", which matches none of the choices the callers compare against.
  return util::to_upper_ascii(util::trim(pargen.text(k).value_or("")));
}

}  // namespace

std::vector<std::uint8_t> decode_hex_pairs(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  // The loop needs two characters per step, so an odd last character is dropped: "A1F" gives the
  // single byte 0xA1.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const auto hi = hex_digit(text[i]), lo = hex_digit(text[i + 1]);
    // A bad pair becomes 0 rather than being skipped, so the byte count stays half the text
    // length: "3cZ1" gives 0x3C, 0x00.
    bytes.push_back(hi == 0xFF || lo == 0xFF ? 0 : static_cast<std::uint8_t>(hi << 4 | lo));
  }
  return bytes;
}

void read_snmp_agent_keys(BuildContext& ctx, const ParGenSource& pargen, Block& g, const SnmpKeyFields& fields) {
  // Bits 0x001 to 0x004 are the enabled versions, 0x010 authentication, 0x020 privacy, 0x040 or
  // 0x080 the authentication mode and 0x100 or 0x200 the privacy mode.
  std::uint32_t flags = 0;
  if (pargen.flag(key::SNMP_VERSION1)) flags |= 0x001;
  if (pargen.flag(key::SNMP_VERSION2)) flags |= 0x002;
  // The SNMPv3 fields are written only with version 3 enabled; otherwise they keep whatever the
  // block held before.
  if (pargen.flag(key::SNMP_VERSION3)) {
    flags |= 0x004;
    const auto user = pargen.text(key::SNMP_VER3_USER);
    ctx.put_text(g, fields.user, user.value_or(""), pargen_origin(key::SNMP_VER3_USER, user));
    const std::string level = choice(pargen, key::SNMP_VER3_SECURITY_LEVEL);
    const bool privacy = level == "AUTH PRIV";
    // Privacy implies authentication: "AUTH PRIV" sets both 0x010 and 0x020, "AUTH NOPRIV" only
    // 0x010, and any other level, missing included, neither.
    const bool authentication = privacy || level == "AUTH NOPRIV";
    if (authentication) {
      flags |= 0x010;
      const auto phrase = pargen.text(key::SNMP_VER3_AUTHORITY);
      // The true argument marks the origin secret, so a warning about a too long phrase names the
      // key without quoting it.
      ctx.put_text(g, fields.authority, phrase.value_or(""), pargen_origin(key::SNMP_VER3_AUTHORITY, phrase, true));
      // Only "SHA" selects 0x080; any other mode, missing included, selects 0x040.
      flags |= choice(pargen, key::SNMP_VER3_AUTHORITY_MODE) == "SHA" ? 0x080 : 0x040;
    }
    if (privacy) {
      flags |= 0x020;
      const bool aes = choice(pargen, key::SNMP_VER3_PRIVACY_MODE) == "AES";
      flags |= aes ? 0x200 : 0x100;
      // The hexadecimal flag counts only with AES; with any other privacy mode the phrase is
      // stored as text even when the flag is set.
      const bool hex = aes && pargen.flag(key::SNMP_VER3_PRIVACY_HEX);
      const auto phrase = pargen.text(key::SNMP_VER3_PRIVACY);
      const auto origin = pargen_origin(key::SNMP_VER3_PRIVACY, phrase, true);
      if (hex)
        ctx.put_bytes(g, fields.privacy, decode_hex_pairs(phrase.value_or("")), origin);
      else
        ctx.put_text(g, fields.privacy, phrase.value_or(""), origin);
    }
  }
  // The flags are computed here rather than read from the project, so they go in with the plain
  // writer and no check.
  put_number(g, fields.flags, flags);
}

void read_snmp_keys(BuildContext& ctx, const ParGenSource& pargen) {
  Block& g = ctx.image.general;
  // The fields at 432, 488, 508 and 524 of the general block take the flags, user and the two pass
  // phrases.
  read_snmp_agent_keys(ctx, pargen, g, {gb::SNMP_Flags, gb::Text_488, gb::Text_508, gb::Text_524});
  const auto contact = pargen.text(key::SNMP_Contact);
  ctx.put_text(g, gb::Text_456, contact.value_or(""), pargen_origin(key::SNMP_Contact, contact));
  const auto location = pargen.text(key::SNMP_Location);
  ctx.put_text(g, gb::Text_472, location.value_or(""), pargen_origin(key::SNMP_Location, location));
}

bool is_snmp_agent(int device_type) {
  const auto* product = app::find_product(device_type);
  // An unknown DeviceType has no catalogue row and counts as no SNMP agent.
  return product && product->caps.snmp_agent;
}

std::string_view snmp_agent_field_name(std::size_t offset) {
  switch (offset) {
    case 416: return "number of SNMP read objects";
    case 420: return "number of SNMP write objects";
    case 424: return "address of SNMP_Read_Table";
    case 428: return "address of SNMP_Write_Table";
    case 432: return "SNMP agent flags";
    case 440: return "SNMP name of station";
    case 456: return "SNMP contact";
    case 472: return "SNMP location";
    case 488: return "SNMPv3 user";
    case 508: return "SNMPv3 authentication pass phrase";
    case 524: return "SNMPv3 privacy pass phrase";
    // Any other offset gives "", which lets a family's own lookup treat it as an unnamed field.
    default: return "";
  }
}

bool snmp_pass_phrase_field(int device_type, std::size_t offset) {
  // Offsets 508 and 524 hide only for SNMP agent products; another family may use those offsets
  // for something else.
  return is_snmp_agent(device_type) && (offset == gb::Text_508.offset || offset == gb::Text_524.offset);
}

}  // namespace gs::image
