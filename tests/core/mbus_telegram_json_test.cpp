// Decoded telegrams as JSON: the exact document for decoded, rejected and continued telegrams,
// with meter texts to escape and numbers at their extremes, and the escaping of input names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mbus/telegram_json.h"
#include "mbus_test_support.h"

namespace {

using gs::mbus::DecodedTelegram;
using gs::test::frame;
using gs::test::hex;

gs::mbus::DecodeOptions json_options() {
  gs::mbus::DecodeOptions options;  // "." as the decimal separator, as JSON numbers need
  options.datagiorno = "01/02/2024";
  options.tempo = "10:20:30";
  return options;
}

const char* const kRecordHead = R"(,"function":"Istantaneous value",)";

TEST(MbusTelegramJson, DocumentOfDecodedRejectedAndContinuedTelegrams) {
  const std::vector<DecodedTelegram> telegrams = {
      gs::mbus::decode_telegram("meter.hex",
                                frame("0D 78 07 B0 80 7F 0A 01 5C 22"  // a text, sent last character first
                                      " 04 13 D2 04 00 00"             // 1234 x 10^-3 m3
                                      " 02 67 F6 FF"                   // -10 degrees
                                      " 05 13 00 00 80 5D"             // real 2^60 x 10^-3 m3
                                      " 05 13 00 00 80 35"             // real 2^-20 x 10^-3 m3
                                      " 02 6C 2F 1C"                   // a date
                                      // every storage, tariff and subunit bit of ten DIFEs
                                      " C4 FF FF FF FF FF FF FF FF FF 7F 13 01 00 00 00"
                                      " 04 13 01"),  // cut short by the end of the block
                                json_options()),
      // An application error answer (CI 70) is too short to be a long frame.
      gs::mbus::decode_telegram("error.hex", hex("68 03 03 68 08 01 70 79 16"), json_options()),
      gs::mbus::decode_telegram("more.hex", frame("1F", "99 99 99 99", "FF FF FF FF", 250), json_options()),
  };
  const std::string head = std::string(kRecordHead) + R"("storage":0,"tariff":0,"subunit":0,)";
  const std::string expected =
      std::string("[\n") +
      R"({"file":"meter.hex","accepted":true,"last_telegram":true,"meter":{"primary_address":5,)"
      R"("secondary_address":"12345678","manufacturer_code":1057,"manufacturer":"AAA","version":1,)"
      R"("medium_code":7,"medium":"Water","status":0},"records":[)"
      "\n"
      R"({"dif":"$0D","dife":"","vif":120,"vife":"","data":"B0807F0A015C22",)"
      R"("data_field":"Variable Length - ASCII String with 7characters")" +
      head +
      R"("type_data":23,"type_data_vife":0,"casovif":0,"vifvalue":120,"description":"Fabrication No",)"
      R"("value":"\"\\\u0001\n\u007f)"
      "\xE2\x82\xAC\xC2\xB0"  // the text's euro and degree signs
      R"(","value_number":null,"errata":false,"error":""},)"
      "\n"
      R"({"dif":"$04","dife":"","vif":19,"vife":"","data":"D2040000","data_field":"32 Bit Integer")" +
      head +
      R"("type_data":2,"type_data_vife":0,"casovif":0,"vifvalue":19,"description":"Volume m3",)"
      R"("value":"1.234","value_number":1.234,"errata":false,"error":""},)"
      "\n"
      R"({"dif":"$02","dife":"","vif":103,"vife":"","data":"F6FF","data_field":"16 Bit Integer")" +
      head +
      R"("type_data":15,"type_data_vife":0,"casovif":0,"vifvalue":103,)"
      R"("description":"External Temperature )"
      "\xC2\xB0"
      R"(C",)"
      R"("value":"-10","value_number":-10,"errata":false,"error":""},)"
      "\n"
      R"({"dif":"$05","dife":"","vif":19,"vife":"","data":"0000805D","data_field":"32 Bit Real")" +
      head +
      R"("type_data":2,"type_data_vife":0,"casovif":0,"vifvalue":19,"description":"Volume m3",)"
      R"("value":"1.15292150460685E15","value_number":1.15292150460685E15,"errata":false,"error":""},)"
      "\n"
      R"({"dif":"$05","dife":"","vif":19,"vife":"","data":"00008035","data_field":"32 Bit Real")" +
      head +
      R"("type_data":2,"type_data_vife":0,"casovif":0,"vifvalue":19,"description":"Volume m3",)"
      R"("value":"9.5367431640625E-10","value_number":9.5367431640625E-10,"errata":false,"error":""},)"
      "\n"
      R"({"dif":"$02","dife":"","vif":108,"vife":"","data":"2F1C","data_field":"16 Bit Integer")" +
      head +
      R"j("type_data":20,"type_data_vife":0,"casovif":0,"vifvalue":108,"description":"Time Point Date (Type G)",)j"
      R"("value":"15/12/09","value_number":null,"errata":false,"error":""},)"
      "\n"
      R"({"dif":"$C4","dife":"$FF $FF $FF $FF $FF $FF $FF $FF $FF $7F ","vif":19,"vife":"","data":"01000000",)"
      R"("data_field":"32 Bit Integer")" +
      kRecordHead +
      R"("storage":2199023255551,"tariff":1048575,"subunit":1023,)"
      R"("type_data":2,"type_data_vife":0,"casovif":0,"vifvalue":19,"description":"Volume m3",)"
      R"("value":"0.001","value_number":0.001,"errata":false,"error":""},)"
      "\n"
      R"({"dif":"$04","dife":"","vif":19,"vife":"","data":"01","data_field":"32 Bit Integer")" +
      head +
      R"("type_data":2,"type_data_vife":0,"casovif":0,"vifvalue":19,"description":"Volume m3",)"
      R"("value":"","value_number":null,"errata":true,"error":"Non analizabile"}]},)"
      "\n"
      R"({"file":"error.hex","accepted":false},)"
      "\n"
      R"({"file":"more.hex","accepted":true,"last_telegram":false,"meter":{"primary_address":250,)"
      R"("secondary_address":"99999999","manufacturer_code":65535,"manufacturer":"???","version":255,)"
      R"("medium_code":255,"medium":"Other","status":0},"records":[]})"
      "\n"
      "]\n";
  EXPECT_EQ(gs::mbus::telegrams_json(telegrams), expected);
  EXPECT_EQ(gs::mbus::telegrams_json({}), "[\n]\n");
}

// Input names are whatever the user typed: quotes, control characters and bytes that are not
// UTF-8 must still give a valid JSON string.
TEST(MbusTelegramJson, InputNamesAreEscaped) {
  const struct {
    std::string name;
    std::string json;
  } cases[] = {
      {R"(say "hi" \ now)", R"("say \"hi\" \\ now")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {std::string("\x01\x1F\x7F\0", 4), R"("\u0001\u001f\u007f\u0000")"},
      {"\xC2\xB0"
       "C \xE2\x82\xAC \xF0\x9F\x94\xA5",
       "\"\xC2\xB0"
       "C \xE2\x82\xAC \xF0\x9F\x94\xA5\""},  // UTF-8 is copied
      {"\xEF\xBF\xBD", "\"\xEF\xBF\xBD\""},   // a replacement character as such
      {"\xB0"
       "C",
       R"("\ufffdC")"},                             // Windows-1252 degree sign
      {"x\xE2\x82y", R"("x\ufffdy")"},              // a sequence cut short
      {"x\xE2\x82", R"("x\ufffd")"},                // ... at the end
      {"\x80\x80\xFF", R"("\ufffd\ufffd\ufffd")"},  // stray continuation and invalid bytes
  };
  for (const auto& c : cases) {
    DecodedTelegram telegram;
    telegram.file = c.name;
    EXPECT_EQ(gs::mbus::telegrams_json({&telegram, 1}), "[\n{\"file\":" + c.json + ",\"accepted\":false}\n]\n")
        << c.json;
  }
}

}  // namespace
