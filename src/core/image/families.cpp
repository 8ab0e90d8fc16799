#include "core/image/families.h"

#include <algorithm>
#include <array>

#include "core/image/can_family.h"

namespace gs::image {

namespace {

const std::vector<Family>& family_table() {
  static const std::vector<Family> table = {
      {"CAN frames", {0, 15, 27, 34}, build_can_family, can_bank_sections, can_field_name, can_secret_field},
      {"DeviceNet master", {1}},
      {"DeviceNet slave", {2}},
      {"PROFIBUS slave", {3}},
      {"Modbus master", {4, 18, 25, 30, 1018, 2004}},
      {"Modbus slave", {5, 16, 26}},
      {"J1939", {6, 14, 32}},
      {"NMEA 2000", {7, 28}},
      {"CANopen", {8, 24, 33}},
      {"serial", {9}},
      {"M-Bus", {10, 21}},
      {"Modbus TCP master", {11, 19}},
      {"Modbus TCP slave", {12, 17}},
      {"EtherNet/IP", {13}},
      {"PROFINET slave / SNMP", {20}},
      {"DMX", {22, 29}},
      {"PROFIBUS slave / SNMP", {23}},
      {"Ethernet / PROFINET", {31}},
  };
  return table;
}

using B = BufferId;

struct FileRow {
  std::vector<int> products;
  std::vector<BankFile> files;
};

const std::vector<FileRow>& file_table() {
  static const std::vector<FileRow> table = {
      {{0}, {{"bank1.bin", B::A}, {"bank2.bin", B::B}, {"bank3.bin", B::C}}},
      {{27}, {{"bank1.bin", B::A}, {"bank2.bin", B::B}}},
      {{15, 34}, {{"bank1.bin", B::A}, {"bank2.bin", B::B}}},
      {{1, 5, 16, 26, 12, 17, 20, 22, 23, 31}, {{"bank.bin", B::A}}},
      {{2, 9}, {{"bank.bin", B::A, 2048}}},
      {{3}, {{"bank.bin", B::Type3, 2048}}},
      {{4, 2004}, {{"bank.bin", B::A}, {"bank1.bin", B::B}, {"bank2.bin", B::C}}},
      {{18, 25, 30, 1018}, {{"bank.bin", B::A}}},
      {{6}, {{"bank1.bin", B::A}, {"bank2.bin", B::B}, {"bank3.bin", B::C}}},
      {{14, 32}, {{"bank1.bin", B::A}, {"bank2.bin", B::B}}},
      {{7, 28}, {{"bank1.bin", B::A, 2048}, {"bank2.bin", B::B}}},
      {{8}, {{"bank1.bin", B::A}, {"bank2.bin", B::B}, {"bank3.bin", B::C}, {"bank4.bin", B::D}}},
      {{24, 33}, {{"bank1.bin", B::A}, {"bank2.bin", B::B}}},
      {{10, 21}, {{"bank.bin", B::MBus0}, {"bank1.bin", B::MBus1}, {"bank2.bin", B::MBus2}, {"bank3.bin", B::MBus3}}},
      {{11}, {{"bank1.bin", B::A, 2048}, {"bank2.bin", B::B}}},
      {{19}, {{"bank.bin", B::A}}},
      {{13}, {{"bank.bin", B::A, 2048}, {"bank1.bin", B::B}}},
      {{29}, {{"bank1.bin", B::A}, {"bank2.bin", B::B}}},
  };
  return table;
}

}  // namespace

std::span<const Family> families() { return family_table(); }

const Family* family_of(int device_type) {
  for (const auto& f : family_table())
    if (std::find(f.products.begin(), f.products.end(), device_type) != f.products.end()) return &f;
  return nullptr;
}

std::span<const BankFile> bank_files(int device_type) {
  for (const auto& row : file_table())
    if (std::find(row.products.begin(), row.products.end(), device_type) != row.products.end()) return row.files;
  return {};
}

}  // namespace gs::image
