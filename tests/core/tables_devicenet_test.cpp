// DeviceNet tables: the network check at its edges; the offset editor's model (slaves from the
// network file, offsets by position, grown and shrunk slaves), its output-byte check, the file it
// writes, and the project check of both files; the offsets moving with the slaves that the network
// editor inserts and deletes, down to the bank.
#include <gtest/gtest.h>

#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/image/devicenet_family.h"
#include "core/project/project_check.h"
#include "core/tables/devicenet_tables.h"
#include "core/tables/table_file.h"
#include "core/tables/table_model.h"
#include "image_support.h"
#include "paired_rows_cases.h"
#include "tables_test_support.h"
#include "test_support.h"

using namespace gs::tables;
namespace fs = std::filesystem;

namespace {

// One language table for every test; the checks take their message texts from it.
const gs::app::LangTable kTexts;
const fs::path kWritten = fs::path(GS_FIXTURES_DIR) / "tables" / "written";

// Each case writes one cell of row 2 in an otherwise valid two-row network: IDs 0 and 63 pass
// while 64, -1 and "7a" fail, byte counts run from 0 to 65535, and "0xFFFF" is read as a number
// and passes.
TEST(DeviceNetNetwork, Rules) {
  struct Case {
    const char* name;
    int column;
    std::string text;
    std::string message;  // empty: passes
  };
  const std::string row2 = "Error in row 2";
  const std::vector<Case> cases{
      {"valid", kDnId, "7", ""},
      {"ID 0", kDnId, "0", ""},
      {"ID 63", kDnId, "63", ""},
      {"ID 64", kDnId, "64", row2 + "!! ID must be 0 or 63"},
      {"ID -1", kDnId, "-1", row2 + "!! ID must be 0 or 63"},
      {"ID not a number", kDnId, "7a", row2 + "!! ID must be 0 or 63"},
      {"ID blank only (not trimmed: a row)", kDnId, " ", row2 + "!! ID must be 0 or 63"},
      {"NB_IN 65535", kDnNbIn, "65535", ""},
      {"NB_IN 0", kDnNbIn, "0", ""},
      {"NB_IN 65536", kDnNbIn, "65536", row2 + "!! Number Byte IN must be 0 or 65535"},
      {"NB_IN empty", kDnNbIn, "", row2 + "!! Number Byte IN must be 0 or 65535"},
      {"NB_OUT -1", kDnNbOut, "-1", row2 + "!! Number Byte OUT must be 0 or 65535"},
      {"NB_OUT hexadecimal", kDnNbOut, "0xFFFF", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new model per case, so a cell set by one case cannot reach the next.
    TableModel model(devicenet_net_schema(), TableEnv{1, 0});
    // Two valid rows in grid 0; row 2 is the one each case then changes.
    gs::test::fill(model, 0, {{"3", "4", "2", "N", "N", "a"}, {"7", "1", "0", "Y", "N", "b"}});
    model.set_cell(0, 2, c.column, c.text);
    const auto m = Controllo_dati_DNet(model, kTexts);
    if (c.message.empty()) {
      // gtest streams the text only when the expectation fails, that is when m holds a message, so
      // m->text is never read on an empty result.
      EXPECT_FALSE(m) << m->text;
    } else {
      ASSERT_TRUE(m);
      EXPECT_EQ(m->text, c.message);
    }
  }
}

// Every grid row gets a valid slave, then the last row alone gets a bad NB_OUT: the failure
// reported as row 64 shows the check reaches the grid's final row.
TEST(DeviceNetNetwork, LastGridRowIsCheckedAndAnEmptyIdEndsTheTable) {
  TableModel model(devicenet_net_schema(), TableEnv{1, 0});
  for (int r = 1; r <= kDeviceNetSlaveRows; ++r) {
    model.set_cell(0, r, kDnId, "1");
    model.set_cell(0, r, kDnNbIn, "1");
    model.set_cell(0, r, kDnNbOut, "1");
  }
  model.set_cell(0, kDeviceNetSlaveRows, kDnNbOut, "70000");
  const auto m = Controllo_dati_DNet(model, kTexts);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->text, "Error in row 64!! Number Byte OUT must be 0 or 65535");
  // Emptying the ID of row 10 ends the table there, so the bad row 64 is no longer read and the
  // check passes.
  model.set_cell(0, 10, kDnId, "");
  EXPECT_FALSE(Controllo_dati_DNet(model, kTexts));
}

TEST(DeviceNetNetwork, MissingResetFlagsLoadAsNo) {
  TableModel model(devicenet_net_schema(), TableEnv{1, 0});
  gs::test::TempDir dir;
  gs::test::write_bytes(dir / "DNETM_Net.xml",
                        "<DNET_Net><row ID=\"3\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/></DNET_Net>");
  // The file has no Reset_DeviceNet or Reset_PROFINET attributes; both columns must still load as
  // "N".
  load_table(model, dir / "DNETM_Net.xml");
  EXPECT_EQ(model.cell(0, 1, kDnResetDeviceNet), "N");
  EXPECT_EQ(model.cell(0, 1, kDnResetProfinet), "N");
}

// Wraps rows in the network root and appends the same trailing SW_VERSION comment the offset
// writer emits, so the files look like saved ones.
std::string net(const std::string& rows) { return "<DNET_Net>" + rows + "</DNET_Net><!--SW_VERSION = 1.102-->"; }
// One network row with both reset flags "N" and a mnemonic made from the ID; slave(3, 4, 2) gives
// ID 3, 4 input bytes, 2 output bytes and Mnemonic "s3".
std::string slave(int id, int in, int out) {
  return "<row ID=\"" + std::to_string(id) + "\" NB_IN=\"" + std::to_string(in) + "\" NB_OUT=\"" + std::to_string(out) +
         "\" Reset_DeviceNet=\"N\" Reset_PROFINET=\"N\" Mnemonic=\"s" + std::to_string(id) + "\"/>";
}

// A temporary project folder; load() reads the offsets from its ParGen.xml, network and offset
// files, and a file a test never writes is simply absent.
struct Project {
  gs::test::TempDir dir;
  fs::path file(const char* name) const { return dir / name; }
  DeviceNetOffsets load() const {
    return load_devicenet_offsets(file("ParGen.xml"), file("DNETM_Net.xml"), file("DNETM_DefOff.xml"));
  }
};

// The written offset fixture fits slaves of 4 in/2 out and 1 in/0 out, so loading it against that
// network and serializing must give its bytes back unchanged, including a mnemonic with angle
// brackets.
TEST(DeviceNetOffsets, WrittenFormRoundTripsByteForByte) {
  Project p;
  gs::test::write_bytes(p.file("DNETM_Net.xml"), net(slave(3, 4, 2) + slave(7, 1, 0)));
  fs::copy_file(kWritten / "DNETM_DefOff.xml", p.file("DNETM_DefOff.xml"));
  const auto offsets = p.load();
  ASSERT_EQ(offsets.slaves.size(), 2u);
  EXPECT_FALSE(offsets.notice);
  EXPECT_EQ(offsets.slaves[0].in.offset(2), 20);
  EXPECT_EQ(offsets.slaves[0].in.mnemonic(2), "count <lo>");
  EXPECT_EQ(offsets.slaves[0].out.mnemonic(1), "spare");
  EXPECT_EQ(devicenet_offsets_to_xml(offsets), gs::test::read_bytes(kWritten / "DNETM_DefOff.xml"));
}

// Nodes pair with network rows by position, not ID: the first node goes to ID 3 and the second to
// ID 9, and the third, with no network row, is dropped.
TEST(DeviceNetOffsets, SlavesFollowTheNetworkFileByPosition) {
  Project p;
  // Slave 1 grew from 1 to 3 input bytes, slave 2 shrank from 3 to 1 output byte; a third saved
  // slave no longer exists.
  gs::test::write_bytes(p.file("DNETM_Net.xml"), net(slave(3, 3, 0) + slave(9, 0, 1)));
  gs::test::write_bytes(p.file("DNETM_DefOff.xml"),
                        "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"4\" Mnemonic=\"a\"/></ByteIN><ByteOUT/>"
                        "</Nodo_DNET><Nodo_DNET><ByteIN/><ByteOUT><row Offset=\"1\" Mnemonic=\"b\"/>"
                        "<row Offset=\"2\" Mnemonic=\"c\"/><row Offset=\"3\" Mnemonic=\"d\"/></ByteOUT></Nodo_DNET>"
                        "<Nodo_DNET><ByteIN><row Offset=\"8\" Mnemonic=\"gone\"/></ByteIN><ByteOUT/></Nodo_DNET>"
                        "</Define_Offset>");
  const auto offsets = p.load();
  ASSERT_EQ(offsets.slaves.size(), 2u);
  EXPECT_EQ(offsets.slaves[0].id, 3);
  EXPECT_EQ(offsets.slaves[0].mnemonic, "s3");
  // Slave 1 keeps its stored offset 4 on byte 0; the two bytes it gained get kNoOffset, written
  // back as Offset "None" with an empty mnemonic.
  EXPECT_EQ(offsets.slaves[0].in.count(), 3);
  EXPECT_EQ(offsets.slaves[0].in.offset(0), 4);
  EXPECT_EQ(offsets.slaves[0].in.offset(1), kNoOffset);
  EXPECT_EQ(offsets.slaves[0].in.offset(2), kNoOffset);
  // Slave 2's three stored output rows are cut to its single byte, keeping only the first one
  // (offset 1, "b").
  EXPECT_EQ(offsets.slaves[1].out.count(), 1);
  EXPECT_EQ(devicenet_offsets_to_xml(offsets),
            "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"4\" Mnemonic=\"a\"/>"
            "<row Offset=\"None\" Mnemonic=\"\"/><row Offset=\"None\" Mnemonic=\"\"/></ByteIN><ByteOUT/>"
            "</Nodo_DNET><Nodo_DNET><ByteIN/><ByteOUT><row Offset=\"1\" Mnemonic=\"b\"/></ByteOUT></Nodo_DNET>"
            "</Define_Offset><!--SW_VERSION = 1.102-->");
}

// Without a network file there are no slaves, so saving drops every stored node and leaves only
// the empty root and the trailing comment.
TEST(DeviceNetOffsets, NoNetworkFileWritesTheRootAndCommentOnly) {
  Project p;
  gs::test::write_bytes(p.file("DNETM_DefOff.xml"), gs::test::read_bytes(kWritten / "DNETM_DefOff.xml"));
  const auto offsets = p.load();
  EXPECT_TRUE(offsets.slaves.empty());
  ASSERT_EQ(save_devicenet_offsets(offsets, p.file("DNETM_DefOff.xml")), "");
  EXPECT_EQ(gs::test::read_bytes(p.file("DNETM_DefOff.xml")), "<Define_Offset/><!--SW_VERSION = 1.102-->");
}

// A truncated offset file yields a notice, yet the slave still comes from the network file, with
// its bytes set to kNoOffset.
TEST(DeviceNetOffsets, UnreadableOffsetFileOpensAsNoneWithAWarning) {
  Project p;
  gs::test::write_bytes(p.file("DNETM_Net.xml"), net(slave(3, 1, 1)));
  gs::test::write_bytes(p.file("DNETM_DefOff.xml"), "<Define_Offset><Nodo_DNET>");
  const auto offsets = p.load();
  ASSERT_TRUE(offsets.notice);
  ASSERT_EQ(offsets.slaves.size(), 1u);
  EXPECT_EQ(offsets.slaves[0].in.offset(0), kNoOffset);
}

// Exchange sizes come from ParGen.xml: a missing file, a missing key or a non-number gives 1438
// for that side, and numbers are clamped, -5 to 0 and 9999999 to 65536.
TEST(DeviceNetOffsets, ExchangeSizesFromParGen) {
  struct Case {
    const char* pargen;  // nullptr: no file
    int in, out;
  };
  const Case cases[] = {
      {nullptr, 1438, 1438},
      {"<Par_Gen><PROFINET_NB_IN>200</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT></Par_Gen>", 200, 100},
      {"<Par_Gen><PROFINET_NB_IN>many</PROFINET_NB_IN></Par_Gen>", 1438, 1438},
      {"<Par_Gen><PROFINET_NB_IN>-5</PROFINET_NB_IN><PROFINET_NB_OUT>9999999</PROFINET_NB_OUT></Par_Gen>", 0, 65536},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pargen ? c.pargen : "no ParGen.xml");
    Project p;
    if (c.pargen) gs::test::write_bytes(p.file("ParGen.xml"), c.pargen);
    const auto offsets = p.load();
    EXPECT_EQ(offsets.max_byte_in, c.in);
    EXPECT_EQ(offsets.max_byte_out, c.out);
  }
}

// Check_Data refuses an output offset held by two output bytes, within one slave or across slaves;
// input offsets may repeat, may match an output offset, and bytes left unset never collide.
TEST(DeviceNetOffsets, AnOffsetTakesAtMostOneOutputByte) {
  const std::string dup = "Error in ByteOUT! The same byte of EtherNet/IP is used in two bytes DeviceNet\n\r";
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::int32_t>> slave3_out, slave7_out, slave7_in;  // byte, offset
    std::string message;
  };
  const std::vector<Case> cases{
      {"distinct offsets", {{0, 5}, {1, 6}}, {{2, 7}}, {}, ""},
      {"offset 5 twice", {{0, 5}}, {{2, 5}}, {}, dup + "(First ID = 3 Byte = 0, Second ID = 7 Byte = 2)"},
      {"twice within one slave", {{1, 9}, {3, 9}}, {}, {}, dup + "(First ID = 3 Byte = 1, Second ID = 3 Byte = 3)"},
      {"first duplicate reported",
       {{0, 5}, {1, 6}},
       {{0, 6}, {1, 5}},
       {},
       dup + "(First ID = 3 Byte = 1, Second ID = 7 Byte = 0)"},
      {"input bytes may share an offset with outputs", {{0, 5}}, {}, {{0, 5}}, ""},
      {"None never collides", {}, {}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceNetOffsets offsets;
    // Two slaves, IDs 3 and 7, with four input and four output bytes each; only the bytes a case
    // lists get an offset.
    offsets.slaves.resize(2);
    offsets.slaves[0].id = 3;
    offsets.slaves[1].id = 7;
    for (auto& s : offsets.slaves) {
      s.in.set_count(4);
      s.out.set_count(4);
    }
    for (auto [b, o] : c.slave3_out) offsets.slaves[0].out.set(b, o, "");
    for (auto [b, o] : c.slave7_out) offsets.slaves[1].out.set(b, o, "");
    for (auto [b, o] : c.slave7_in) offsets.slaves[1].in.set(b, o, "");
    // Input bytes with one offset pass.
    offsets.slaves[0].in.set(0, 5, "");
    offsets.slaves[0].in.set(1, 5, "");
    const auto m = Check_Data(offsets, kTexts);
    if (c.message.empty()) {
      EXPECT_FALSE(m) << m->text;
    } else {
      ASSERT_TRUE(m);
      EXPECT_EQ(m->text, c.message);
    }
  }
}

// Slave 99 fails the network check yet still counts for the offsets: its byte 2 (offset 5)
// collides with byte 0 of ID 3, while its "None" byte 0 is skipped.
TEST(DeviceNetOffsets, ProjectCheckTakesTheSlavesFromEveryNetworkRow) {
  gs::test::TempDir dir;
  // The network file's second row has an ID the network check refuses; the offset check still
  // takes it as a slave.
  gs::test::write_bytes(dir / "DNETM_Net.xml", net(slave(3, 1, 1) + slave(99, 0, 3)));
  gs::test::write_bytes(dir / "DNETM_DefOff.xml",
                        "<Define_Offset><Nodo_DNET><ByteIN/><ByteOUT><row Offset=\"5\" Mnemonic=\"\"/></ByteOUT>"
                        "</Nodo_DNET><Nodo_DNET><ByteIN/><ByteOUT><row Offset=\"None\" Mnemonic=\"\"/>"
                        "<row Offset=\"6\" Mnemonic=\"\"/><row Offset=\"5\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET>"
                        "</Define_Offset>");
  const auto failures = gs::project::check_project(*gs::app::find_product(1), dir.path(), kTexts);
  // Two failures, the network file's first, each naming its own file.
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].file_name, "DNETM_Net.xml");
  EXPECT_EQ(failures[0].message.text, "Error in row 2!! ID must be 0 or 63");
  EXPECT_EQ(failures[1].file_name, "DNETM_DefOff.xml");
  EXPECT_NE(failures[1].message.text.find("(First ID = 3 Byte = 0, Second ID = 99 Byte = 2)"), std::string::npos)
      << failures[1].message.text;
}

// ---- Offsets following the slaves of the network editor ----

// Slave k (1 .. 4) of the network editor's project: ID 2k - 1, one input and one output byte,
// mapped to offsets 10k and 10k + 1.
int slave_id(int k) { return 2 * k - 1; }
// Offsets for slave k; for k = 2 the input byte has offset 20 and mnemonic "in2", the output byte
// offset 21 and "out2".
std::string slave_node(int k) {
  const auto n = std::to_string(10 * k);
  return "<Nodo_DNET><ByteIN><row Offset=\"" + n + "\" Mnemonic=\"in" + std::to_string(k) +
         "\"/></ByteIN><ByteOUT><row Offset=\"" + std::to_string(10 * k + 1) + "\" Mnemonic=\"out" + std::to_string(k) +
         "\"/></ByteOUT></Nodo_DNET>";
}
// The slave typed into a row Insert Row opened: ID 20, two input bytes.
const std::string kNewSlaveNode =
    "<Nodo_DNET><ByteIN><row Offset=\"None\" Mnemonic=\"\"/><row Offset=\"None\" Mnemonic=\"\"/></ByteIN>"
    "<ByteOUT/></Nodo_DNET>";
// 0 in the list stands for the node of the newly typed slave; {1, 0, 2} gives node 1, the new
// slave's node, then node 2.
std::string offsets_xml(const std::vector<int>& slaves) {
  std::string xml = "<Define_Offset>";
  for (int k : slaves) xml += k ? slave_node(k) : kNewSlaveNode;
  return xml + "</Define_Offset><!--SW_VERSION = 1.102-->";
}

// The network editor over the four slaves with their offsets, its rows moved as a user moves them.
struct NetworkEditor {
  gs::test::ImageProject project;
  fs::path net_file = project.dir / "DNETM_Net.xml";
  fs::path offsets_file = project.dir / "DNETM_DefOff.xml";
  TableModel model{devicenet_net_schema(), TableEnv{1, 0}};
  std::vector<gs::util::RowOperation> operations;

  // With saved_nodes below 4 the offset file lacks nodes for the last slaves, as if saved before
  // they were added.
  explicit NetworkEditor(int saved_nodes = 4) {
    std::string rows;
    for (int k = 1; k <= 4; ++k) rows += slave(slave_id(k), 1, 1);
    gs::test::write_bytes(net_file, net(rows));
    std::vector<int> nodes;
    for (int k = 1; k <= saved_nodes; ++k) nodes.push_back(k);
    gs::test::write_bytes(offsets_file, offsets_xml(nodes));
    load_table(model, net_file);
  }
  // apply_row_step applies the edit to grid 0 and records it in operations; only when it reports
  // an applied step and type_new is set is the new slave (ID 20, 2 in, 0 out) typed into the row
  // the edit named.
  void apply(gs::util::RowOperation op, bool type_new = true) {
    if (!gs::test::apply_row_step(model.grid(0), operations, op) || !type_new) return;
    for (auto [column, text] : {std::pair{kDnId, "20"}, {kDnNbIn, "2"}, {kDnNbOut, "0"}})
      model.set_cell(0, op.row, column, text);
  }
  // Plans both files from the model and the recorded operations without writing anything.
  DeviceNetNetSave plan() const { return plan_devicenet_net_save(model, operations, offsets_file); }
};

TEST(DeviceNetOffsets, OffsetsFollowTheSlavesInsertedAndDeleted) {
  // Each shared case gives row steps and either the expected node order (paired) or none when the
  // offset file must stay as it is.
  for (const auto& c : gs::test::paired_rows_cases()) {
    SCOPED_TRACE(c.name);
    NetworkEditor editor;
    for (const auto& step : c.steps) editor.apply({step.edit, step.row}, step.type_new);
    const auto save = editor.plan();
    EXPECT_FALSE(save.offsets_unreadable);
    // The network part of the plan is always exactly the model as it stands.
    EXPECT_EQ(save.net_xml, table_to_xml(editor.model));
    if (!c.paired) {
      EXPECT_FALSE(save.offsets_xml);
      continue;
    }
    ASSERT_TRUE(save.offsets_xml);
    EXPECT_EQ(*save.offsets_xml, offsets_xml(*c.paired));
    ASSERT_EQ(write_devicenet_net_save(save, editor.net_file, editor.offsets_file), "");

    // What the offset editor then shows: every slave its own offsets.
    const auto shown = load_devicenet_offsets({}, editor.net_file, editor.offsets_file);
    ASSERT_EQ(shown.slaves.size(), c.paired->size());
    for (std::size_t i = 0; i < shown.slaves.size(); ++i) {
      const int k = (*c.paired)[i];
      EXPECT_EQ(shown.slaves[i].id, k ? slave_id(k) : 20);
      EXPECT_EQ(shown.slaves[i].in.offset(0), k ? 10 * k : kNoOffset);
      EXPECT_EQ(shown.slaves[i].in.mnemonic(0), k ? "in" + std::to_string(k) : "");
    }
    // What the gateway gets: each mapped byte under its own slave's ID.
    ASSERT_TRUE(editor.project.build(1).built());
    // Each output-table entry is 4 bytes: a 16-bit value of the slave ID times 1024, then the
    // output offset; for k = 2 that is 3072 and 21.
    const auto bank = editor.project.bank(gs::app::BufferId::A);
    std::size_t entry = 0;
    for (int k : *c.paired) {
      // The new slave has no output bytes, so it adds no entry and the entries of the others stay
      // contiguous.
      if (!k) continue;
      const auto at = gs::image::Dnet_Output_Table_At + 4 * entry++;
      EXPECT_EQ(gs::test::u16_at(bank, at), static_cast<std::uint32_t>(slave_id(k) * 1024));
      EXPECT_EQ(gs::test::u16_at(bank, at + 2), static_cast<std::uint32_t>(10 * k + 1));
    }
    // 0xFFFF ends the table right after the last mapped slave.
    EXPECT_EQ(gs::test::u16_at(bank, gs::image::Dnet_Output_Table_At + 4 * entry), 0xFFFFu);
  }
}

TEST(DeviceNetOffsets, MovedSlavesKeepTheirNodeAsStored) {
  // An offset file saved before the last slaves were added: the slaves it has no Nodo_DNET for
  // get new ones of "None"; a stored node is copied as it is, also a hand-written offset text and
  // bytes beyond the slave's count, which the offset editor drops at its next OK.
  NetworkEditor editor(2);
  const std::string odd =
      "<Nodo_DNET><ByteIN><row Offset=\"0x10\" Mnemonic=\"a\"/><row Offset=\"7\" "
      "Mnemonic=\"beyond\"/></ByteIN><ByteOUT/></Nodo_DNET>";
  // Overwrites the two-node file with slave 1's node and one odd node carrying a hexadecimal
  // offset and an input row beyond the slave's single byte.
  gs::test::write_bytes(editor.offsets_file, "<Define_Offset>" + slave_node(1) + odd + "</Define_Offset>");
  // Deleting row 1 moves the odd node to the front; slaves 3 and 4 had no nodes, so each gets one
  // input and one output byte of "None".
  editor.apply({gs::util::RowEdit::Delete, 1});
  const auto save = editor.plan();
  ASSERT_TRUE(save.offsets_xml);
  const std::string none_node =
      "<Nodo_DNET><ByteIN><row Offset=\"None\" Mnemonic=\"\"/></ByteIN><ByteOUT><row Offset=\"None\" "
      "Mnemonic=\"\"/></ByteOUT></Nodo_DNET>";
  EXPECT_EQ(*save.offsets_xml,
            "<Define_Offset>" + odd + none_node + none_node + "</Define_Offset><!--SW_VERSION = 1.102-->");
}

TEST(DeviceNetOffsets, OffsetFileChangesOnlyWithTheNetwork) {
  // Moved offsets and a network file that cannot be written (its folder is gone): neither changes.
  NetworkEditor editor;
  // Deleting slave 2 shifts the nodes, so the plan carries new offset XML that this write must
  // still withhold.
  editor.apply({gs::util::RowEdit::Delete, 2});
  auto save = editor.plan();
  ASSERT_TRUE(save.offsets_xml);
  const std::string offsets_before = gs::test::read_bytes(editor.offsets_file);
  const auto gone = editor.project.dir / "gone" / "DNETM_Net.xml";
  // The network file goes into a folder that does not exist, so the write returns an error and the
  // offset file's bytes must stay as they were.
  EXPECT_NE(write_devicenet_net_save(save, gone, editor.offsets_file), "");
  EXPECT_EQ(gs::test::read_bytes(editor.offsets_file), offsets_before);

  // No offset file: nothing to move, none created.
  fs::remove(editor.offsets_file);
  save = editor.plan();
  // With no offset file the plan has neither new offsets nor a question, and the write must not
  // create the file.
  EXPECT_FALSE(save.offsets_xml || save.offsets_unreadable);
  ASSERT_EQ(write_devicenet_net_save(save, editor.net_file, editor.offsets_file), "");
  EXPECT_FALSE(fs::exists(editor.offsets_file));

  // An offset file that is not well-formed cannot follow: left as it is, after a question.
  const std::string broken = "<Define_Offset><Nodo_DNET>";
  gs::test::write_bytes(editor.offsets_file, broken);
  save = editor.plan();
  EXPECT_FALSE(save.offsets_xml);
  ASSERT_TRUE(save.offsets_unreadable);
  // A broken offset file turns into a question naming its path, and saving the network then leaves
  // the broken bytes untouched.
  EXPECT_EQ(save.offsets_unreadable->kind, gs::MessageKind::Question);
  EXPECT_NE(save.offsets_unreadable->text.find(editor.offsets_file.string() + " cannot be read"), std::string::npos);
  ASSERT_EQ(write_devicenet_net_save(save, editor.net_file, editor.offsets_file), "");
  EXPECT_EQ(gs::test::read_bytes(editor.offsets_file), broken);
}

}  // namespace
