/*
 * ImageProject ties a temporary folder to one ParameterImage. A test writes XML texts into the
 * folder with write, then calls build. build resolves the device type's file set from that folder
 * through tables::Set_Files and fills the image with Build_Bank_Image, and bank hands back one
 * buffer's bytes for checking. The free functions compose those XML texts from small pieces, and
 * bytes_at, u16_at and u32_at read values back out of a bank. A test can replace the image and
 * build again over the same folder.
 */
#pragma once
// Helpers for the bank compiler tests: a project folder written from XML texts, built in place.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/app/project_files.h"
#include "core/image/bank_buffer.h"
#include "core/image/build.h"
#include "core/image/param_image.h"
#include "core/tables/table_registry.h"
#include "test_support.h"

namespace gs::test {

struct ImageProject {
  TempDir dir;
  // Held by pointer so a test can swap in a fresh image and rebuild the same folder.
  std::unique_ptr<image::ParameterImage> image = std::make_unique<image::ParameterImage>();

  void write(const std::string& name, const std::string& text) { write_bytes(dir / name, text); }
  // The file set is resolved again on each build, from the device type and the folder path.
  app::ProjectFiles files(int device_type) const { return tables::Set_Files(device_type, dir.path()); }
  image::BuildOutcome build(int device_type) {
    return image::Build_Bank_Image(*image, device_type, files(device_type));
  }
  std::span<const std::uint8_t> bank(image::BufferId id) const { return image->buffer(id).bytes(); }
};

using Bytes = std::vector<std::uint8_t>;

// `n` bytes of a bank from `at`, to compare with a list of bytes.
inline Bytes bytes_at(std::span<const std::uint8_t> b, std::size_t at, std::size_t n) {
  // No range check is made: at + n must not pass b.size().
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

inline std::uint32_t u32_at(std::span<const std::uint8_t> b, std::size_t off) {
  // Little-endian, as load_le reads it: the bytes 34 12 00 00 give 0x1234 here, and 34 12 gives
  // the same from u16_at.
  return static_cast<std::uint32_t>(image::load_le(b, off, 4));
}
inline std::uint32_t u16_at(std::span<const std::uint8_t> b, std::size_t off) {
  return static_cast<std::uint32_t>(image::load_le(b, off, 2));
}

// ParGen.xml with the given key elements (already formatted, e.g. "<CAN_BAUDRATE>5</CAN_BAUDRATE>").
inline std::string pargen(const std::string& keys) {
  // The key elements go inside Par_Gen exactly as given; nothing in them is escaped.
  return "<Par_Gen>" + keys + "</Par_Gen><!--SW_VERSION = 1.000-->";
}
inline std::string key(const std::string& name, const std::string& value) {
  return "<" + name + ">" + value + "</" + name + ">";
}

inline std::string rec_frames(const std::string& rows) {
  return "<PROFINET_to_Receive_CAN><Receive_Frames>" + rows + "</Receive_Frames></PROFINET_to_Receive_CAN>";
}
inline std::string send_frames(const std::string& rows) {
  return "<PROFINET_to_Send_CAN><Send_Frames>" + rows + "</Send_Frames></PROFINET_to_Send_CAN>";
}
inline std::string rec_row(const std::string& cob, const std::string& type, const std::string& dim,
                           const std::string& timeout) {
  return "<row Cob_Id=\"" + cob + "\" Type=\"" + type + "\" Dimension=\"" + dim + "\" TimeOut=\"" + timeout +
         "\" Mnemonic=\"m\"/>";
}
inline std::string send_row(const std::string& cob, const std::string& type, const std::string& dim,
                            const std::string& send_type, const std::string& timer) {
  return "<row Cob_Id=\"" + cob + "\" Type=\"" + type + "\" Dimension=\"" + dim + "\" Send_Type=\"" + send_type +
         "\" Timer_Send=\"" + timer + "\" Mnemonic=\"m\"/>";
}
inline std::string info(const std::string& root, const std::string& rows) {
  return "<" + root + ">" + rows + "</" + root + ">";
}
// Bytes left out default to 65535, so info_row(3) gives B1="3" and 65535 in each of B2 to B8.
inline std::string info_row(int b1, int b2 = 65535, int b3 = 65535, int b4 = 65535, int b5 = 65535, int b6 = 65535,
                            int b7 = 65535, int b8 = 65535) {
  const int b[8] = {b1, b2, b3, b4, b5, b6, b7, b8};
  std::string s = "<row";
  for (int k = 0; k < 8; ++k) s += " B" + std::to_string(k + 1) + "=\"" + std::to_string(b[k]) + "\"";
  return s + "/>";
}

inline std::string snmp_trap(const std::string& read_rows, const std::string& write_rows) {
  return "<SNMP_Trap><SNMP_Trap_Read>" + read_rows + "</SNMP_Trap_Read><SNMP_Trap_Write>" + write_rows +
         "</SNMP_Trap_Write></SNMP_Trap>";
}

}  // namespace gs::test
