// The DMX default-value table: one row per channel of the project, every row checked and saved,
// the level rule at its edges, and the channel count read from ParGen.xml.
#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/tables/dmx_default_values.h"
#include "core/tables/table_env.h"
#include "core/tables/table_file.h"
#include "core/tables/table_model.h"
#include "test_support.h"

using namespace gs::tables;
namespace fs = std::filesystem;

namespace {

// Builds the environment for a project of the given channel count, device type 22 unless given and
// second field 0; the model sizes its one DMX section from dmx_channels, so dmx_env(8) gives eight
// rows.
TableEnv dmx_env(int channels, int device_type = 22) {
  TableEnv env{device_type, 0};
  env.dmx_channels = channels;
  return env;
}

// Builds DMX file text where row i holds Default_Value i and Mnemonic "ch" plus i; rows_xml(2)
// gives two rows, with values 1 and 2 and mnemonics ch1 and ch2.
std::string rows_xml(int rows) {
  std::string xml = "<DMX_Default_Values>";
  for (int i = 1; i <= rows; ++i)
    xml += "<Row Default_Value=\"" + std::to_string(i) + "\" Mnemonic=\"ch" + std::to_string(i) + "\"/>";
  return xml + "</DMX_Default_Values>";
}

// Accepted are both ends, 0 and 255, hexadecimal 0xFF and a leading space; refused are 256, -1,
// empty text, letters and a fraction, each with the same text and message index 949, the row named
// by its number counted from 1.
TEST(TablesDmx, EveryChannelsLevelMustBeAByte) {
  static const gs::app::LangTable texts;
  struct Case {
    const char* text;
    bool passes;
  };
  const Case cases[] = {{"0", true},   {"255", true}, {"0xFF", true}, {" 7", true},  {"256", false},
                        {"-1", false}, {"", false},   {"x", false},   {"1.5", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh eight-channel model per case, so a refused level from one case cannot fail the next.
    TableModel model(dmx_default_values_schema(), dmx_env(8));
    // Every row is content, the last one too: a bad level anywhere is found.
    model.set_cell(0, 8, kDmxDefaultValue, c.text);
    const auto message = Controllo_dati_DMX(model, texts);
    if (c.passes) {
      EXPECT_FALSE(message) << message->text;
    } else {
      ASSERT_TRUE(message);
      EXPECT_EQ(message->text, "Error row 8!! Default Value must be between 0 and 255");
      EXPECT_EQ(message->index, 949);
    }
  }
}

// The count falls back to 512 when ParGen.xml, its PROFINET_NB_IN element or a number in it is
// missing, and also when the number is above 512; a negative count yields 0 rows.
TEST(TablesDmx, ChannelCountFromParGen) {
  struct Case {
    const char* name;
    const char* pargen;  // nullptr: no ParGen.xml
    int device_type;
    int channels;
  };
  const Case cases[] = {
      {"no ParGen.xml", nullptr, 22, 512},
      {"16 channels", "<Par_Gen><PROFINET_NB_IN>16</PROFINET_NB_IN></Par_Gen>", 29, 16},
      {"element missing", "<Par_Gen/>", 22, 512},
      {"not a number", "<Par_Gen><PROFINET_NB_IN>many</PROFINET_NB_IN></Par_Gen>", 22, 512},
      {"negative", "<Par_Gen><PROFINET_NB_IN>-5</PROFINET_NB_IN></Par_Gen>", 22, 0},
      {"beyond a universe", "<Par_Gen><PROFINET_NB_IN>100000</PROFINET_NB_IN></Par_Gen>", 22, 512},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory per case, so the nullptr case finds no file left by another.
    gs::test::TempDir dir;
    if (c.pargen) gs::test::write_bytes(dir / "ParGen.xml", c.pargen);
    const auto env = read_table_env(c.device_type, dir / "ParGen.xml");
    EXPECT_EQ(env.dmx_channels, c.channels);
    TableModel model(dmx_default_values_schema(), env);
    EXPECT_EQ(model.rows(0), c.channels);
    EXPECT_EQ(model.content_rows(0), c.channels);
  }
}

TEST(TablesDmx, LoadsTheFirstChannelsAndSavesEveryRow) {
  TableModel model(dmx_default_values_schema(), dmx_env(16));
  // 512 rows into 16 channels: the first 16 are kept, 512 - 16 = 496 are counted beyond capacity
  // and a notice is returned; saving writes only those 16 rows, stamped 1.002 for device 22.
  const auto loaded = load_table_text(model, rows_xml(512));
  ASSERT_TRUE(loaded.notice);
  EXPECT_EQ(loaded.rows_beyond_capacity, 496);
  EXPECT_EQ(model.cell(0, 16, kDmxDefaultValue), "16");
  EXPECT_EQ(model.cell(0, 16, kDmxMnemonic), "ch16");
  const auto xml = table_to_xml(model);
  EXPECT_TRUE(xml.starts_with("<DMX_Default_Values><Row Default_Value=\"1\" Mnemonic=\"ch1\"/>")) << xml;
  EXPECT_TRUE(
      xml.ends_with("<Row Default_Value=\"16\" Mnemonic=\"ch16\"/></DMX_Default_Values>"
                    "<!--SW_VERSION = 1.002-->"))
      << xml;
}

TEST(TablesDmx, NewChannelsAndMissingAttributesShowZero) {
  // A file of 2 rows, one without attributes, in a project of 4 channels (product 29's version).
  TableModel model(dmx_default_values_schema(), dmx_env(4, 29));
  // Both rows, and channels 3 and 4 that the file lacks, save with level 0 and an empty mnemonic
  // where none was given; two rows fit four channels, so there is no notice and no dropped row.
  const auto loaded = load_table_text(model, "<DMX_Default_Values><Row Mnemonic=\"m\"/><Row/></DMX_Default_Values>");
  EXPECT_FALSE(loaded.notice);
  EXPECT_EQ(table_to_xml(model),
            "<DMX_Default_Values><Row Default_Value=\"0\" Mnemonic=\"m\"/><Row Default_Value=\"0\" Mnemonic=\"\"/>"
            "<Row Default_Value=\"0\" Mnemonic=\"\"/><Row Default_Value=\"0\" Mnemonic=\"\"/></DMX_Default_Values>"
            "<!--SW_VERSION = 1.000-->");
  EXPECT_FALSE(model.first_dropped_row(0));
}

}  // namespace
