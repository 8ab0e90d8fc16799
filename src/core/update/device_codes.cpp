#include "core/update/device_codes.h"

#include <algorithm>
#include <cstdio>

#include "core/app/catalog.h"

namespace gs::update {

namespace {

std::string hex_code(unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%04X", value);
  return buffer;
}

// Processor codes of the gateway firmware: the primary processor of a product answers with
// 0x1000 + DeviceType, the second processor of a two-processor product with 0x2000 + DeviceType
// (the customer editions carry their own codes by the same rule). The M-Bus gateways share the
// three codes of their common board.
constexpr unsigned kPrimaryBase = 0x1000;
constexpr unsigned kSecondaryBase = 0x2000;
constexpr unsigned kMBusBoard[3] = {0x3A01, 0x3A02, 0x3A03};

}  // namespace

bool is_two_processor_product(int device_type) {
  const auto* product = app::find_product(device_type);
  return product && product->has_second_processor();
}

DeviceCodes device_codes(int device_type) {
  DeviceCodes codes;
  const auto* product = app::find_product(device_type);
  if (product && product->caps.updater == app::UpdaterKind::NetFlasherMBus) {
    const int count = std::min(product->caps.processors, 3);
    for (int i = 0; i < count; ++i) codes.protections.push_back(hex_code(kMBusBoard[i]));
    codes.primary = codes.protections.front();
    return codes;
  }
  const auto type = static_cast<unsigned>(device_type);
  codes.primary = hex_code(kPrimaryBase + type);
  codes.protections.push_back(codes.primary);
  if (is_two_processor_product(device_type)) {
    codes.secondary = hex_code(kSecondaryBase + type);
    codes.protections.push_back(codes.secondary);
  }
  return codes;
}

MBusJobCodes mbus_job_codes() {
  const std::string a = hex_code(kMBusBoard[0]);
  const std::string b = hex_code(kMBusBoard[1]);
  const std::string c = hex_code(kMBusBoard[2]);
  return {a + ", " + b + ", " + c, a + ", " + b, a};
}

}  // namespace gs::update
