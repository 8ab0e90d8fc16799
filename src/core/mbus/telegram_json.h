#pragma once
// Decoded telegrams as one JSON document: what `gatesmith-cli decode --json` prints, one object
// per input with its meter and every record.
#include <cstdint>
#include <span>
#include <string>

#include "core/mbus/telegram.h"

namespace gs::mbus {

// One input of the document: its name and, when it is an accepted long frame, what it holds.
struct DecodedTelegram {
  std::string file;           // the input's name, as given
  bool accepted = false;      // passed Is_Long_Frame; the fields below are unset otherwise
  bool last_telegram = true;  // false when the meter has more records in its next telegram
  TSlave_MBus meter;
};

// Runs the acceptance test on `bytes` and decodes an accepted frame as a new meter.
DecodedTelegram decode_telegram(std::string file, std::span<const std::uint8_t> bytes, const DecodeOptions& options);

// A JSON array of one object per telegram, in order, each on its own line and each record on its
// own line; the text ends with a line end. Texts are copied as UTF-8 with quotes, backslashes and
// control characters escaped; a byte that is not part of well-formed UTF-8 becomes \ufffd.
// "value_number" is the value text itself, so the records must be decoded with the decimal
// separator ".".
std::string telegrams_json(std::span<const DecodedTelegram> telegrams);

// The meters of a scan as one JSON array, in order of discovery: each object holds the meter's
// fields (as "meter" above, at top level), "records" (every telegram's records in order, as
// above) and "telegrams", the number of telegrams read from it.
std::string scanned_meters_json(const Slave_List& meters, std::span<const int> telegram_counts);

}  // namespace gs::mbus
