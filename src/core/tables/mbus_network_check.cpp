/*
 * Runs the project check for the M-Bus network file. The network is read from the document and
 * passed through the network editor's OK, with settings taken from ParGen.xml. On products with an
 * SNMP agent, its SNMP object rows also get a row-by-row check and then a check that all
 * descriptions differ. write_byte_count goes the other way, storing a computed byte count in
 * ParGen.xml.
 */
#include "core/tables/mbus_network_check.h"

#include <algorithm>
#include <set>

#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/app/project_files.h"
#include "core/params/key_names.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_schema.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"
#include "core/util/xml.h"

namespace gs::tables {

namespace key = params::key;

mbus::NetworkSettings read_network_settings(bool snmp_product, const std::filesystem::path& file_pargen) {
  auto settings = mbus::default_network_settings(snmp_product);
  // On SNMP products the defaults stand and ParGen.xml is never opened. An empty path or a file
  // that fails to load also leaves the defaults.
  if (snmp_product || file_pargen.empty()) return settings;
  util::XmlDocument doc;
  if (!doc.load_file(file_pargen).ok()) return settings;
  const auto root = doc.root();
  // Each value falls back when the element is missing or not a number: a PROFINET_NB_OUT of "abc"
  // gives 1439, and anything but "1" turns auto_calc off.
  settings.auto_calc = util::child_text(root, key::PROFINET_AUTO_CALC_BYTE.c_str()).value_or("") == "1";
  settings.working_mode = util::int_text_or(util::child_text(root, key::Working_mode.c_str()).value_or(""), 0);
  settings.num_byte_par_gen = util::int_text_or(util::child_text(root, key::PROFINET_NB_OUT.c_str()).value_or(""),
                                                1439);
  return settings;
}

std::optional<Message> check_snmp_object_rows(const std::vector<mbus::SnmpObjectRow>& rows,
                                              const app::LangTable& texts) {
  constexpr int kErrorRow = 1933;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& v = rows[i].values;
    const int row = static_cast<int>(i) + 1;
    if (!snmp_community_ok(v.CommName)) return row_error(texts, kErrorRow, row, 1934);
    // The timer is tested only when OnTimer is set: 0 or 1000000001 fails, while any value passes
    // with OnTimer off.
    if (v.OnTimer && (v.Timer < 1 || v.Timer > 1000000000)) return row_error(texts, kErrorRow, row, 1935);
    if (!snmp_description_ok(v.Desc)) return row_error(texts, kErrorRow, row, 1936);
    // An empty address is no address: the build stores 0.0.0.0 (no trap destination).
    if (!util::trim(v.IP_Add).empty() && !snmp_ip_ok(v.IP_Add)) return row_error(texts, kErrorRow, row, 1937);
  }
  // The duplicate test runs only after every row has passed. The set holds views into rows, which
  // outlive it, and the message carries no row number.
  std::set<std::string_view> seen;
  for (const auto& r : rows)
    if (!seen.insert(r.values.Desc).second) return Message{1938, texts.text(1938), MessageKind::Error};
  return std::nullopt;
}

std::optional<Message> check_mbus_network_file(const ProjectFileRow&, const app::FileCheckContext& context) {
  const bool snmp = context.product.caps.snmp_agent;
  const auto load = mbus::read_network(context.document, snmp);
  // The loader's error text is passed on as it is, with -1 in place of a text number.
  if (!load.ok()) return Message{-1, load.error, MessageKind::Error};
  const auto verdict = mbus::check_network_ok(load.network, snmp,
                                              read_network_settings(snmp, context.files.File_ParGen), context.texts);
  if (verdict.error) return verdict.error;
  if (snmp) return check_snmp_object_rows(mbus::snmp_object_rows(load.network), context.texts);
  return std::nullopt;
}

std::string write_byte_count(const std::filesystem::path& file_pargen, std::int64_t bytes) {
  util::XmlDocument doc;
  const auto loaded = doc.load_file(file_pargen);
  // A missing ParGen.xml counts as success (an empty string). Any other load failure returns its
  // reason and writes nothing.
  if (loaded.status == util::XmlLoadResult::Status::Missing) return {};
  if (!loaded.ok()) return "ParGen.xml cannot be read: " + loaded.error;
  util::set_child_text(doc.root(), key::PROFINET_NB_OUT.c_str(), std::to_string(bytes));
  return doc.save_file(file_pargen);
}

}  // namespace gs::tables
