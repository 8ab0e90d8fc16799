#pragma once
// The checks of the communication parameters as data: each product lists its checks in the order
// they run (products.cpp); Controllo_Dati (validation.h) runs them and stops at the first failure.
#include <string_view>
#include <vector>

#include "core/params/key_names.h"

namespace gs::params {

// The count of Modbus accesses, usable as a bound like a key (counted when the window opens).
inline constexpr std::string_view kNumModbusPolls = "Num_Modbus_Polls";

// A limit: a constant, plus the number of one key, minus the number of another.
struct Bound {
  int constant = 0;
  std::string_view plus = {};
  std::string_view minus = {};

  bool computed() const { return !plus.empty() || !minus.empty(); }
};

enum class CheckKind {
  Range,          // number of `key` within [low, high], and none of `excluded` / `excluded_key`
  AtLeast,        // number of `key` at least `low`
  Octets,         // `key` is a prefix: IP1..IP4, SM1..SM4, then GAT1..GAT4 when prefix+EN_GAT ticked
  Refuse,         // refuses the choice of `key` in `values` together with `key2` in (or out of) `values2`
  SnmpAuthority,  // version 3 and not "NoAuth NoPriv": authority pass phrase of at least 8 characters
  SnmpPrivacy,    // version 3 and "Auth Priv": the privacy pass-phrase rules
  StationName,    // the text of `key` follows the station-name rule (station_name_ok)
};

struct Check {
  CheckKind kind = CheckKind::Range;
  int message = -1;  // language index (Octets: the first of twelve)
  std::string_view key;
  std::string_view when;  // a flag key that must be ticked for the check to run ("" always)
  Bound low, high;
  std::vector<int> excluded;      // values refused inside the range
  std::string_view excluded_key;  // a further refused value: the number of this key
  std::vector<int> values;        // Refuse: positions of `key`
  std::string_view key2;
  std::vector<int> values2;  // Refuse: positions of `key2`
  bool values2_negated = false;
  const AddressKeys* group = nullptr;  // Octets: the address group
};

// Builders used by the product table.
namespace check {

inline Check range(std::string_view key, int low, int high, int message) {
  Check c;
  c.kind = CheckKind::Range;
  c.key = key;
  c.low = {low};
  c.high = {high};
  c.message = message;
  return c;
}

// A range checked only while a tick box is ticked; a computed upper limit is appended to the text.
inline Check range_if(std::string_view when, std::string_view key, int low, Bound high, int message) {
  Check c = range(key, low, 0, message);
  c.when = when;
  c.high = high;
  return c;
}

inline Check at_least_if(std::string_view when, std::string_view key, int low, int message) {
  Check c;
  c.kind = CheckKind::AtLeast;
  c.when = when;
  c.key = key;
  c.low = {low};
  c.message = message;
  return c;
}

inline Check port(std::string_view key, int low, int high, std::vector<int> excluded, int message,
                  std::string_view excluded_key = {}) {
  Check c = range(key, low, high, message);
  c.excluded = std::move(excluded);
  c.excluded_key = excluded_key;
  return c;
}

inline Check octets(const AddressKeys& group, int first_message) {
  Check c;
  c.kind = CheckKind::Octets;
  c.group = &group;
  c.message = first_message;
  return c;
}

// Refuses `key` at one of `values` combined with `key2` at one of `values2` (or, when negated, at
// any other position).
inline Check refuse(std::string_view key, std::vector<int> values, std::string_view key2, std::vector<int> values2,
                    bool negated, int message) {
  Check c;
  c.kind = CheckKind::Refuse;
  c.key = key;
  c.values = std::move(values);
  c.key2 = key2;
  c.values2 = std::move(values2);
  c.values2_negated = negated;
  c.message = message;
  return c;
}

inline Check snmp_authority() {
  Check c;
  c.kind = CheckKind::SnmpAuthority;
  c.message = 1836;
  return c;
}

// Messages 1801 and 1802 while "Hex" is shown and ticked, else 1803 above 16 characters.
inline Check snmp_privacy() {
  Check c;
  c.kind = CheckKind::SnmpPrivacy;
  c.message = 1803;
  c.high = {16};
  return c;
}

// The station name, on every product whose window has the field: "Error PROFINET!! .." (1980) or,
// on the SNMP products, "Error SNMP!! .." (1981).
inline Check station_name(int message) {
  Check c;
  c.kind = CheckKind::StationName;
  c.key = key::PROFINET_NAME_STA;
  c.message = message;
  return c;
}

}  // namespace check
}  // namespace gs::params
