/*
 * Tests for the update hand-off to the flasher. Each test builds an UpdateRequest for a device
 * type with its MASTER and PROJECTS/P folders inside a fresh temporary directory. It then checks
 * what the update code derives from that request: the Net_Flasher XML document and its ordered
 * jobs, header values, processor codes, and which device types get a parameter file and which get
 * an eight-item argument list. It also checks the updater's path, the written file and the
 * missing-image message. The helpers reduce each job to a short string, so whole job lists can be
 * compared against literal tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/catalog.h"
#include "core/update/device_codes.h"
#include "core/update/flasher.h"
#include "core/util/xml.h"
#include "test_support.h"

namespace fs = std::filesystem;
using gs::update::UpdateOptions;
using gs::update::UpdateRequest;

namespace {

// Builds a request whose folders all sit under the given temp dir, so path-dependent expectations
// can be rebuilt from dir; the default address is used unless a test passes its own.
UpdateRequest request_for(int device_type, const gs::test::TempDir& dir, UpdateOptions options = {},
                          std::string address = "192.168.2.205") {
  UpdateRequest r;
  // Keeps a pointer into the catalog entry, so the request does not own the product.
  r.product = &gs::app::product(device_type);
  r.exe_dir = dir.path();
  r.master_dir = dir.path() / "MASTER";
  r.project_dir = dir.path() / "PROJECTS" / "P";
  r.address = std::move(address);
  r.options = options;
  return r;
}

// Search resumes just past the inserted text, so a replacement that itself contains `from` is not
// rescanned. For example, "@MASTER@/a" with "@MASTER@" becomes "<temp>/MASTER/a" after one
// replacement.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// One job in short: file name (without folder), start address, GoToApp_After, read-back.
std::string job_summary(const gs::update::FlasherJob& j) {
  // Only the file name is kept, so the temporary folder never appears in expected strings. A job
  // for <temp>/PROJECTS/P/bin/bank1.bin at 0x68000, with GoToApp 0 and read-back 1, becomes
  // "bank1.bin@0x68000 go=0 rb=1".
  return fs::path(j.Ope_FileName).filename().string() + "@" + j.Ope_Start_Address + " go=" + j.Ope_GoToApp_After +
         " rb=" + j.Ope_Read_Back;
}

// Keeps the order of flasher_parameters' Operations, since the tables compare whole vectors and a
// reordered job must fail.
std::vector<std::string> jobs_of(const UpdateRequest& r) {
  std::vector<std::string> out;
  for (const auto& j : gs::update::flasher_parameters(r).Operations) out.push_back(job_summary(j));
  return out;
}

}  // namespace

// The whole document, element by element, against the worked examples and one product of each
// other variant (all four boxes checked).
TEST(NetFlasherXml, WholeDocumentPerVariant) {
  // One device type per document variant; each gets its own fixture file and its own temp dir.
  for (int device_type : {34, 0, 21, 29}) {
    SCOPED_TRACE(device_type);
    gs::test::TempDir dir;
    const auto request = request_for(device_type, dir);
    // GS_FIXTURES_DIR comes from the build, and the fixture name embeds the device type, e.g.
    // net_flasher_34.xml.
    const auto golden_path = fs::path(GS_FIXTURES_DIR) / "update" /
                             ("net_flasher_" + std::to_string(device_type) + ".xml");
    auto golden_text = gs::test::read_bytes(golden_path);
    // An empty read means the fixture is missing or empty; ASSERT ends the whole test rather than
    // comparing against nothing.
    ASSERT_FALSE(golden_text.empty());
    // The fixtures hold placeholders for the two folders, replaced with this run's temp paths
    // written the same way the builder writes them (path_text).
    golden_text = replace_all(golden_text, "@MASTER@", gs::update::path_text(request.master_dir));
    golden_text = replace_all(golden_text, "@PROJECT@", gs::update::path_text(request.project_dir));
    // The golden text is reparsed and reserialized, so both sides go through the same writer and
    // only content differs.
    gs::util::XmlDocument golden;
    ASSERT_TRUE(golden.load_string(golden_text).ok());
    // The fixture is indented for reading; loading drops the indentation.
    EXPECT_EQ(gs::update::net_flasher_document(request).to_string(), golden.to_string());
  }
}

TEST(NetFlasherXml, JobsPerProductAndOptions) {
  // A default-constructed UpdateOptions behaves as all four boxes checked: every row using it has
  // each job with rb=1.
  const UpdateOptions all;
  // Judging by the rows, the fields are firmware write, firmware read-back, project write, project
  // read-back.
  const UpdateOptions firmware_only{true, true, false, false};
  const UpdateOptions project_only{false, false, true, false};  // read-back of the project off
  // Read-back boxes alone yield no jobs: only a write box adds jobs, and a read-back box only sets
  // rb on them.
  const UpdateOptions none{false, true, false, true};
  struct Case {
    int device_type;
    UpdateOptions options;
    std::vector<std::string> jobs;
  };
  // Start addresses are compared as text, so zero padding such as 0x07000 must match exactly.
  // Firmware jobs come before bank jobs in every row here.
  const std::vector<Case> cases = {
      {34, all, {"SimQBI.sim@0x8000 go=0 rb=1", "bank1.bin@0x68000 go=0 rb=1", "bank2.bin@0x50000 go=1 rb=1"}},
      {34, firmware_only, {"SimQBI.sim@0x8000 go=1 rb=1"}},
      {34, project_only, {"bank1.bin@0x68000 go=0 rb=0", "bank2.bin@0x50000 go=1 rb=0"}},
      {34,
       {true, false, true, true},
       {"SimQBI.sim@0x8000 go=0 rb=0", "bank1.bin@0x68000 go=0 rb=1", "bank2.bin@0x50000 go=1 rb=1"}},
      {34, none, {}},
      {0,
       all,
       {"SimQAA.sim@0x8000 go=0 rb=1", "SimQAA_K64.sim@0x8000 go=0 rb=1", "bank1.bin@0x68000 go=0 rb=1",
        "bank3.bin@0x07000 go=0 rb=1", "bank2.bin@0x50000 go=1 rb=1", "bank2.bin@0x80000 go=1 rb=1"}},
      {0, firmware_only, {"SimQAA.sim@0x8000 go=1 rb=1", "SimQAA_K64.sim@0x8000 go=1 rb=1"}},
      {4, project_only, {"bank.bin@0x68000 go=1 rb=0", "bank1.bin@0x07000 go=0 rb=0", "bank2.bin@0x80000 go=1 rb=0"}},
      {2004,
       project_only,
       {"bank.bin@0x68000 go=1 rb=0", "bank1.bin@0x07000 go=0 rb=0", "bank2.bin@0x80000 go=1 rb=0"}},
      {13, project_only, {"bank.bin@0x68000 go=1 rb=0", "bank1.bin@0x07000 go=1 rb=0"}},
      {8,
       project_only,
       {"bank1.bin@0x68000 go=0 rb=0", "bank3.bin@0x07000 go=0 rb=0", "bank2.bin@0x56000 go=1 rb=0",
        "bank4.bin@0x80000 go=1 rb=0"}},
      {6,
       project_only,
       {"bank1.bin@0x68000 go=0 rb=0", "bank3.bin@0x07000 go=0 rb=0", "bank2.bin@0x58000 go=1 rb=0",
        "bank2.bin@0x80000 go=1 rb=0"}},
      {11, project_only, {"bank1.bin@0x68000 go=0 rb=0", "bank2.bin@0x58000 go=1 rb=0"}},
      {33, project_only, {"bank1.bin@0x68000 go=0 rb=0", "bank2.bin@0x56000 go=1 rb=0"}},
      {9, all, {"SimQAJ.sim@0x8000 go=0 rb=1", "bank.bin@0x68000 go=1 rb=1"}},
      {19, project_only, {"bank.bin@0x62000 go=1 rb=0"}},
      // The edition of product 18 takes its own firmware by the naming rule (model QBJ).
      {1018, all, {"SimQBJ.sim@0x8000 go=0 rb=1", "bank.bin@0x62000 go=1 rb=1"}},
      {10,
       all,
       {"SimQAK.sim@0x8000 go=0 rb=1", "SimQAK_B244.sim@0x8000 go=0 rb=1", "bank.bin@0x50000 go=1 rb=1",
        "bank1.bin@0x68000 go=0 rb=1", "bank2.bin@0x50800 go=1 rb=1"}},
      {10, firmware_only, {"SimQAK.sim@0x8000 go=1 rb=1", "SimQAK_B244.sim@0x8000 go=1 rb=1"}},
      {21,
       project_only,
       {"bank.bin@0x50000 go=1 rb=0", "bank1.bin@0x68000 go=0 rb=0", "bank2.bin@0x50800 go=0 rb=0",
        "bank3.bin@0x80000 go=1 rb=0"}},
      {29, firmware_only, {"SimQBD.sim@0x8000 go=1 rb=1"}},
      {31, all, {"SimQBF.sim@0x8000 go=0 rb=1", "bank.bin@0x07000 go=1 rb=1"}},
      {31, none, {}},
  };
  // A fresh temp dir per case keeps one product's files from leaking into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE("DeviceType " + std::to_string(c.device_type));
    gs::test::TempDir dir;
    EXPECT_EQ(jobs_of(request_for(c.device_type, dir, c.options)), c.jobs);
  }
}

// Header checks per product: title, application port, protection address, whether a secondary
// protection exists, and how many protection codes it has.
TEST(NetFlasherXml, HeaderPerProduct) {
  struct Case {
    int device_type;
    const char* title;
    const char* port;
    const char* protection;
    bool protection_sec;
    std::size_t protections;
  };
  // Device types 29 and 31 use the shorter protection address 0x07800; all other rows expect
  // 0x78000.
  const std::vector<Case> cases = {
      {34, "Norvia - CFG-QBI Net Flasher", "10000", "0x78000", false, 1},
      {0, "Norvia - CFG-QAA Net Flasher", "5000", "0x78000", true, 2},
      {4, "Norvia - CFG-QAE Net Flasher", "5000", "0x78000", true, 2},
      {8, "Norvia - CFG-QAI Net Flasher", "10000", "0x78000", true, 2},
      {10, "Norvia - CFG-QAK Net Flasher", "10000", "0x78000", false, 3},
      {21, "Norvia - CFG-QAV Net Flasher", "10000", "0x78000", false, 2},
      {20, "Norvia - CFG-QAU Net Flasher", "5000", "0x78000", false, 1},
      {29, "Norvia - CFG-QBD Net Flasher", "5000", "0x07800", false, 1},
      {31, "Norvia - CFG-QBF Net Flasher", "5000", "0x07800", false, 1},
      {1018, "Orla - QBJ Desktop Net Flasher", "10000", "0x78000", false, 1},
      {2004, "Pellam - QBK Net Flasher", "5000", "0x78000", true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device_type);
    gs::test::TempDir dir;
    const auto p = gs::update::flasher_parameters(request_for(c.device_type, dir));
    EXPECT_EQ(p.Title, c.title);
    EXPECT_EQ(p.Application_Port, c.port);
    EXPECT_EQ(p.Address_Protection, c.protection);
    EXPECT_EQ(p.has_address_protection_sec, c.protection_sec);
    EXPECT_EQ(p.Protections.size(), c.protections);
    // Each protection code must be hex text with a 0x prefix, whatever the count.
    for (const auto& code : p.Protections) EXPECT_TRUE(code.starts_with("0x")) << code;
  }
}

// Every parameter-file product builds a document with twenty children per job in the fixed order;
// every command-line product refuses to build one (and the reverse for the argument list).
TEST(NetFlasherXml, EveryProductHasItsHandOff) {
  // The twenty Operation child names in the order the document must emit them; comparing the whole
  // vector catches extra, missing or reordered children.
  const std::vector<std::string> order = {"Ope_Protection_Enabled",
                                          "Ope_GoToBoot_Before",
                                          "Ope_GoToApp_Before",
                                          "Ope_IP_Address",
                                          "Ope_Port",
                                          "Ope_Port_Sec",
                                          "Ope_Erase_Memory",
                                          "Ope_FileName",
                                          "Ope_Start_Address",
                                          "Ope_Memory_Type",
                                          "Ope_Bank_Type",
                                          "Ope_Read_Back",
                                          "Ope_Write_CSS",
                                          "Ope_Address_CSS",
                                          "Ope_Command_CSS",
                                          "Ope_Write_Internal_Data",
                                          "Ope_WID_Address",
                                          "Ope_WID_Command",
                                          "Ope_WID_Data",
                                          "Ope_GoToApp_After"};
  // Counts catalog products that use a parameter file; checked against a fixed total at the end.
  int parameter_file_products = 0;
  for (const auto& product : gs::app::catalog()) {
    SCOPED_TRACE(product.device_type);
    gs::test::TempDir dir;
    const auto request = request_for(product.device_type, dir);
    // The device-code table and the catalog's own flag must agree for every product.
    const bool parameter_file = gs::update::hand_off_of(product.device_type) == gs::update::HandOff::ParameterFile;
    EXPECT_EQ(parameter_file, product.updater_takes_parameter_file());
    // Command-line products must refuse to build a document and must produce the eight-item
    // argument list instead.
    if (!parameter_file) {
      EXPECT_THROW(gs::update::net_flasher_document(request), std::invalid_argument);
      EXPECT_EQ(gs::update::updater_arguments(request).size(), 8u);
      continue;
    }
    // Parameter-file products must do the reverse: the argument list throws, and the document
    // builds.
    ++parameter_file_products;
    EXPECT_THROW(gs::update::updater_arguments(request), std::invalid_argument);
    const auto doc = gs::update::net_flasher_document(request);
    const auto operations = doc.root().child("Operations");
    int jobs = 0;
    // Only Operation children are counted; each one's children are checked against the fixed
    // order.
    for (auto op : operations.children("Operation")) {
      ++jobs;
      std::vector<std::string> names;
      for (auto child : op.children()) names.push_back(child.name());
      EXPECT_EQ(names, order);
    }
    EXPECT_GE(jobs, 2);  // at least one firmware and one bank job with every box checked
  }
  // Adding or reclassifying a catalog product changes this total and needs updating here.
  EXPECT_EQ(parameter_file_products, 28);
}

// Each builder is tied to its own variant and throws invalid_argument for a device type of
// another; New_Boot accepts 31 and rejects 1.
TEST(NetFlasherXml, BuildersRefuseOtherVariants) {
  gs::test::TempDir dir;
  EXPECT_THROW(gs::update::Compile_XML_Parameter(request_for(21, dir)), std::invalid_argument);
  EXPECT_THROW(gs::update::Compile_XML_Parameter_QAK(request_for(34, dir)), std::invalid_argument);
  EXPECT_THROW(gs::update::Compile_XML_Parameter_New_Boot(request_for(1, dir)), std::invalid_argument);
  EXPECT_NO_THROW(gs::update::Compile_XML_Parameter_New_Boot(request_for(31, dir)));
}

// Device types with a map type read SNMP_MapType from ParGen.xml in the project folder. Only value
// 1 keeps the regular firmware, and any other result selects the _FixMap firmware.
TEST(NetFlasherXml, MapTypeChoosesTheFixedMapFirmware) {
  struct Case {
    int device_type;
    const char* pargen;  // nullptr: no ParGen.xml
    int map_type;
    const char* firmware;
  };
  // By these rows: no file or an unreadable file gives 1. A missing element or non-numeric text
  // gives 0, and " 0" still reads as 0. Types 30 and 1018 report 1 regardless, and 34 reports 0
  // but keeps its regular firmware.
  const std::vector<Case> cases = {
      {18, nullptr, 1, "SimQAS.sim"},
      {18, "<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>", 1, "SimQAS.sim"},
      {18, "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", 0, "SimQAS_FixMap.sim"},
      {18, "<ParGen><IP>1</IP></ParGen>", 0, "SimQAS_FixMap.sim"},
      {18, "<ParGen><SNMP_MapType>dynamic</SNMP_MapType></ParGen>", 0, "SimQAS_FixMap.sim"},
      {18, "<ParGen><SNMP_MapType>2</SNMP_MapType></ParGen>", 2, "SimQAS_FixMap.sim"},
      {18, "<ParGen><SNMP_MapType>", 1, "SimQAS.sim"},  // a file that cannot be read
      {16, "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", 0, "SimQAQ_FixMap.sim"},
      {17, nullptr, 1, "SimQAR.sim"},
      {19, "<ParGen><SNMP_MapType> 0</SNMP_MapType></ParGen>", 0, "SimQAT_FixMap.sim"},
      {30, "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", 1, "SimQBE.sim"},
      {1018, "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", 1, "SimQBJ.sim"},
      // Products without the map type ignore the element.
      {34, "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", 0, "SimQBI.sim"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.device_type) + " " + (c.pargen ? c.pargen : "(none)"));
    gs::test::TempDir dir;
    // Only the firmware write box is checked, so exactly one job, the firmware, is expected.
    const auto request = request_for(c.device_type, dir, {true, false, false, false});
    const auto pargen = request.project_dir / "ParGen.xml";
    // A null pargen leaves no ParGen.xml at all, which is a different case from a file that fails
    // to parse.
    if (c.pargen) gs::test::write_bytes(pargen, c.pargen);
    EXPECT_EQ(gs::update::Get_Map_Type_QAS(c.device_type, pargen), c.map_type);
    const auto jobs = gs::update::flasher_parameters(request).Operations;
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(fs::path(jobs[0].Ope_FileName).filename().string(), c.firmware);
    // The chosen firmware must sit directly in MASTER, not in a subfolder.
    EXPECT_EQ(fs::path(jobs[0].Ope_FileName).parent_path(), request.master_dir);
  }
}

TEST(NetFlasherXml, DeviceCodesFollowTheProcessorOfEachJob) {
  gs::test::TempDir dir;
  // Device 8 has two protection codes: primary and secondary.
  const auto codes = gs::update::device_codes(8);
  ASSERT_EQ(codes.protections.size(), 2u);
  // With all boxes checked, device 8's six jobs alternate primary and secondary, matching
  // firmware, bank and bank pairs for two processors.
  const auto jobs = gs::update::flasher_parameters(request_for(8, dir)).Operations;
  std::vector<std::string> enabled;
  for (const auto& j : jobs) enabled.push_back(j.Ope_Protection_Enabled);
  EXPECT_EQ(enabled, (std::vector<std::string>{codes.primary, codes.secondary, codes.primary, codes.secondary,
                                               codes.primary, codes.secondary}));
  // Single-processor products leave the job codes empty.
  for (const auto& j : gs::update::flasher_parameters(request_for(15, dir)).Operations)
    EXPECT_EQ(j.Ope_Protection_Enabled, "");
  // The M-Bus lists are the same on both M-Bus products.
  const auto j10 = gs::update::flasher_parameters(request_for(10, dir)).Operations;
  const auto j21 = gs::update::flasher_parameters(request_for(21, dir)).Operations;
  // Compares job by job, by index; both M-Bus products must give the same code at each position.
  for (std::size_t i = 0; i < j10.size(); ++i) EXPECT_EQ(j10[i].Ope_Protection_Enabled, j21[i].Ope_Protection_Enabled);
}

TEST(NetFlasherXml, AddressGoesInAsTyped) {
  gs::test::TempDir dir;
  // The address carries a leading blank, a leading zero, an inner blank and XML special
  // characters; none of it may be trimmed or normalized.
  const auto doc = gs::update::net_flasher_document(request_for(34, dir, {}, " 010.1.1 .1<&>"));
  EXPECT_EQ(*gs::util::child_text(doc.root(), "IP_Address_Dev"), " 010.1.1 .1<&>");
  gs::util::XmlDocument back;
  // A round trip through text must give back the same address, so the characters must be escaped
  // on write and restored on load.
  ASSERT_TRUE(back.load_string(doc.to_string()).ok());
  EXPECT_EQ(*gs::util::child_text(back.root(), "IP_Address_Dev"), " 010.1.1 .1<&>");
}

TEST(NetFlasherXml, WrittenBesideTheExecutableReplacingTheOldFile) {
  gs::test::TempDir dir;
  // The parameter file always goes in the executable folder under the fixed name Net_Flasher.xml.
  const auto file = gs::update::net_flasher_file(dir.path());
  EXPECT_EQ(file, dir.path() / "Net_Flasher.xml");
  // An existing file with non-XML content must be overwritten, not appended to or refused.
  gs::test::write_bytes(file, "old");
  // An empty string means success. With every box off, the file still has an Operations element,
  // but with no children.
  ASSERT_EQ(gs::update::write_net_flasher_xml(request_for(34, dir, {false, false, false, false})), "");
  gs::util::XmlDocument doc;
  ASSERT_TRUE(doc.load_file(file).ok());
  EXPECT_STREQ(doc.root().name(), "Net_Flasher");
  EXPECT_TRUE(doc.root().child("Operations"));
  EXPECT_FALSE(doc.root().child("Operations").first_child());
  // The written file has no XML declaration.
  EXPECT_EQ(gs::test::read_bytes(file).find("<?xml"), std::string::npos);

  auto request = request_for(34, dir);
  // A folder that does not exist must give an error message, and the writer must not create it.
  request.exe_dir = dir.path() / "missing" / "folder";
  EXPECT_NE(gs::update::write_net_flasher_xml(request), "");
  EXPECT_FALSE(fs::exists(request.exe_dir));
}

// The eight arguments are the address, port 2007 and four flag words (FW, FR, PW, PR, each or NO
// by its box), then the firmware path and the bank target.
TEST(UpdaterCommandLine, ArgumentsPerProduct) {
  struct Case {
    int device_type;
    UpdateOptions options;
    std::string address;
    std::vector<std::string> head;  // the first six arguments
    const char* firmware;
    // Some products take the single bin/bank.bin file and the others the bin folder itself, by the
    // bank_file column.
    bool bank_file;  // bin/bank.bin, else the bin folder
  };
  // These firmware names start with lowercase "sim", unlike the parameter-file products' "Sim".
  const std::vector<Case> cases = {
      {1, {}, "192.168.2.205", {"192.168.2.205", "2007", "FW", "FR", "PW", "PR"}, "simQAB.sim", true},
      {2, {false, false, false, false}, "10.0.0.1", {"10.0.0.1", "2007", "NO", "NO", "NO", "NO"}, "simQAC.sim", true},
      {3, {true, false, true, false}, "10.0.0.1", {"10.0.0.1", "2007", "FW", "NO", "PW", "NO"}, "simQAD.sim", true},
      {5, {false, true, false, true}, "10.0.0.1", {"10.0.0.1", "2007", "NO", "FR", "NO", "PR"}, "simQAF.sim", true},
      {7, {}, "10.0.0.1", {"10.0.0.1", "2007", "FW", "FR", "PW", "PR"}, "simQAH.sim", false},
      {14, {}, "10.0.0.1", {"10.0.0.1", "2007", "FW", "FR", "PW", "PR"}, "simQAO.sim", false},
      {22, {}, "10.0.0.1", {"10.0.0.1", "2007", "FW", "FR", "PW", "PR"}, "simQAW.sim", true},
      {23, {}, "10.0.0.1", {"10.0.0.1", "2007", "FW", "FR", "PW", "PR"}, "simQAX.sim", true},
      {24, {}, "10.0.0.1", {"10.0.0.1", "2007", "FW", "FR", "PW", "PR"}, "simQAY.sim", false},
      // Typed with a blank and leading zeros: still one argument, exactly as typed.
      {1, {}, "192.168.002 .05", {"192.168.002 .05", "2007", "FW", "FR", "PW", "PR"}, "simQAB.sim", true},
      {1, {}, "1.2.3.4; rm -rf /", {"1.2.3.4; rm -rf /", "2007", "FW", "FR", "PW", "PR"}, "simQAB.sim", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.device_type) + " " + c.address);
    gs::test::TempDir dir;
    const auto request = request_for(c.device_type, dir, c.options, c.address);
    const auto args = gs::update::updater_arguments(request);
    ASSERT_EQ(args.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 6), c.head);
    EXPECT_EQ(args[6], gs::update::path_text(request.master_dir / c.firmware));
    EXPECT_EQ(args[7], gs::update::path_text(c.bank_file ? request.project_dir / "bin" / "bank.bin"
                                                         : request.project_dir / "bin"));
  }
}

// The updater's name depends on the product, and .exe is added only on Windows.
TEST(UpdaterCommandLine, UpdaterPathTakesThePlatformSuffix) {
#if defined(_WIN32)
  const std::string suffix = ".exe";
#else
  const std::string suffix;
#endif
  // A relative path is enough: updater_path only joins names and needs nothing on disk.
  const fs::path exe = fs::path("gatesmith-home");
  EXPECT_EQ(gs::update::updater_path(exe, gs::app::product(34)), exe / ("Net_Flasher" + suffix));
  EXPECT_EQ(gs::update::updater_path(exe, gs::app::product(1018)), exe / ("Net_Flasher_Orla" + suffix));
  EXPECT_EQ(gs::update::updater_path(exe, gs::app::product(2004)), exe / ("Net_Flasher_Pellam" + suffix));
  EXPECT_EQ(gs::update::updater_path(exe, gs::app::product(1)), exe / ("TCP_QAB_Update" + suffix));
  EXPECT_EQ(gs::update::updater_path(exe, gs::app::product(24)), exe / ("TCP_QAY_Update" + suffix));
  // For a bare "tool" the expected result is the unchanged name on every platform this test runs
  // on.
  EXPECT_EQ(gs::update::platform_program_name("tool"), "tool");
}

// Before the updater starts, every image it is given must be a file: firmware under MASTER only
// with "Firmware", banks only with "Project"; the message names the first one missing.
TEST(UpdateImages, MissingImageIsNamedBeforeTheUpdaterStarts) {
  struct Case {
    int device_type;
    UpdateOptions options;
    std::vector<std::string> present;  // under the exe folder
    std::string missing;               // empty: nothing missing
  };
  // Here project_only also checks the project read-back, unlike the table above; for this check
  // only the write boxes decide which images must exist.
  const UpdateOptions all{}, firmware_only{true, true, false, false}, project_only{false, false, true, true},
      none{false, false, false, false};
  // Relative to the exe folder, which request_for also uses as the root for MASTER and PROJECTS.
  const std::string bin = "PROJECTS/P/bin/";
  const std::vector<Case> cases = {
      {34, all, {}, "MASTER/SimQBI.sim"},
      {34, all, {"MASTER/SimQBI.sim"}, bin + "bank1.bin"},
      {34, all, {"MASTER/SimQBI.sim", bin + "bank1.bin"}, bin + "bank2.bin"},
      {34, all, {"MASTER/SimQBI.sim", bin + "bank1.bin", bin + "bank2.bin"}, ""},
      {34, firmware_only, {"MASTER/SimQBI.sim"}, ""},
      {34, project_only, {bin + "bank1.bin", bin + "bank2.bin"}, ""},
      {34, none, {}, ""},
      {0, firmware_only, {"MASTER/SimQAA.sim"}, "MASTER/SimQAA_K64.sim"},
      {10, firmware_only, {"MASTER/SimQAK.sim"}, "MASTER/SimQAK_B244.sim"},
      {1, all, {"MASTER/simQAB.sim"}, bin + "bank.bin"},
      {1, project_only, {bin + "bank.bin"}, ""},
      {7, project_only, {bin + "bank1.bin"}, bin + "bank2.bin"},
  };
  for (const auto& c : cases) {
    gs::test::TempDir dir;
    // The bin folder exists in every case, so a missing bank is a missing file, not a missing
    // folder.
    fs::create_directories(dir / "PROJECTS" / "P" / "bin");
    // Empty files pass, so the check looks at whether each image exists, not at its contents.
    for (const auto& file : c.present) gs::test::write_bytes(dir / file, "");
    const auto request = request_for(c.device_type, dir, c.options);
    const auto message = gs::update::check_update_images(request);
    const std::string where = std::to_string(c.device_type) + " missing " + c.missing;
    if (c.missing.empty()) {
      // message->text is only streamed when the expectation fails, that is, when a message exists.
      EXPECT_FALSE(message) << where << ": " << message->text;
      continue;
    }
    ASSERT_TRUE(message) << where;
    EXPECT_EQ(message->kind, gs::MessageKind::Error);
    // The text must contain the missing file's full path, written by path_text, followed by " does
    // not exist".
    EXPECT_NE(message->text.find(gs::update::path_text(dir / c.missing) + " does not exist"), std::string::npos)
        << where << ": " << message->text;
  }
  // A folder in a bank's place is no bank.
  gs::test::TempDir dir;
  // A directory named bank.bin takes the bank's place and must still be reported, since only a
  // regular file counts.
  fs::create_directories(dir / "PROJECTS" / "P" / "bin" / "bank.bin");
  EXPECT_TRUE(gs::update::check_update_images(request_for(1, dir, project_only)));
}
