// libFuzzer target: the M-Bus telegram decoder on arbitrary bytes (a meter's answer is whatever
// arrived on the wire). Runs the whole-frame path for any length, the data-block path, the
// record-value step with an over-long VIFE list, and the hex-text reader; then reads every text
// of every record (also through copies that outlive the originals) so that the sanitizers see
// any read outside the received bytes or of a freed text.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "core/mbus/hex_text.h"
#include "core/mbus/telegram.h"

namespace {

std::size_t touch(std::string_view text) {
  std::size_t sum = 0;
  for (const char c : text) sum += static_cast<unsigned char>(c);
  return sum;
}

std::size_t touch(const gs::mbus::TVariable_MBus& r) {
  // A number text holds digits, at most one sign and separator, and an exponent mark only.
  if (r.value_is_number) {
    if (r.ValueStr.empty()) std::abort();
    for (const char c : r.ValueStr)
      if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == ',' || c == 'E')) std::abort();
  }
  if (r.totdati.size() % 2 != 0 || r.totdati.size() > 2 * static_cast<std::size_t>(r.nbyte)) std::abort();
  if (r.errata != !r.sterror.empty()) std::abort();
  return touch(r.sterror) + touch(r.descdim) + touch(r.VIFE) + touch(r.DIF) + touch(r.DIFE) + touch(r.totdati) +
         touch(r.VIF_ASCII) + touch(r.datagiorno) + touch(r.tempo) + touch(r.Desc_Type_Data) + touch(r.ValueStr) +
         touch(r.FunctionFieldStr) + touch(r.DataFieldStr);
}

volatile std::size_t g_sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  gs::mbus::DecodeOptions options;
  options.decimal_separator = size % 2 == 0 ? "." : ",";
  options.datagiorno = "01/02/2024";
  options.tempo = "10:20:30";
  std::size_t sum = 0;

  // Whole frame, accepted or not: the header and block reading must hold for any length.
  (void)gs::mbus::Is_Long_Frame(bytes);
  std::vector<gs::mbus::TVariable_MBus> copies;
  {
    gs::mbus::Slave_List list;
    const auto first = gs::mbus::Add_Wired_Slave(list, -1, bytes, options);
    gs::mbus::Add_Wired_Slave(list, first.index, bytes, options);  // a second telegram of the meter
    for (const auto& m : list) {
      sum += touch(m.Secondary_Addresss) + touch(m.descManufacture) + touch(m.descmedium);
      for (const auto& r : m.List_Var) sum += touch(r);
      copies.insert(copies.end(), m.List_Var.begin(), m.List_Var.end());
    }
  }
  for (const auto& r : copies) sum += touch(r);  // the meter list is gone; the copies must hold

  // The bytes as a data block on their own.
  std::vector<gs::mbus::TVariable_MBus> records;
  (void)gs::mbus::Decode_Data_Block(records, bytes, options);
  for (const auto& r : records) sum += touch(r);

  // One record value from arbitrary parts, with more VIFEs than a record keeps.
  if (size >= 3) {
    gs::mbus::TVariable_MBus r;
    const std::size_t nvife = std::min<std::size_t>(data[1] % 16, size - 3);
    gs::mbus::Decode_Record_Value(r, data[0], bytes.subspan(3, nvife), bytes.subspan(3 + nvife), data[2],
                                  static_cast<std::uint8_t>(data[1] >> 4), options);
    sum += touch(r.Desc_Type_Data) + touch(r.ValueStr);
  }

  // The same bytes read as a telegram written in hex.
  if (auto parsed = gs::mbus::parse_hex_bytes(std::string_view(reinterpret_cast<const char*>(data), size))) {
    gs::mbus::Slave_List list;
    gs::mbus::Add_Wired_Slave(list, -1, *parsed, options);
    for (const auto& r : list.front().List_Var) sum += touch(r);
  }

  g_sink = sum;
  return 0;
}
