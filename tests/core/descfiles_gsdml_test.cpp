/*
 * Tests the GSDML description writer: which catalog products get one, how data lengths and the
 * station name are read from a project's ParGen.xml or frame tables, how the file is named, and
 * the exact bytes and element layout of the generated document. Project builds a temporary folder
 * and resolves its file paths with Set_Files. Parsed loads the output back so tests can walk
 * ProfileBody/ApplicationProcess by element name. Most tests run Read_GSDML_Sizes, then
 * gsdml_document, then Parsed. The Write_GSDML tests check the file on disk, the refusal messages,
 * and that a failed write leaves existing files as they were.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core/app/catalog.h"
#include "core/descfiles/gsdml.h"
#include "core/tables/table_registry.h"
#include "core/util/xml.h"
#include "test_support.h"

using namespace gs::descfiles;
using gs::util::XmlDocument;
using gs::util::XmlNode;

namespace {

// A project folder holding the given files (name -> content).
struct Project {
  gs::test::TempDir dir;
  gs::app::ProjectFiles files;
  // Files are written before Set_Files runs, so the resolved paths point into a folder that
  // already holds them. With an empty list the folder stays empty, and a test may write ParGen.xml
  // afterwards at files.File_ParGen.
  Project(int device_type, std::initializer_list<std::pair<const char*, std::string>> contents) {
    for (const auto& [name, text] : contents) gs::test::write_bytes(dir / name, text);
    files = gs::tables::Set_Files(device_type, dir.path());
  }
};

// Wraps the given key elements in a Par_Gen root followed by a trailing comment, the shape every
// ParGen.xml in these tests takes; e.g. pargen("<A>1</A>") gives "<Par_Gen><A>1</A></Par_Gen>"
// plus that comment.
std::string pargen(const std::string& keys) { return "<Par_Gen>" + keys + "</Par_Gen><!--SW_VERSION = 1.000-->"; }

// The document parsed back; the byte-order mark and declaration are skipped by the reader.
struct Parsed {
  XmlDocument doc;
  // The parse check is a non-fatal EXPECT carrying the first 200 bytes of the input, so a test
  // goes on after a bad document and its later checks fail too.
  explicit Parsed(const std::string& bytes) { EXPECT_TRUE(doc.load_string(bytes).ok()) << bytes.substr(0, 200); }
  XmlNode root() const { return doc.root(); }
  // ApplicationProcess holds the access point list, the module list and the external text list
  // that the other accessors read.
  XmlNode process() const { return root().child("ProfileBody").child("ApplicationProcess"); }
  // Only the first DeviceAccessPointItem is looked at.
  XmlNode dap() const { return process().child("DeviceAccessPointList").child("DeviceAccessPointItem"); }
  // Selects a ModuleItem by its ID attribute, e.g. "IDM_1" or "IDM_2".
  XmlNode module(const char* id) const {
    return process().child("ModuleList").find_child_by_attribute("ModuleItem", "ID", id);
  }
};

std::string attr(XmlNode node, const char* name) { return gs::util::attribute_text(node, name).value_or("<none>"); }

// Length of the module's Input or Output data item, or "<none>" without one.
std::string data_length(XmlNode module, const char* direction) {
  // Only the first VirtualSubmoduleItem of the module is followed.
  const auto io = module.child("VirtualSubmoduleList").child("VirtualSubmoduleItem").child("IOData");
  return attr(io.child(direction).child("DataItem"), "Length");
}

// Names come back in document order, so tests can pin the exact attribute order the writer emits.
std::vector<std::string> attribute_names(XmlNode node) {
  std::vector<std::string> names;
  for (auto a = node.first_attribute(); a; a = a.next_attribute()) names.emplace_back(a.name());
  return names;
}

// TextIds under PrimaryLanguage in document order; tests rely on this order to check which text
// follows which.
std::vector<std::string> text_ids(const Parsed& p) {
  std::vector<std::string> ids;
  for (auto t : gs::util::child_elements(p.process().child("ExternalTextList").child("PrimaryLanguage")))
    ids.push_back(attr(t, "TextId"));
  return ids;
}

std::string text_value(const Parsed& p, const char* id) {
  return attr(
      p.process().child("ExternalTextList").child("PrimaryLanguage").find_child_by_attribute("Text", "TextId", id),
      "Value");
}

// Device types of the catalog entries for which has_gsdml holds, in catalog order.
std::vector<int> gsdml_products() {
  std::vector<int> dts;
  for (const auto& e : gs::app::catalog())
    if (has_gsdml(e.device_type)) dts.push_back(e.device_type);
  return dts;
}

}  // namespace

// The products that write the file are exactly those with the step, and each names itself with
// its own identifier under the one vendor identifier.
TEST(Gsdml, ProductsAndIdentifiers) {
  // Filled with each product's device identifier so that a duplicate fails the insert; its final
  // size pins the number of GSDML products at 24.
  std::set<std::uint16_t> device_ids;
  const std::regex hex("0x[0-9A-F]{4}");
  for (const auto& e : gs::app::catalog()) {
    SCOPED_TRACE(e.device_type);
    // Checked for every catalog entry, including those without GSDML, so has_gsdml and the
    // PROFINET_XML step must agree both ways.
    EXPECT_EQ(has_gsdml(e.device_type), e.has_step(gs::app::Step::PROFINET_XML));
    if (!has_gsdml(e.device_type)) continue;
    EXPECT_TRUE(device_ids.insert(gsdml_device_id(e.device_type)).second) << "device identifier used twice";
    // Sizes and station name are arbitrary here; only the identity and the product family are
    // checked.
    const Parsed p(gsdml_document(e.device_type, {10, 20, "station"}));
    const auto identity = p.root().child("ProfileBody").child("DeviceIdentity");
    EXPECT_EQ(attr(identity, "VendorID"), gsdml_hex_id(gsdml_vendor_id()));
    EXPECT_EQ(attr(identity, "DeviceID"), gsdml_hex_id(gsdml_device_id(e.device_type)));
    // Both identifiers are rendered as "0x" and four uppercase hex digits, e.g. 0x0a1f becomes
    // "0x0A1F" as checked below.
    EXPECT_TRUE(std::regex_match(attr(identity, "VendorID"), hex));
    EXPECT_TRUE(std::regex_match(attr(identity, "DeviceID"), hex));
    EXPECT_EQ(attr(p.root().child("ProfileBody").child("DeviceFunction").child("Family"), "ProductFamily"),
              std::string(e.hw_code));
  }
  EXPECT_EQ(device_ids.size(), 24u);
  EXPECT_EQ(gsdml_hex_id(0x0a1f), "0x0A1F");
}

// The data lengths each product reads, with the defaults of missing, unreadable and negative keys.
TEST(Gsdml, LengthsFromParGen) {
  // One ParGen with IN=100 and OUT=200 shows which products map IN to input (1, 20) and which swap
  // the two (0, 27, 31).
  const std::string both = pargen("<PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>200</PROFINET_NB_OUT>");
  // For product 0, a missing, unparsable or negative key falls back to 1438. "$10" reads as 16, so
  // a leading "$" means hexadecimal. An explicit 0 is kept as 0. Product 10 always has input 4 and
  // raises an output of 0 to 1. For product 22, DMX_TYPE exactly "0" takes PROFINET_NB_OUT as
  // input with output 1; any other value takes PROFINET_NB_IN as output with input 1.
  const struct {
    int dt;
    std::string pargen;  // empty: no ParGen.xml
    std::int64_t input, output;
  } cases[] = {
      {0, both, 200, 100},  // the CAN gateway's input is what it sends out of PROFINET_NB_OUT
      {1, both, 100, 200},
      {27, both, 200, 100},
      {0, "", 1438, 1438},
      {0, pargen("<PROFINET_NB_IN>abc</PROFINET_NB_IN><PROFINET_NB_OUT>-5</PROFINET_NB_OUT>"), 1438, 1438},
      {0, "not xml at all <", 1438, 1438},
      {0, pargen("<PROFINET_NB_OUT>$10</PROFINET_NB_OUT><PROFINET_NB_IN>0</PROFINET_NB_IN>"), 16, 0},
      {2, pargen("<DNETS_NB_IN>7</DNETS_NB_IN>"), 455, 7},
      {3, "", 0, 0},
      {4, pargen("<MODBUS_MASTER_NB_OUT>30</MODBUS_MASTER_NB_OUT>"), 30, 512},
      {5, pargen("<MODBUS_SLAVE_NB_IN>31</MODBUS_SLAVE_NB_IN>"), 512, 31},
      {8, "", 1440, 1440},
      {9, "", 500, 500},
      {10, both, 4, 200},  // always 4 bytes in
      {10, pargen("<PROFINET_NB_OUT>0</PROFINET_NB_OUT>"), 4, 1},
      {10, "", 4, 1439},
      {11, pargen("<MODBUS_TCP_MASTER_NB_OUT>1500</MODBUS_TCP_MASTER_NB_OUT>"), 1500, 512},
      {12, pargen("<MODBUS_TCP_Slave_NB_IN>9</MODBUS_TCP_Slave_NB_IN>"), 512, 9},
      {13, "", 496, 496},
      {20, both, 100, 200},
      {22, pargen("<DMX_TYPE>0</DMX_TYPE><PROFINET_NB_OUT>64</PROFINET_NB_OUT>"), 64, 1},
      {22, pargen("<DMX_TYPE>1</DMX_TYPE><PROFINET_NB_IN>70</PROFINET_NB_IN><PROFINET_NB_OUT>64</PROFINET_NB_OUT>"), 1,
       70},
      {29, pargen("<DMX_TYPE> 0</DMX_TYPE><PROFINET_NB_IN>70</PROFINET_NB_IN>"), 1, 70},  // only exactly "0" is IN
      {22, "", 1, 512},
      {31, both, 200, 100},
  };
  // Each case gets a fresh project. ParGen.xml is written only for a non-empty string, so the ""
  // cases test a missing file.
  for (const auto& c : cases) {
    SCOPED_TRACE("product " + std::to_string(c.dt) + " ParGen.xml " + c.pargen);
    Project project(c.dt, {});
    if (!c.pargen.empty()) gs::test::write_bytes(project.files.File_ParGen, c.pargen);
    // Returns the input and output byte counts together with the station name, which StationName
    // checks.
    const auto in = Read_GSDML_Sizes(c.dt, project.files);
    EXPECT_EQ(in.input, c.input);
    EXPECT_EQ(in.output, c.output);
  }
}

// The J1939 and NMEA 2000 products add up their frame rows; a single-frame row and a send row
// whose byte count cannot be read count 8, a multi-packet row nothing; an empty side is 1 byte.
TEST(Gsdml, LengthsFromFrameTables) {
  // Each row's trailing comment gives its expected byte count. TP is trimmed and case-blind, so "
  // y " marks multi-packet. A multi-packet row counts TP_NByte when it reads as a number and 0
  // otherwise. A single-frame row counts TP_NByte when readable (row 4 gives 3 despite TP_Start=2)
  // and 8 otherwise, also when TP is absent. Total: 119.
  const std::string j1939_rec =
      "<Receive_J1939>"
      "<row DP=\"0\" PGN=\"1\" SA=\"1\" TP=\"N\" TP_Start=\"\" TP_NByte=\"\"/>"      // 8
      "<row DP=\"0\" PGN=\"2\" SA=\"1\" TP=\" y \" TP_Start=\"0\" TP_NByte=\"x\"/>"  // 0
      "<row DP=\"0\" PGN=\"3\" SA=\"1\" TP=\"Y\" TP_Start=\"0\" TP_NByte=\"100\"/>"  // 100
      "<row DP=\"0\" PGN=\"4\" SA=\"1\" TP=\"N\" TP_Start=\"2\" TP_NByte=\"3\"/>"    // 3
      "<row DP=\"0\" PGN=\"5\" SA=\"1\"/>"                                           // 8
      "</Receive_J1939>";
  // The send table uses the same root element name as the receive table. Its rows give 20, 8 for
  // the empty count and 8 for -4, so a negative count also falls back to 8. Total: 36.
  const std::string j1939_send =
      "<Receive_J1939><row PGN=\"1\" TP_NByte=\"20\"/><row PGN=\"2\" TP_NByte=\"\"/><row PGN=\"3\" TP_NByte=\"-4\"/>"
      "</Receive_J1939>";
  {
    Project p(6, {{"J1939_Rec_Frames.xml", j1939_rec}, {"J1939_Send_Frames.xml", j1939_send}});
    const auto in = Read_GSDML_Sizes(6, p.files);
    EXPECT_EQ(in.input, 8 + 0 + 100 + 3 + 8);
    EXPECT_EQ(in.output, 20 + 8 + 8);
  }
  {
    // Product 14 with no frame files at all gets 1 byte on each side, never 0.
    Project p(14, {});
    const auto in = Read_GSDML_Sizes(14, p.files);
    EXPECT_EQ(in.input, 1);
    EXPECT_EQ(in.output, 1);
  }
  // For NMEA 2000, FP marks a row as multi-packet just as TP does. Row 2 (FP y, empty count) and
  // row 3 (TP Y, "?") give 0, and row 4 gives its 43.
  const std::string nmea_rec =
      "<Receive_NMEA_2000>"
      "<row PGN=\"1\" TP=\"N\" FP=\"N\" TP_NByte=\"\"/>"    // 8
      "<row PGN=\"2\" TP=\"N\" FP=\"y\" TP_NByte=\"\"/>"    // 0
      "<row PGN=\"3\" TP=\"Y\" FP=\"N\" TP_NByte=\"?\"/>"   // 0
      "<row PGN=\"4\" TP=\"N\" FP=\"Y\" TP_NByte=\"43\"/>"  // 43
      "</Receive_NMEA_2000>";
  // Products 7 and 28 read the same NMEA file names and get the same sums. The empty send table
  // falls back to 1.
  for (int dt : {7, 28}) {
    SCOPED_TRACE(dt);
    Project p(dt, {{"NMEA_Rec_Frames.xml", nmea_rec}, {"NMEA_Send_Frames.xml", "<Receive_NMEA_2000/>"}});
    const auto in = Read_GSDML_Sizes(dt, p.files);
    EXPECT_EQ(in.input, 8 + 43);
    EXPECT_EQ(in.output, 1);
  }
}

// The station name is trimmed. A blank or missing name falls back to a per-product default
// ("SERIAL", "gw-qaf", "devicefl"). Products 1 and 14 ignore the key. Each result must appear as
// both ImplementationType and DNS_CompatibleName of the access point.
TEST(Gsdml, StationName) {
  const struct {
    int dt;
    std::string pargen;  // empty: no ParGen.xml
    std::string name;
  } cases[] = {
      {0, pargen("<PROFINET_NAME_STA>  plc-gw1 </PROFINET_NAME_STA>"), "plc-gw1"},
      {0, pargen("<PROFINET_NAME_STA>   </PROFINET_NAME_STA>"), "SERIAL"},
      {0, "", "SERIAL"},
      {5, pargen("<PROFINET_NAME_STA></PROFINET_NAME_STA>"), "gw-qaf"},
      {26, "", "gw-qaf"},
      {10, "", "devicefl"},
      {1, pargen("<PROFINET_NAME_STA>mine</PROFINET_NAME_STA>"), "SERIAL"},  // a product that does not take it
      {14, pargen("<PROFINET_NAME_STA>mine</PROFINET_NAME_STA>"), "SERIAL"},
      {24, pargen("<PROFINET_NAME_STA>mine</PROFINET_NAME_STA>"), "mine"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("product " + std::to_string(c.dt) + " " + c.pargen);
    Project project(c.dt, {});
    if (!c.pargen.empty()) gs::test::write_bytes(project.files.File_ParGen, c.pargen);
    const auto in = Read_GSDML_Sizes(c.dt, project.files);
    EXPECT_EQ(in.station_name, c.name);
    const Parsed p(gsdml_document(c.dt, in));
    EXPECT_EQ(attr(p.dap(), "ImplementationType"), c.name);
    EXPECT_EQ(attr(p.dap(), "DNS_CompatibleName"), c.name);
  }
}

TEST(Gsdml, FileName) {
  // The date appears only as the yyyymmdd suffix before ".xml".
  const CalendarDate day{2024, 3, 9};
  const struct {
    int dt;
    std::string user;
    std::string name;
  } cases[] = {
      {0, "", "GSDML-V2.31-Norvia-GW-QAA-20240309.xml"},
      {0, "   ", "GSDML-V2.31-Norvia-GW-QAA-20240309.xml"},
      {0, "x", "GSDML-V2.31-Norvia-GW-QAA_x-20240309.xml"},
      {0, "_x", "GSDML-V2.31-Norvia-GW-QAA_x-20240309.xml"},
      {0, " x", "GSDML-V2.31-Norvia-GW-QAA_ x-20240309.xml"},
      {25, "Line2", "GSDML-V2.31-Norvia-GWQAZ_Line2-20240309.xml"},
      {10, "", "GSDML-V2.31-Norvia-GW-QAK-20240309.xml"},
  };
  // An empty or all-blank user part is left out. Otherwise "_" and the user part are appended, a
  // leading "_" is not doubled ("_x" gives "_x"), and inner blanks are kept (" x" gives "_ x").
  // Product 25's prefix has no hyphen in its product code.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    EXPECT_EQ(GSDML_File_Name(c.dt, c.user, day), c.name);
  }
  // The two fixed parts can be built on their own: the prefix without the user part, and "-" plus
  // the date plus ".xml".
  EXPECT_EQ(gsdml_name_first_part(29), "GSDML-V2.31-Norvia-GWQBD");
  EXPECT_EQ(gsdml_name_last_part({2031, 12, 31}), "-20311231.xml");
}

// Bytes: the byte-order mark where the product has one, the declaration, CR LF after every line
// and one element or comment per line.
TEST(Gsdml, DocumentBytes) {
  // Products whose output starts without a byte-order mark; every other GSDML product must have
  // one.
  const std::set<int> without_mark = {0, 27, 5, 26, 28};
  for (int dt : gsdml_products()) {
    SCOPED_TRACE(dt);
    const std::string doc = gsdml_document(dt, {1500, 1100, "gw"});
    // rfind at position 0 works as a starts-with test.
    const bool mark = doc.rfind("\xEF\xBB\xBF", 0) == 0;
    EXPECT_EQ(mark, !without_mark.count(dt));
    // Only product 9 declares UTF-8; all others declare iso-8859-1.
    const std::string encoding = dt == 9 ? "UTF-8" : "iso-8859-1";
    const std::string head = "<?xml version=\"1.0\" encoding=\"" + encoding +
                             "\"?>\r\n<!--A fieldbus integration example.-->\r\n<ISO15745Profile ";
    // The declaration, the fixed comment and the root start tag must follow the mark directly,
    // each ended by CR LF.
    EXPECT_EQ(doc.substr(mark ? 3 : 0, head.size()), head);
    ASSERT_GE(doc.size(), 2u);
    // The document must end with the root end tag and one CR LF, with nothing after it.
    EXPECT_EQ(doc.substr(doc.size() - 20), "</ISO15745Profile>\r\n");
    // Each line: an empty element, a start tag, an end tag, an element with its text, or a comment.
    const std::regex line(
        "\t*(<[A-Za-z_0-9]+( [A-Za-z_:]+=\"[^\"<]*\")*/?>|</[A-Za-z_0-9]+>|<[A-Za-z_0-9]+>[^<]*</[A-Za-z_0-9]+>|"
        "<!--.*-->|<\\?xml .*\\?>)");
    // Scanning starts after the mark because the line pattern does not allow it. Each line must
    // end in CR LF, hold no bare LF and match one of the five line shapes. Mixed content split
    // across lines would fail the match.
    std::size_t begin = mark ? 3 : 0;
    while (begin < doc.size()) {
      const auto end = doc.find("\r\n", begin);
      ASSERT_NE(end, std::string::npos) << "the last line has no CR LF";
      const std::string l = doc.substr(begin, end - begin);
      EXPECT_EQ(l.find('\n'), std::string::npos) << "a bare LF";
      EXPECT_TRUE(std::regex_match(l, line)) << l;
      // Skips the two bytes of CR LF.
      begin = end + 2;
    }
  }
}

// The template's structure, attribute orders and text list, and each product's departures from it.
TEST(Gsdml, TemplateAndDepartures) {
  // Product 0 serves as the template; the later checks show how other products differ from it.
  const Parsed t(gsdml_document(0, {200, 100, "gw"}));
  // The access point's attributes must appear in exactly this order, not just all be present.
  EXPECT_EQ(
      attribute_names(t.dap()),
      (std::vector<std::string>{"PNIO_Version", "RequiredSchemaVersion", "ID", "PhysicalSlots", "ModuleIdentNumber",
                                "MinDeviceInterval", "ImplementationType", "DNS_CompatibleName", "FixedInSlots",
                                "ObjectUUID_LocalIndex", "MultipleWriteSupported", "MaxSupportedRecordSize",
                                "ParameterizationSpeedupSupported", "PowerOnToCommReady", "DeviceAccessSupported",
                                "SharedDeviceSupported", "CheckDeviceID_Allowed", "NameOfStationNotTransferable"}));
  EXPECT_EQ(attr(t.root(), "xsi:schemaLocation"),
            "http://www.profibus.com/GSDML/2003/11/DeviceProfile ..\\xsd\\GSDML-DeviceProfile-v2.31.xsd");
  EXPECT_EQ(attr(t.dap().child("ModuleInfo").child("OrderNumber"), "Value"), "GW-QAA-A1");
  EXPECT_EQ(attr(t.module("IDM_1"), "ModuleIdentNumber"), "0x00000002");
  EXPECT_EQ(data_length(t.module("IDM_1"), "Input"), "200");
  EXPECT_EQ(data_length(t.module("IDM_1"), "Output"), "100");
  const auto ref = t.module("IDM_1")
                       .child("VirtualSubmoduleList")
                       .child("VirtualSubmoduleItem")
                       .child("RecordDataList")
                       .child("ParameterRecordDataItem")
                       .child("Ref");
  EXPECT_EQ(attribute_names(ref),
            (std::vector<std::string>{"TextId", "Visible", "DataType", "ByteOffset", "BitOffset", "BitLength",
                                      "DefaultValue", "AllowedValues", "ValueItemTarget", "ID"}));
  // The template has exactly 40 texts, starting and ending with the ids checked below.
  const auto ids = text_ids(t);
  ASSERT_EQ(ids.size(), 40u);
  EXPECT_EQ(ids.front(), "IDT_INFO_Device");
  EXPECT_EQ(std::vector<std::string>(ids.end() - 5, ids.end()),
            (std::vector<std::string>{"IDT_REF_reaction_to_cpu_stop", "IDT_NAME_M1_Base_Parameters",
                                      "IDT_ASSIGN_do_set_substitude_values", "IDT_ASSIGN_do_values_will_hold",
                                      "IDT_ASSIGN_do_continue_counting"}));
  const auto texts = t.process().child("ExternalTextList").child("PrimaryLanguage");
  const auto all_texts = gs::util::child_elements(texts);
  // The fourth-from-last text writes TextId before Value and the last writes Value before TextId,
  // so each element's own attribute order is kept.
  EXPECT_EQ(attribute_names(all_texts[all_texts.size() - 4]), (std::vector<std::string>{"TextId", "Value"}));
  EXPECT_EQ(attribute_names(all_texts.back()), (std::vector<std::string>{"Value", "TextId"}));
  EXPECT_EQ(text_value(t, "IDT_NAME_FAP"), "FAP for CAN");

  // Products 3, 4, 5 and 9 each show one kind of departure.
  const Parsed p3(gsdml_document(3, {0, 0, "SERIAL"}));
  // Product 3 limits input to 250 and omits MaxDataLength, which the template sets to 2880.
  EXPECT_EQ(attr(p3.dap().child("IOConfigData"), "MaxInputLength"), "250");
  EXPECT_EQ(attr(p3.dap().child("IOConfigData"), "MaxDataLength"), "<none>");
  EXPECT_EQ(attr(t.dap().child("IOConfigData"), "MaxDataLength"), "2880");

  const Parsed p4(gsdml_document(4, {1, 2, "gw"}));
  // Product 4's module reference carries only these two attributes, in this order.
  const auto ref4 = p4.dap().child("UseableModules").child("ModuleItemRef");
  EXPECT_EQ(attribute_names(ref4), (std::vector<std::string>{"ModuleItemTarget", "AllowedInSlots"}));
  // Reads the ReductionRatio list; product 4 stops at 32 where the template goes on to 512.
  const auto timing = [](const Parsed& p) {
    return attr(p.dap()
                    .child("SystemDefinedSubmoduleList")
                    .child("InterfaceSubmoduleItem")
                    .child("ApplicationRelations")
                    .child("TimingProperties"),
                "ReductionRatio");
  };
  EXPECT_EQ(timing(p4), "1 2 4 8 16 32");
  EXPECT_EQ(timing(t), "1 2 4 8 16 32 64 128 256 512");
  const auto ids4 = text_ids(p4);
  // Product 4 inserts its S2 name and info texts between IDT_Input and IDT_Output. Its output
  // DataItem refers to IDT_Output, which the template does not use.
  const auto at = std::find(ids4.begin(), ids4.end(), "IDT_Input");
  ASSERT_NE(at, ids4.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 4),
            (std::vector<std::string>{"IDT_Input", "IDT_NAME_S2", "IDT_INFO_S2", "IDT_Output"}));
  EXPECT_EQ(text_value(p4, "IDT_Output"), "Output byte");
  EXPECT_EQ(attr(p4.module("IDM_1")
                     .child("VirtualSubmoduleList")
                     .child("VirtualSubmoduleItem")
                     .child("IOData")
                     .child("Output")
                     .child("DataItem"),
                 "TextId"),
            "IDT_Output");

  // These products share one departure: subslot 0 instead of the template's 1, no NumberOfAR
  // attribute, and ModuleIdentNumber 1 instead of 2.
  for (int dt : {5, 26, 6, 7, 28, 31, 9}) {
    SCOPED_TRACE(dt);
    const Parsed p(gsdml_document(dt, {1, 2, "gw"}));
    EXPECT_EQ(attr(p.dap().child("SubslotList").child("SubslotItem"), "SubslotNumber"), "0");
    EXPECT_EQ(
        attr(p.dap().child("SystemDefinedSubmoduleList").child("InterfaceSubmoduleItem").child("ApplicationRelations"),
             "NumberOfAR"),
        "<none>");
    EXPECT_EQ(attr(p.module("IDM_1"), "ModuleIdentNumber"), "0x00000001");
  }
  EXPECT_EQ(attr(t.dap().child("SubslotList").child("SubslotItem"), "SubslotNumber"), "1");

  // Texts with trailing and doubled blanks are kept.
  const Parsed p9(gsdml_document(9, {1, 2, "gw"}));
  // Doubled and trailing blanks in texts survive both writing and parsing back.
  EXPECT_EQ(text_value(p9, "IDT_INFO_DAP1"), "Profinet SerialPort  Adapter");
  EXPECT_EQ(text_value(p9, "IDT_PB_Input"), "Digital input SerialPort ");
  const Parsed p8(gsdml_document(8, {1, 2, "SERIAL"}));
  EXPECT_EQ(text_value(p8, "IDT_INFO_S_PB1"), "Description of module of a CANOPEN module");
}

// Product 11 carries at most 1024 bytes each way in its first module and the rest in a second one.
TEST(Gsdml, SplitModules) {
  const struct {
    std::int64_t input, output;
    std::string m1_in, m1_out;
    bool second;
    std::string m2_in, m2_out;
  } cases[] = {
      {1500, 200, "1024", "200", true, "476", "<none>"}, {200, 1500, "200", "1024", true, "<none>", "476"},
      {1024, 1024, "1024", "1024", false, "", ""},       {0, 12, "<none>", "12", false, "", ""},
      {2048, 1025, "1024", "1024", true, "1024", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.input) + "/" + std::to_string(c.output));
    const Parsed p(gsdml_document(11, {c.input, c.output, "SERIAL"}));
    EXPECT_EQ(data_length(p.module("IDM_1"), "Input"), c.m1_in);
    EXPECT_EQ(data_length(p.module("IDM_1"), "Output"), c.m1_out);
    const auto m2 = p.module("IDM_2");
    // The second module, its UseableModules reference and its IDT_NAME_M2 text must appear
    // together or not at all. The ASSERTs stop a case before indexing refs[1].
    ASSERT_EQ(!m2.empty(), c.second);
    const auto refs = gs::util::child_elements(p.dap().child("UseableModules"));
    ASSERT_EQ(refs.size(), c.second ? 2u : 1u);
    const auto ids = text_ids(p);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "IDT_NAME_M2"), c.second ? 1 : 0);
    if (!c.second) continue;
    EXPECT_EQ(data_length(m2, "Input"), c.m2_in);
    EXPECT_EQ(data_length(m2, "Output"), c.m2_out);
    // The second reference targets IDM_2 and is fixed in slot 2.
    EXPECT_EQ(attr(refs[1], "ModuleItemTarget"), "IDM_2");
    EXPECT_EQ(attr(refs[1], "FixedInSlots"), "2");
    const auto sub = m2.child("VirtualSubmoduleList").child("VirtualSubmoduleItem");
    EXPECT_EQ(attr(sub, "ID"), "IDM_2");
    EXPECT_EQ(attr(sub, "SubmoduleIdentNumber"), "0x00000002");
    EXPECT_EQ(attr(sub.child("ModuleInfo").child("Name"), "TextId"), "IDT_NAME_M2");
    const auto menu = sub.child("RecordDataList").child("ParameterRecordDataItem").child("MenuList");
    // The second module's menu ids are prefixed with its own name text, IDT_NAME_M2, not M1's.
    EXPECT_EQ(attr(menu.first_child(), "ID"), "IDT_NAME_M2_IDT_REF_channel");
    EXPECT_EQ(attr(menu.first_child().child("MenuRef"), "MenuTarget"), "IDT_NAME_M2_Base_Parameters");
    // Each M2 text follows its M1 counterpart.
    for (const auto& [m1, m2text] : {std::pair<std::string, std::string>{"IDT_INFO_M1", "IDT_NAME_M2"},
                                     {"IDT_NAME_M1_IDT_REF_channel", "IDT_NAME_M2_IDT_REF_channel"},
                                     {"IDT_NAME_M1_Base_Parameters", "IDT_NAME_M2_Base_Parameters"}}) {
      // Each M2 text must come directly after its M1 counterpart in the text list.
      const auto i = std::find(ids.begin(), ids.end(), m1);
      ASSERT_NE(i, ids.end());
      EXPECT_EQ(*(i + 1), m2text);
    }
    EXPECT_EQ(text_value(p, "IDT_INFO_M2"), "Modbus TCP Device 2");
  }
}

// A station name is user text: & < > " are escaped so the file stays well-formed and reads back
// as typed; a name outside printable ASCII is refused, since the file declares an 8-bit encoding.
TEST(Gsdml, StationNameRuleAndEscaping) {
  // The rule of Set Communication: letters, digits, "-" and "." only; the name is read trimmed.
  for (const std::string bad : {"a&amp;b&lt;c&gt;&quot;d'e", "caf\xC3\xA9", "line_2", "a b", "tab&#9;here"}) {
    // The ParGen value uses XML entities, so the parsed name holds raw & < > " '. The other cases
    // bring non-ASCII bytes, an underscore, a blank and a tab, all outside letters, digits, "-"
    // and ".".
    SCOPED_TRACE(bad);
    Project refused(0, {{"ParGen.xml", pargen("<PROFINET_NAME_STA>" + bad + "</PROFINET_NAME_STA>")}});
    const auto out = refused.dir / "out.xml";
    // A refused name must leave an existing output file as it was.
    gs::test::write_bytes(out, "old");
    const auto error = Write_GSDML(out, 0, refused.files);
    EXPECT_NE(error.find("may hold only letters, digits, \"-\" and \".\""), std::string::npos) << error;
    EXPECT_EQ(gs::test::read_bytes(out), "old");
  }
  // Control characters are also refused when station_name_problem is called directly.
  for (const char* bad : {"line\x01", "del\x7F"}) EXPECT_TRUE(station_name_problem(bad).has_value()) << bad;
  // The surrounding blanks are trimmed before the rule is applied, so this name is accepted and
  // written without them.
  Project project(0, {{"ParGen.xml", pargen("<PROFINET_NAME_STA> Plant-1.line2 </PROFINET_NAME_STA>")}});
  const auto file = project.dir / "out.xml";
  ASSERT_EQ(Write_GSDML(file, 0, project.files), "");
  EXPECT_EQ(attr(Parsed(gs::test::read_bytes(file)).dap(), "DNS_CompatibleName"), "Plant-1.line2");

  // Attribute values are escaped whatever they hold.
  const std::string name = "a&b<c>\"d'e";
  // gsdml_document itself does not apply the name rule. It escapes & < > and " in attribute values
  // and leaves ' as it is, and the parsed value comes back unchanged.
  const std::string bytes = gsdml_document(0, {8, 8, name});
  EXPECT_NE(bytes.find("ImplementationType=\"a&amp;b&lt;c&gt;&quot;d'e\""), std::string::npos);
  const Parsed p(bytes);
  EXPECT_EQ(attr(p.dap(), "ImplementationType"), name);
  EXPECT_EQ(attr(p.dap(), "DNS_CompatibleName"), name);
}

// A user part that would make the file name a path is refused, as a configuration's name is.
TEST(Gsdml, UserPartWithAPathIsRefused) {
  // Only a "/" or "\" makes a user part a path. "..", ":" and blanks are accepted, as the good
  // cases show.
  for (const char* bad : {"Hall/2", "Hall\\2", "../x", "/etc"}) EXPECT_TRUE(gsdml_user_part_problem(0, bad)) << bad;
  for (const char* good : {"", "   ", "Hall 2", "_x", "..", "a:b"})
    EXPECT_FALSE(gsdml_user_part_problem(0, good)) << good;
  // The refusal names the user part and both separators, whatever the product.
  EXPECT_EQ(gsdml_user_part_problem(25, "Hall/2").value_or(""),
            "The user part \"Hall/2\" would make the file name a path: it may not hold \"/\" or \"\\\".");
}

// The file is replaced whole; a file that cannot be written is told and nothing is left beside it;
// the project's own ParGen.xml is never the output.
TEST(Gsdml, WriteReplacesWholeOrTellsWhy) {
  // A 200000-byte file already exists so that any stale tail left after the new shorter content
  // would fail the byte comparison.
  Project project(20, {{"ParGen.xml", pargen("<PROFINET_NB_IN>8</PROFINET_NB_IN>")}});
  const auto file = project.dir / "GSDML.xml";
  gs::test::write_bytes(file, std::string(200000, 'x'));
  ASSERT_EQ(Write_GSDML(file, 20, project.files), "");
  const auto bytes = gs::test::read_bytes(file);
  // The file on disk must equal the in-memory document built from the same sizes.
  EXPECT_EQ(bytes, gsdml_document(20, Read_GSDML_Sizes(20, project.files)));

  // The parent folder does not exist: the error must name the path, and the folder must not be
  // created.
  const auto missing = project.dir / "no-such-folder" / "GSDML.xml";
  const auto error = Write_GSDML(missing, 20, project.files);
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

  // Writing onto the project's own ParGen.xml is refused, and its bytes stay as they were.
  const auto before = gs::test::read_bytes(project.files.File_ParGen);
  EXPECT_NE(Write_GSDML(project.files.File_ParGen, 20, project.files), "");
  EXPECT_EQ(gs::test::read_bytes(project.files.File_ParGen), before);
  std::size_t entries = 0;
  // Exactly two entries prove that no temporary or leftover file remains beside the outputs.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(project.dir.path())) ++entries;
  EXPECT_EQ(entries, 2u);  // ParGen.xml and GSDML.xml, no temporary file
}
