/*
 * Builds the JSON documents of decoded M-Bus meters by appending to one growing string.
 * decode_telegram runs the long-frame test and, for an accepted frame, decodes it into a fresh
 * list and keeps that list's single meter. Each field writer emits a key, a value and a trailing
 * comma, and close_object drops the last comma before the closing brace. An object can therefore
 * be written field by field without knowing which field comes last. telegrams_json and
 * scanned_meters_json share the meter-field and record writers, so a record reads the same in both
 * documents.
 */
#include "core/mbus/telegram_json.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "core/util/json_text.h"

namespace gs::mbus {

DecodedTelegram decode_telegram(std::string file, std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
  DecodedTelegram out;
  out.file = std::move(file);
  // A rejected frame returns with only the file name and accepted false; meter stays default-built
  // and last_telegram stays true.
  out.accepted = Is_Long_Frame(bytes);
  if (!out.accepted) return out;
  Slave_List list;
  // The list is empty and the index is -1, so the decoder appends a new meter and result.index is
  // 0, a valid position for the move below.
  const auto result = Add_Wired_Slave(list, -1, bytes, options);
  out.last_telegram = result.last_telegram;
  // Moving the meter out keeps its records' texts valid, since each record shares ownership of its
  // text store.
  out.meter = std::move(list[static_cast<std::size_t>(result.index)]);
  return out;
}

namespace {

void json_string(std::string& out, std::string_view text) { util::append_json_string(out, text); }

void json_key(std::string& out, std::string_view key) {
  json_string(out, key);
  out.push_back(':');
}

void json_field(std::string& out, std::string_view key, std::string_view text) {
  json_key(out, key);
  json_string(out, text);
  out.push_back(',');
}

void json_field(std::string& out, std::string_view key, long long number) {
  json_key(out, key);
  out.append(std::to_string(number));
  out.push_back(',');
}

void json_field(std::string& out, std::string_view key, bool flag) {
  json_key(out, key);
  out.append(flag ? "true" : "false");
  out.push_back(',');
}

// Removes the comma left by the last field writer. The string is never empty here because every
// object starts with '{', and an object with no fields becomes "{}".
void close_object(std::string& out) {
  if (out.back() == ',') out.pop_back();
  out.push_back('}');
}

void json_record(std::string& out, const TVariable_MBus& r) {
  out.push_back('{');
  json_field(out, "dif", r.DIF);
  json_field(out, "dife", r.DIFE);
  json_field(out, "vif", static_cast<long long>(r.VIF));
  json_field(out, "vife", r.VIFE);
  json_field(out, "data", r.totdati);
  json_field(out, "data_field", r.DataFieldStr);
  json_field(out, "function", r.FunctionFieldStr);
  json_field(out, "storage", static_cast<long long>(r.storage_number));
  json_field(out, "tariff", static_cast<long long>(r.tarif));
  json_field(out, "subunit", static_cast<long long>(r.device));
  json_field(out, "type_data", static_cast<long long>(r.type_data));
  json_field(out, "type_data_vife", static_cast<long long>(r.Type_Data_Vife));
  json_field(out, "casovif", static_cast<long long>(r.casovif));
  json_field(out, "vifvalue", static_cast<long long>(r.vifvalue));
  json_field(out, "description", r.Desc_Type_Data);
  json_field(out, "value", r.ValueStr);
  json_key(out, "value_number");
  // ValueStr of a number is already a valid JSON number ("-12.5", "1E20", "1.5E-7").
  out.append(r.value_is_number ? r.ValueStr : std::string_view("null"));
  out.push_back(',');
  json_field(out, "errata", r.errata);
  json_field(out, "error", r.sterror);
  close_object(out);
}

// The meter's fields of its fixed header, each followed by a comma.
void json_meter_fields(std::string& out, const TSlave_MBus& m) {
  json_field(out, "primary_address", static_cast<long long>(m.Primary_Addresss));
  json_field(out, "secondary_address", m.Secondary_Addresss);
  json_field(out, "manufacturer_code", static_cast<long long>(m.Manufacture));
  json_field(out, "manufacturer", m.descManufacture);
  json_field(out, "version", static_cast<long long>(m.Version));
  json_field(out, "medium_code", static_cast<long long>(m.Medium));
  json_field(out, "medium", m.descmedium);
  json_field(out, "status", static_cast<long long>(m.Status));
}

// "records": [...], one record a line.
void json_records(std::string& out, const TSlave_MBus& m) {
  out.append("\"records\":[");
  for (std::size_t i = 0; i < m.List_Var.size(); ++i) {
    // Each record starts on its own line, and the comma goes before the line end, so no comma
    // follows the last record.
    out.append(i == 0 ? "\n" : ",\n");
    json_record(out, m.List_Var[i]);
  }
  out.push_back(']');
}

}  // namespace

std::string scanned_meters_json(const Slave_List& meters, std::span<const int> telegram_counts) {
  std::string out = "[";
  for (std::size_t i = 0; i < meters.size(); ++i) {
    if (i > 0) out.push_back(',');
    out.append("\n{");
    json_meter_fields(out, meters[i]);
    json_records(out, meters[i]);
    out.push_back(',');
    // A meter without an entry in telegram_counts is reported as read from one telegram: three
    // meters with counts {2} give 2, 1 and 1.
    json_field(out, "telegrams", static_cast<long long>(i < telegram_counts.size() ? telegram_counts[i] : 1));
    close_object(out);
  }
  out.append("\n]\n");
  return out;
}

std::string telegrams_json(std::span<const DecodedTelegram> telegrams) {
  std::string out = "[";
  for (std::size_t t = 0; t < telegrams.size(); ++t) {
    const DecodedTelegram& tg = telegrams[t];
    if (t > 0) out.push_back(',');
    out.append("\n{");
    json_field(out, "file", tg.file);
    json_field(out, "accepted", tg.accepted);
    // The records follow the closed meter object at the telegram's top level; close_object then
    // finds ']' at the end and only adds the brace.
    if (tg.accepted) {
      const TSlave_MBus& m = tg.meter;
      json_field(out, "last_telegram", tg.last_telegram);
      json_key(out, "meter");
      out.push_back('{');
      json_meter_fields(out, m);
      close_object(out);
      out.push_back(',');
      json_records(out, m);
    }
    close_object(out);
  }
  out.append("\n]\n");
  return out;
}

}  // namespace gs::mbus
