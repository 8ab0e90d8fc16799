// Bank listing: any bytes, listed as any bank file of the CAN / SNMP products, must neither crash
// nor read outside the file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/image/bank_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr const char* kNames[] = {"bank1.bin", "bank2.bin", "bank3.bin", "bank.bin"};
  static constexpr int kProducts[] = {34, 0, 27, 15};
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  (void)gs::image::dump_bank(bytes, kNames[data[0] % 4], kProducts[(data[0] >> 2) % 4]);
  return 0;
}
