#pragma once
// Per-product knowledge of the communication parameters, one row per product (products.cpp):
// which keys it writes and with which defaults, which fields its window shows, and which checks
// run on OK in which order. A new product is a new row.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/params/checks.h"
#include "core/params/keys.h"
#include "core/params/layout.h"

namespace gs::params {

// The port of the address group.
enum class PortRule {
  TunnelProfinet,  // editable tunnelling port, default "2000", message 164
  TunnelSnmp,      // editable tunnelling port, default "2000", message 877
  Fixed,           // the constant 34964
};

// One key of a product's set, with the product's own defaults where they differ from the key's.
struct KeyUse {
  std::string_view key;
  std::optional<std::string_view> fallback = std::nullopt;  // value when missing or unreadable
  std::optional<std::string_view> fresh = std::nullopt;     // value for a project without ParGen.xml
  bool fixed = false;                                       // a constant on this product (the fallback)
  bool strict_list = false;                                 // a position outside the list also gives the default
};

struct ProductParams {
  int device_type = 0;
  PortRule port = PortRule::Fixed;
  std::vector<KeyUse> keys = {};         // the product's keys after those, in writing order
  std::vector<RowId> address_rows = {};  // shown below the address, mask and gateway rows
  GroupId group = GroupId::None;
  std::vector<RowId> group_rows = {};
  std::vector<Check> checks = {};         // in the order they run
  int privacy_limit = 0;                  // privacy field: at most this many characters, twice with "Hex"
  bool cascade_follows_map_type = false;  // the version rows only with "Dynamic Map (Recommended)"
  bool dmx_channels = false;              // channel count kept in PROFINET_NB_IN / PROFINET_NB_OUT
  bool mbus_byte_count = false;           // "Auto Calculation of Bytes Used" and its interlocks
  bool counts_modbus_polls = false;       // Num_Modbus_Polls counted on show

  // The SNMP agents of the catalogue: address group " SNMP ", messages 865.., SNMPv3 checks, and
  // the SNMP agent group written after the address group.
  bool snmp_product() const;
};

// The row of a product; nothing for a value that names no product.
const ProductParams* find_params(int device_type);
// The row of a product that must exist; throws std::invalid_argument otherwise.
const ProductParams& params_of(int device_type);
std::span<const ProductParams> all_params();

// A key of a product's set as it is read and written on that product.
struct EffectiveKey {
  const KeyDef* def;
  Form form;  // Fixed where the product fixes the key
  std::string_view fallback;
  std::string_view fresh;
  bool strict_list;
};

// Every key of the product in writing order: the address group, the SNMP agent group where the
// product has it, then its own keys. The model's own fields (Form::Virtual) are in the list too,
// right after the keys they are read from; they are never written.
std::vector<EffectiveKey> key_set(const ProductParams& product);

bool has_key(const ProductParams& product, std::string_view key);

}  // namespace gs::params
