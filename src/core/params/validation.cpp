/*
 * Runs a product's checks in their listed order and stops at the first one that fails, returning
 * its message. Controllo_Dati builds one Runner over the product, the values, the language table
 * and the poll count, then hands it each Check. The Runner dispatches on the check's kind and
 * skips a check whose `when` flag is off. It reads every number through one accessor, so
 * Num_Modbus_Polls comes from the count passed in rather than from the values. A failure's text
 * comes from the language table by index, with a computed upper limit appended where the check has
 * one.
 */
#include "core/params/validation.h"

#include <algorithm>
#include <string>

#include "core/app/lang_table.h"
#include "core/params/key_names.h"
#include "core/params/layout.h"
#include "core/params/pargen.h"
#include "core/params/products.h"
#include "core/util/strings.h"

namespace gs::params {

namespace {

constexpr int kVersion3 = 2;      // position of "3" in the version list
constexpr int kNoAuthNoPriv = 0;  // security levels
constexpr int kAuthPriv = 2;

class Runner {
 public:
  Runner(const ProductParams& product, const Values& values, const app::LangTable& texts, int polls)
      : product_(product), values_(values), texts_(texts), polls_(polls) {}

  // With an empty `when` the check always runs; otherwise it is passed over, not failed, while
  // that flag is off. The final nullopt covers a kind value outside the enumerators.
  std::optional<Message> run(const Check& c) const {
    if (!c.when.empty() && !values_.flag(c.when)) return std::nullopt;
    switch (c.kind) {
      case CheckKind::Range: return range(c);
      case CheckKind::AtLeast:
        // AtLeast compares only with low.constant; the bound's plus and minus keys are not applied
        // here.
        if (number(c.key) >= c.low.constant) return std::nullopt;
        return fail(c.message);
      case CheckKind::Octets: return octets(c);
      case CheckKind::Refuse: return refuse(c);
      case CheckKind::SnmpAuthority: return authority(c);
      case CheckKind::SnmpPrivacy: return privacy(c);
      case CheckKind::StationName:
        return station_name_ok(values_.text(c.key)) ? std::nullopt : std::optional<Message>(fail(c.message));
    }
    return std::nullopt;
  }

 private:
  // Num_Modbus_Polls is never read from the values: it is the count given to Controllo_Dati.
  long long number(std::string_view key) const { return key == kNumModbusPolls ? polls_ : values_.number(key); }

  // A bound is its constant plus and minus the named keys' current numbers, each side left out
  // when its name is empty; e.g. constant 10, plus a key holding 4, minus one holding 3 gives 11.
  long long bound(const Bound& b) const {
    long long v = b.constant;
    if (!b.plus.empty()) v += number(b.plus);
    if (!b.minus.empty()) v -= number(b.minus);
    return v;
  }

  // The text is the language entry for the index followed by `suffix`, so a computed limit reads
  // e.g. "... between 0 and 240".
  Message fail(int index, std::string suffix = {}) const { return Message{index, texts_.text(index) + suffix}; }

  std::optional<Message> range(const Check& c) const {
    const long long v = number(c.key);
    // The upper limit is computed once, so the test and the appended limit use the same number.
    const long long high = bound(c.high);
    bool ok = v >= bound(c.low) && v <= high;
    ok = ok && std::find(c.excluded.begin(), c.excluded.end(), v) == c.excluded.end();
    // The value passes only within [low, high], outside the excluded list, and different from the
    // excluded key's number when a key is named.
    ok = ok && (c.excluded_key.empty() || v != number(c.excluded_key));
    if (ok) return std::nullopt;
    // Messages with a computed upper limit end in "between 0 and ": the limit follows in decimal.
    return fail(c.message, c.high.computed() ? std::to_string(high) : std::string());
  }

  // The IP octets and then the mask octets each have their own message, counting up from
  // c.message; with n IP octets, the first mask octet fails with c.message + n. The gateway octets
  // continue the count only when the group's gateway flag is on.
  std::optional<Message> octets(const Check& c) const {
    auto in_range = [&](Key key) {
      const int v = values_.number(key);
      return v >= 0 && v <= 255;
    };
    int message = c.message;
    for (const auto* octet_keys : {&c.group->ip, &c.group->mask})
      for (const Key key : *octet_keys) {
        if (!in_range(key)) return fail(message);
        ++message;
      }
    if (!values_.flag(c.group->enable_gateway)) return std::nullopt;
    for (const Key key : c.group->gateway) {
      if (!in_range(key)) return fail(message);
      ++message;
    }
    return std::nullopt;
  }

  std::optional<Message> refuse(const Check& c) const {
    const auto contains = [](const std::vector<int>& set, int v) {
      return std::find(set.begin(), set.end(), v) != set.end();
    };
    // Fails only when both hold: key's position is in `values`, and key2's position is in
    // `values2`, or not in it when values2_negated is set.
    const bool first = contains(c.values, values_.index(c.key));
    const bool second = contains(c.values2, values_.index(c.key2)) != c.values2_negated;
    return first && second ? std::optional<Message>(fail(c.message)) : std::nullopt;
  }

  bool version3() const { return values_.index(kSnmpVersion) == kVersion3; }

  // The authority phrase is checked only under SNMP version 3 at a level other than
  // no-auth-no-priv; its trimmed text needs at least 8 characters.
  std::optional<Message> authority(const Check& c) const {
    if (!version3() || values_.index(key::SNMP_VER3_SECURITY_LEVEL) == kNoAuthNoPriv) return std::nullopt;
    return utf8_length(util::trim(values_.text(key::SNMP_VER3_AUTHORITY))) >= 8
               ? std::nullopt
               : std::optional<Message>(fail(c.message));
  }

  std::optional<Message> privacy(const Check& c) const {
    // The privacy phrase matters only under version 3 at the auth-priv level. In hex mode it must
    // hold an even count of hex digits (messages 1801, 1802) and the character limit is not
    // applied; otherwise its trimmed length must not exceed c.high.constant.
    if (!version3() || values_.index(key::SNMP_VER3_SECURITY_LEVEL) != kAuthPriv) return std::nullopt;
    const auto phrase = util::trim(values_.text(key::SNMP_VER3_PRIVACY));
    if (hex_shown(product_, values_) && values_.flag(key::SNMP_VER3_PRIVACY_HEX)) {
      if (phrase.size() % 2 != 0) return fail(1801);
      const bool hex = std::all_of(phrase.begin(), phrase.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
      });
      return hex ? std::nullopt : std::optional<Message>(fail(1802));
    }
    return static_cast<long long>(utf8_length(phrase)) > c.high.constant ? std::optional<Message>(fail(c.message))
                                                                         : std::nullopt;
  }

  // Characters, not bytes: the field counts what the user typed.
  static std::size_t utf8_length(std::string_view text) {
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx); e.g. "é" is two bytes but
    // counts once.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
  }

  const ProductParams& product_;
  const Values& values_;
  const app::LangTable& texts_;
  int polls_;
};

}  // namespace

bool station_name_ok(std::string_view name) {
  // The test is per byte, so any non-ASCII character fails the name.
  return std::all_of(name.begin(), name.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
  });
}

std::optional<Message> Controllo_Dati(const ProductParams& product, const Values& values, const app::LangTable& texts,
                                      int num_modbus_polls) {
  const Runner runner(product, values, texts, num_modbus_polls);
  // The first message returned ends the run, so an earlier failing check hides any later ones.
  for (const auto& c : product.checks)
    if (auto m = runner.run(c)) return m;
  return std::nullopt;
}

}  // namespace gs::params
