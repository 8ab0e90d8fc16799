#pragma once
// A readable listing of a bank file, for an engineer who wants to see what will be flashed: the
// general block field by field (offset, name, value), its checksum, and the used records of each
// table, laid out by the product's family.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/message.h"

namespace gs::image {

struct DumpOutcome {
  enum class Status { Listed, NotABank, NotBuiltYet };
  Status status = Status::Listed;
  std::string text;  // the listing (when Listed)
  Message error;     // why not (otherwise)
};

// `file_name` ("bank1.bin") selects the layout among the product's bank files. The bytes are read
// only where they exist: a short file lists what it holds and says where it ends; a table is
// listed up to its capacity, and what lies beyond the bank's sections is counted, not listed.
// Secret fields (the SNMPv3 pass phrases) show only their length unless `show_secrets`.
DumpOutcome dump_bank(std::span<const std::uint8_t> bytes, std::string_view file_name, int device_type,
                      bool show_secrets = false);

}  // namespace gs::image
