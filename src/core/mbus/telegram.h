#pragma once
// Decoding of an M-Bus meter's answer (RSP_UD long frame with variable data structure,
// EN 13757-3) into one meter entry and its data records.
//
// Meters are untrusted: the bytes are whatever arrived on the wire. Every read is checked against
// the received bytes, whatever a length field, a DIFE/VIFE chain or a variable-length byte says.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gs::mbus {

// Storage of the texts that the decoder composes for the records of one telegram (hex texts,
// value texts, composed descriptions). Texts never move once stored, so views of them stay valid
// for as long as the store lives; the records that use a store share its ownership.
// Storing is not synchronised: one thread fills a record's texts at a time.
class TextStore {
 public:
  explicit TextStore(std::size_t first_chunk = 512);
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  std::string_view store(std::string_view text);
  // Room for n characters that the caller fills at once.
  char* allocate(std::size_t n) {
    if (n > left_) return allocate_in_new_chunk(n);
    char* at = next_;
    next_ += n;
    left_ -= n;
    return at;
  }

 private:
  char* allocate_in_new_chunk(std::size_t n);

  std::vector<std::unique_ptr<char[]>> chunks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t chunk_size_;
};

// One decoded data record of a meter.
//
// The text fields are views: of the decoder's fixed texts (static) or of texts kept in
// `text_store`, which the record shares with the other records of its telegram. Copying or
// moving a record keeps its texts valid. To give a text field a text of your own, keep it with
// keep_text() first. Description and icon, which the decoder never sets, are ordinary strings.
struct TVariable_MBus {
  // User-provided so that making a record does not first zero all of it (the members carry
  // their own initial values).
  TVariable_MBus() noexcept {}

  std::uint32_t dato_A = 0;         // data bytes 0..3, little-endian, raw
  std::uint32_t dato_B = 0;         // data bytes 4..7, little-endian, raw
  std::uint8_t dimension = 0;       // DIF bits 0..3 (data field code)
  std::uint16_t function_fild = 0;  // DIF bits 4..5
  std::int64_t storage_number = 0;
  // The tariff collects two bits per DIFE: ten DIFEs give 20 bits, so it is held wider than the
  // 16 bits the editor shows instead of losing the upper bits silently.
  std::uint32_t tarif = 0;
  std::uint16_t device = 0;          // subunit ("Unit")
  std::uint16_t type_data = 0xFFFF;  // primary VIF group code, 0xFFFF when none
  std::uint16_t scale = 0;           // not set by the decoder
  bool errata = false;               // the record could not be analysed
  std::string_view sterror;          // why, when errata is set
  std::uint32_t nbyte = 0;           // number of data bytes
  std::string_view descdim;          // data field description, second wording
  std::uint32_t numdife = 0;
  std::uint32_t numvife = 0;        // not set by the decoder
  std::int32_t vifvalue = -1;       // VIF, or the first VIFE after VIF 0xFB/0xFD; -1 when not set
  std::uint32_t PrinVIFE = 0;       // first VIFE byte, 0 when none
  std::uint8_t casovif = 0;         // see VifClass
  std::uint32_t numdato = 0;        // not set by the decoder
  std::uint8_t VIF = 0;             // the VIF byte as received
  std::string_view VIFE;            // "$xx " per VIFE
  std::string_view DIF;             // "$xx"
  std::string_view DIFE;            // "$xx " per DIFE
  std::string_view totdati;         // data bytes as upper-case hex, received order
  std::string_view VIF_ASCII;       // unit text of a plain-text VIF, reading order
  std::string Description;          // not set by the decoder
  std::string_view datagiorno;      // date of decoding (user's short date)
  std::string_view tempo;           // time of decoding (user's long time)
  std::string icon;                 // not set by the decoder
  std::int32_t Type_Data_Vife = 0;  // extension / VIFE code, 0 when none
  std::string_view Desc_Type_Data;  // description of the quantity
  std::string_view ValueStr;        // value text
  std::string_view FunctionFieldStr;
  std::string_view DataFieldStr;  // data field description, first wording
  bool Enable = true;
  bool Is_BCD = false;
  void* Node = nullptr;  // the scan window's tree node; the decoder never touches it

  // Added for readers that need to know whether ValueStr is a finite number (rather than a
  // date, a text, "NAN"/"INF" or nothing).
  bool value_is_number = false;

  // Owner of the composed texts above.
  std::shared_ptr<TextStore> text_store;

  // Keeps a copy of `text` with this record's texts and returns a view of it.
  std::string_view keep_text(std::string_view text);
};

// VIF classes stored in TVariable_MBus::casovif.
namespace VifClass {
inline constexpr std::uint8_t Primary = 0;
inline constexpr std::uint8_t ExtensionFD = 1;
inline constexpr std::uint8_t ExtensionFB = 2;
inline constexpr std::uint8_t ManufacturerVif = 100;
inline constexpr std::uint8_t PlainTextVif = 101;
inline constexpr std::uint8_t ManufacturerData = 102;
}  // namespace VifClass

// One wired meter and every record read from it.
struct TSlave_MBus {
  std::uint16_t Primary_Addresss = 0;
  std::string Secondary_Addresss;  // identification number, upper-case hex, >= 2 digits
  std::uint32_t Manufacture = 0;   // 16-bit manufacturer code
  std::uint32_t Version = 0;
  std::uint32_t Medium = 0;
  std::uint32_t Status = 0;
  std::string descManufacture;  // three letters
  std::string descmedium;
  std::string description;  // not set by the decoder
  std::vector<TVariable_MBus> List_Var;
  void* Node = nullptr;  // the scan window's tree node
};

// The meters found by a scan, in order of discovery.
using Slave_List = std::vector<TSlave_MBus>;

// Caller-supplied presentation details: the decoder itself does not depend on any locale.
struct DecodeOptions {
  std::string decimal_separator = ".";  // used in ValueStr
  std::string datagiorno;               // copied into every record
  std::string tempo;                    // copied into every record
};

// Long-frame acceptance test: 0x68 L L 0x68 ... CS 0x16, more than 21 bytes, checksum over the
// bytes from the C field to the byte before the checksum. The L field is not compared with the
// received length and the CI field is not checked.
bool Is_Long_Frame(std::span<const std::uint8_t> frame);

struct AddResult {
  int index = -1;             // position of the meter in the list
  bool last_telegram = true;  // false when the block ended with DIF 0x1F (more telegrams follow)
};

// Decodes an accepted long frame. With index -1 (or any index that is not in the list) a new
// meter is made from the fixed header and appended; otherwise the records are appended to that
// meter. Every frame is read with the 12-byte fixed header of CI 0x72, whatever its CI says.
// A frame shorter than 22 bytes (which the acceptance test rejects) adds a meter without records.
AddResult Add_Wired_Slave(Slave_List& list, int index, std::span<const std::uint8_t> frame,
                          const DecodeOptions& options = {});

// Fills the meter entry from the fixed header (bytes 4..18 of the frame); bytes the frame does
// not have leave their fields at zero.
void Read_Fixed_Header(TSlave_MBus& slave, std::span<const std::uint8_t> frame);

// Parses the data records of `block` (the bytes from index 19 of the frame up to the byte
// before the checksum) and appends one record per decoded data record. Returns false when the
// block ended with DIF 0x1F.
bool Decode_Data_Block(std::vector<TVariable_MBus>& records, std::span<const std::uint8_t> block,
                       const DecodeOptions& options = {});

// Fills type_data, Type_Data_Vife, Desc_Type_Data, ValueStr and value_is_number of one record
// from its VIF, its VIFEs (at most ten), its data bytes, its variable-length byte and its data
// field code.
void Decode_Record_Value(TVariable_MBus& record, std::uint8_t vif, std::span<const std::uint8_t> vifes,
                         std::span<const std::uint8_t> data, std::uint8_t lvar, std::uint8_t data_field,
                         const DecodeOptions& options = {});

// Three letters of the EN 13757-3 manufacturer ID; a letter outside A..Z becomes '?'.
std::string Trova_Man(std::uint32_t num);

std::string_view Medium_Text(std::uint32_t code);

// Sum of the nibbles at face value (digit i weighs 10^i); a high nibble 0xF in the last byte is
// the minus sign. n is clamped to the bytes given.
std::int64_t BCD_To_Int(std::span<const std::uint8_t> bytes, std::size_t n);

std::string Two_Digits(int n);

std::string_view Function_Field_Text(unsigned function_field);

}  // namespace gs::mbus
