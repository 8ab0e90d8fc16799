// The general block, its checksum and the bounds of records, tables and buffers.
#include <gtest/gtest.h>

#include <numeric>

#include "core/app/catalog.h"
#include "core/image/bank_buffer.h"
#include "core/image/families.h"
#include "core/image/general_block.h"
#include "core/image/layout.h"
#include "core/image/param_image.h"
#include "image_support.h"

using namespace gs::image;
using gs::test::u16_at;
using gs::test::u32_at;

TEST(ImageGeneralBlock, ResetDefaultsAndTheirChecksum) {
  Block b;
  // Filled with 0xAA first, so every byte that reset leaves zero must have been written as zero.
  b.fill(0xAA);
  reset_general_block(b);
  EXPECT_EQ(u32_at(b, 0), 125000u);
  EXPECT_EQ(u32_at(b, 12), 9600u);
  EXPECT_EQ(u16_at(b, 16), 8u);
  EXPECT_EQ(u16_at(b, 52), 10000u);
  EXPECT_EQ(u16_at(b, 54), 10001u);
  EXPECT_EQ(u16_at(b, 56), 10001u);
  EXPECT_EQ(u32_at(b, 60), 9600u);
  EXPECT_EQ(u16_at(b, 64), 8u);
  EXPECT_EQ(b[128], 0);
  EXPECT_EQ(b[131], 255);
  // Every other byte is zero: the sum of the defaults' bytes is the whole checksum.
  const unsigned expected = (0x48 + 0xE8 + 0x01) + 2 * (0x80 + 0x25) + 2 * 8 + (0x10 + 0x27) + 2 * (0x11 + 0x27) + 255;
  EXPECT_EQ(std::accumulate(b.begin(), b.end(), 0u), expected);
  EXPECT_EQ(Block_Checksum(b), expected);
  seal_block(b);
  EXPECT_EQ(u32_at(b, 2044), expected);
  EXPECT_EQ(Block_Checksum(b), expected);  // the checksum field itself is not summed

  Block zero{};
  EXPECT_EQ(Block_Checksum(zero), 0u);
  Block full;
  full.fill(0xFF);
  // An all-0xFF block sums to 2044 * 255, so only bytes 0 to 2043 are summed and the four checksum
  // bytes at 2044 are left out.
  EXPECT_EQ(Block_Checksum(full), 2044u * 255u);
}

TEST(ImageGeneralBlock, SecondBlockDefaults) {
  Block b;
  reset_second_general_block(b);
  EXPECT_EQ(u32_at(b, 0), 250000u);
  EXPECT_EQ(u32_at(b, 4), 250000u);
  EXPECT_EQ(u32_at(b, 12), 9600u);
  EXPECT_EQ((std::array<std::uint8_t, 12>{b[40], b[41], b[42], b[43], b[44], b[45], b[46], b[47], b[48], b[49], b[50],
                                          b[51]}),
            (std::array<std::uint8_t, 12>{192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255}));
  EXPECT_EQ(u16_at(b, 52), 10000u);
  EXPECT_EQ(u16_at(b, 56), 10001u);
  for (int i = 436; i <= 443; ++i) EXPECT_EQ(b[i], 8) << i;
  EXPECT_EQ(b[444], 0);
  EXPECT_EQ(b[131], 0);
}

TEST(ImageBounds, WritesPastARecordATableOrABufferAreRefused) {
  Block b{};
  // A four-byte field at 2046 would end at 2050, past the block's last byte; putting a number,
  // putting text and reading all throw instead of touching memory.
  constexpr FieldDef outside{2046, 4, FieldKind::Number, "x"};
  EXPECT_THROW(put_number(b, outside, 1), ImageOverflow);
  EXPECT_THROW(put_text(b, outside, "abc"), ImageOverflow);
  EXPECT_THROW(get_number(b, outside), ImageOverflow);

  BankBuffer buf("test", 8);
  const std::uint8_t six[6] = {1, 2, 3, 4, 5, 6};
  // The six bytes fit the eight-byte buffer.
  EXPECT_EQ(buf.put(0, six), 6u);
  // Offset 4 plus six bytes needs ten, and put_le at 7 with two bytes needs nine; both exceed the
  // eight bytes of the buffer.
  EXPECT_THROW(buf.put(4, six), ImageOverflow);
  EXPECT_THROW(buf.put_le(7, 2, 1), ImageOverflow);
  EXPECT_THROW(buf.put(SIZE_MAX - 2, six), ImageOverflow);  // no wrap-around of the position
  // Refused writes leave the length at the 6 of the one write that succeeded.
  EXPECT_EQ(buf.length(), 6u);
  buf.reset();
  EXPECT_EQ(buf.length(), 0u);
  // reset clears the content as well as the length.
  EXPECT_EQ(buf.first(8)[0], 0);  // the previous build's bytes are gone

  auto table = std::make_unique<SnmpTable>();
  // reset({}) empties the table. Appending SNMP_Table_Capacity records fills it; one more append
  // throws ImageOverflow, and index SNMP_Table_Capacity is out of range for record.
  table->reset({});
  for (std::size_t i = 0; i < SNMP_Table_Capacity; ++i) table->append();
  EXPECT_TRUE(table->full());
  EXPECT_THROW(table->append(), ImageOverflow);
  EXPECT_THROW(table->record(SNMP_Table_Capacity), std::out_of_range);
}

TEST(ImageText, LowByteOfEachCharacterZeroFilledAndCut) {
  Block b;
  b.fill(0xEE);
  constexpr FieldDef f{10, 4, FieldKind::Text, "t"};
  // put_text returns how many characters did not fit. "ab" fits, the rest of the four-byte field
  // is zero-filled, and byte 14 past the field keeps 0xEE.
  EXPECT_EQ(put_text(b, f, "ab"), 0u);
  EXPECT_EQ((std::array<std::uint8_t, 5>{b[10], b[11], b[12], b[13], b[14]}),
            (std::array<std::uint8_t, 5>{'a', 'b', 0, 0, 0xEE}));
  // The UTF-8 text is decoded to characters and only each one's low byte is kept: U+00E8 gives
  // 0xE8 and U+20AC gives 0xAC. Four of the five characters fit, so 1 is returned and the "z" is
  // left out.
  EXPECT_EQ(put_text(b, f,
                     "\xC3\xA8\xE2\x82\xAC"
                     "xyz"),
            1u);  // "è€xyz": five characters, one left out
  EXPECT_EQ((std::array<std::uint8_t, 5>{b[10], b[11], b[12], b[13], b[14]}),
            (std::array<std::uint8_t, 5>{0xE8, 0xAC, 'x', 'y', 0xEE}));
}

TEST(ImageFamilies, EveryProductHasAFamilyAndItsBankFiles) {
  for (const auto& p : gs::app::catalog()) {
    SCOPED_TRACE(p.device_type);
    EXPECT_NE(family_of(p.device_type), nullptr);
    EXPECT_FALSE(bank_files(p.device_type).empty());
  }
  // DeviceType 35 has neither a family nor bank files; UnknownProductBuildsNothing shows its build
  // reports NoProduct.
  EXPECT_EQ(family_of(35), nullptr);
  EXPECT_TRUE(bank_files(35).empty());
  auto names = [](int dt) {
    std::string s;
    // Lists each file name, with "/2048" after the ones that have a fixed length, so one string
    // shows both the order and the fixed sizes.
    for (const auto& f : bank_files(dt)) s += std::string(f.name) + (f.fixed_length ? "/2048 " : " ");
    return s;
  };
  EXPECT_EQ(names(34), "bank1.bin bank2.bin ");
  EXPECT_EQ(names(0), "bank1.bin bank2.bin bank3.bin ");
  EXPECT_EQ(names(8), "bank1.bin bank2.bin bank3.bin bank4.bin ");
  EXPECT_EQ(names(7), "bank1.bin/2048 bank2.bin ");
  EXPECT_EQ(names(3), "bank.bin/2048 ");
  EXPECT_EQ(names(21), "bank.bin bank1.bin bank2.bin bank3.bin ");
  EXPECT_EQ(names(13), "bank.bin/2048 bank1.bin ");
}

TEST(ImageFamilies, UnknownProductBuildsNothing) {
  gs::test::ImageProject p;
  EXPECT_EQ(p.build(35).status, BuildOutcome::Status::NoProduct);
}
