/*
 * Holds the checks and byte counts that the J1939 and NMEA 2000 frame tables configure through
 * PgnReceiveRules and PgnSendRules. Cells are read from section 0 through value_of and ticked; a
 * column number of 0 means the table lacks that column, and its rule is skipped. check_pgn_receive
 * and check_pgn_send walk the content rows, stop at the first failing rule, and keep a running
 * byte total against the budget. The byte-use functions count the same per-row bytes without
 * failing, for display. The column helpers give both families the same attributes, widths and
 * defaults.
 */
#include "core/tables/pgn_frames.h"

#include <algorithm>
#include <string>

#include "core/app/lang_table.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"

namespace gs::tables {

namespace {

using util::ColumnKind;

// A cell as the checks read it: a text that is not a number is -1, outside every range.
std::int64_t value_of(const TableModel& model, int row, int column) {
  return util::int_text_or(model.cell(0, row, column), -1);
}

// Column 0 means the table has no such box, so it is never ticked. Only an exact "Y" counts, so
// "y" reads as cleared.
bool ticked(const TableModel& model, int row, int column) { return column != 0 && model.cell(0, row, column) == "Y"; }

Message too_many(const app::LangTable& texts, int index, int budget) {
  // The budget is appended to the text, for example "512" after the too_many text. Unlike
  // row_error, this message names no row.
  return Message{index, texts.text(index) + std::to_string(budget), MessageKind::Error};
}

// The start byte and byte count of a multi-packet message: start 0..limit, count at least 0,
// both together at most limit.
std::optional<int> check_message_bytes(std::int64_t start, std::int64_t count, int limit, int start_text,
                                       int sum_text) {
  // Start is tested before the sum, so a bad start reports start_text. With limit 223, start 200
  // and count 30 pass the start test, but 230 > 223 fails with sum_text; start 0 with count 223
  // passes.
  if (start < 0 || start > limit) return start_text;
  if (count < 0 || start + count > limit) return sum_text;
  return std::nullopt;
}

// The bytes a receive row takes of the budget: its byte count, or the whole frame (8) for a single
// frame that gives no part of it.
std::int64_t receive_row_bytes(const TableModel& model, int r, const PgnReceiveRules& rules) {
  // Transport protocol and fast packet are both multi-packet modes; only a row with neither box
  // ticked can stand for a whole single frame.
  const bool single = !ticked(model, r, rules.transport) && !ticked(model, r, rules.fast_packet);
  if (single && util::trim(model.cell(0, r, rules.start)).empty() && util::trim(model.cell(0, r, rules.count)).empty())
    return 8;
  // A non-number count gives -1 here. byte_use clamps it to 0, while check_pgn_receive fails any
  // such row before adding it.
  return value_of(model, r, rules.count);
}

template <class RowBytes>
ByteUse byte_use(const TableModel& model, int budget, RowBytes row_bytes) {
  ByteUse use{.budget = budget};
  const int n = model.content_rows(0);
  for (int r = 1; r <= n; ++r) {
    use.total += std::max<std::int64_t>(row_bytes(r), 0);
    // Only the first row over the budget is kept, while the total goes on summing every row. With
    // budget 512 and rows of 300, 200 and 100 bytes, the total is 600 and first_row_over is 3.
    if (use.total > budget && use.first_row_over == 0) use.first_row_over = r;
  }
  return use;
}

}  // namespace

ByteUse pgn_receive_byte_use(const TableModel& model, const PgnReceiveRules& rules) {
  return byte_use(model, rules.budget, [&](int r) { return receive_row_bytes(model, r, rules); });
}

ByteUse pgn_send_byte_use(const TableModel& model, const PgnSendRules& rules) {
  return byte_use(model, rules.budget, [&](int r) { return value_of(model, r, rules.count); });
}

ColumnSchema data_page_column(int header) {
  // A fixed list of "0" and "1", the only data-page values the checks accept.
  return {.attribute = "DP", .header = header, .kind = ColumnKind::ComboList, .items = {"0", "1"}, .width = 70};
}

ColumnSchema pgn_column(int header) { return {.attribute = "PGN", .header = header, .width = 80}; }

ColumnSchema number_column(std::string_view attribute, int header, int width) {
  return {.attribute = attribute, .header = header, .width = width};
}

ColumnSchema tick_column(std::string_view attribute, int header, int width) {
  // Loads as "N" when the attribute is missing, which ticked reads as not ticked.
  return {.attribute = attribute, .header = header, .kind = ColumnKind::CheckBox, .if_missing = "N", .width = width};
}

ColumnSchema mnemonic_column(int header) { return {.attribute = "Mnemonic", .header = header, .width = 260}; }

std::optional<Message> check_pgn_receive(const TableModel& model, const app::LangTable& texts,
                                         const PgnReceiveRules& rules) {
  const auto& t = rules.texts;
  const int n = model.content_rows(0);
  std::int64_t total = 0;
  for (int r = 1; r <= n; ++r) {
    auto fail = [&](int rule) { return row_error(texts, t.error_row, r, rule); };
    // Tables without a data-page column skip this rule, and its text index is then never read.
    if (rules.data_page != 0) {
      const auto dp = value_of(model, r, rules.data_page);
      if (dp != 0 && dp != 1) return fail(t.data_page);
    }
    const auto pgn = value_of(model, r, rules.pgn);
    // The upper bound comes from the family's rules; the -1 of a non-number fails the lower bound.
    if (pgn < 0 || pgn > rules.pgn_max) return fail(t.pgn);
    const auto sa = value_of(model, r, rules.source_address);
    if (sa < 0 || sa > 255) return fail(t.source_address);

    const auto start = value_of(model, r, rules.start);
    const auto count = value_of(model, r, rules.count);
    // Transport protocol wins when both boxes are ticked, so its 1785-byte limit applies and Fast
    // Packet is not looked at for that row.
    if (ticked(model, r, rules.transport)) {
      if (auto rule = check_message_bytes(start, count, Transport_Protocol_Bytes, t.tp_start, t.tp_sum))
        return fail(*rule);
    } else if (ticked(model, r, rules.fast_packet)) {
      if (auto rule = check_message_bytes(start, count, Fast_Packet_Bytes, t.fp_start, t.fp_sum)) return fail(*rule);
    } else {
      // A single frame: the whole frame, or a part of it given by both cells.
      const bool start_empty = util::trim(model.cell(0, r, rules.start)).empty();
      const bool count_empty = util::trim(model.cell(0, r, rules.count)).empty();
      // Filling only one of start and count fails with the "both" text; leaving both empty means
      // the whole 8-byte frame.
      if (start_empty != count_empty) return fail(t.both);
      if (!start_empty) {
        if (start < 1 || start > 8) return fail(t.start);
        if (count < 1 || count > 8) return fail(t.count);
        // Start 5 with count 4 passes each 1..8 test, but 9 > 8 fails with the sum text.
        if (start + count > 8) return fail(t.sum);
      }
    }
    // The budget is tested after the row's own rules, so a row that breaks a rule reports that
    // rule even when it would also exceed the budget.
    total += receive_row_bytes(model, r, rules);
    if (total > rules.budget) return too_many(texts, t.too_many, rules.budget);
  }
  return std::nullopt;
}

std::optional<Message> check_pgn_send(const TableModel& model, const app::LangTable& texts, const PgnSendRules& rules) {
  const auto& t = rules.texts;
  const int n = model.content_rows(0);
  std::int64_t total = 0;
  for (int r = 1; r <= n; ++r) {
    auto fail = [&](int rule) { return row_error(texts, t.error_row, r, rule); };
    const auto priority = value_of(model, r, rules.priority);
    // Priority is checked first, ahead of the data page and PGN.
    if (priority < 0 || priority > 7) return fail(t.priority);
    if (rules.data_page != 0) {
      const auto dp = value_of(model, r, rules.data_page);
      if (dp != 0 && dp != 1) return fail(t.data_page);
    }
    const auto pgn = value_of(model, r, rules.pgn);
    // On send tables the PGN limit is fixed at 0x1FFFF rather than taken from the rules.
    if (pgn < 0 || pgn > 0x1FFFF) return fail(t.pgn);
    const auto sa = value_of(model, r, rules.source_address);
    if (sa < 0 || sa > 255) return fail(t.source_address);
    const auto count = value_of(model, r, rules.count);
    // A count outside min_count..budget fails with the row's text followed by the budget; for
    // example, count 600 with budget 512 reports the text and then "512".
    if (count < rules.min_count || count > rules.budget) {
      auto message = fail(t.count);
      message.text += std::to_string(rules.budget);
      return message;
    }
    // Only in-range counts reach the running total, so a single row can never overshoot it alone;
    // only the sum of several rows can.
    total += count;
    if (total > rules.budget) return too_many(texts, t.too_many, rules.budget);
    // The timer is checked only for rows sending on a timer, and after the budget, so a row that
    // is also over budget reports the budget first.
    if (ticked(model, r, rules.on_timer)) {
      const auto timer = value_of(model, r, rules.send_timer);
      if (timer < 1 || timer > 65535) return fail(t.send_timer);
    }
  }
  return std::nullopt;
}

}  // namespace gs::tables
