// What every family of the dispatch table owes the rest of the program, checked for every
// product: its family has a builder, a project builds, every bank file of the product's row is
// written with its size, every block is sealed with its checksum, and the bank listing reads
// every file back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app/catalog.h"
#include "core/image/bank_dump.h"
#include "core/image/bank_writer.h"
#include "core/image/families.h"
#include "core/image/general_block.h"
#include "core/image/layout.h"
#include "core/image/pargen_source.h"
#include "core/util/ip_address.h"
#include "image_support.h"

namespace fs = std::filesystem;
using gs::image::BuildOutcome;
using gs::image::SectionKind;

namespace {

// Example project directory, reached from the fixtures directory two levels up; the test asserts
// it exists before any product is built, so a moved example fails once rather than once per
// product.
const fs::path kExample = fs::path(GS_FIXTURES_DIR) / ".." / ".." / "examples" / "can-snmp-34";

// One of the two projects each product is built from: with_example_files copies every regular file
// of kExample into the fresh project directory, otherwise the directory stays empty and every
// input file is missing.
struct Project {
  const char* label;
  bool with_example_files;
};

// Builds one product in a fresh project and checks each bank file in the order bank_files(dt)
// gives them, which must also be the order Write_Bank_Files reports. A failed ASSERT returns from
// this function only, so the loop in the test still checks the remaining products.
void check_product(const gs::app::CatalogEntry& product, const Project& project) {
  const int dt = product.device_type;
  gs::test::ImageProject p;
  if (project.with_example_files)
    for (const auto& entry : fs::directory_iterator(kExample))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), p.dir / entry.path().filename());

  const auto& family = gs::image::family(product.caps.family);
  ASSERT_TRUE(family.build) << "every family of the catalogue has a builder; " << family.name << " has none";
  ASSERT_TRUE(family.sections) << family.name << " lists no bank";
  const auto out = p.build(dt);
  ASSERT_EQ(out.status, BuildOutcome::Status::Built) << out.error.text;
  // Without ParGen.xml the build warns, naming the address the gateway then gets.
  const gs::Message* no_pargen = nullptr;
  for (const auto& w : out.warnings)
    if (gs::image::is_missing_pargen_warning(w.text)) no_pargen = &w;
  // The missing-ParGen warning must appear exactly when no example files were copied, so the
  // example project is expected to bring its own ParGen.xml.
  EXPECT_EQ(no_pargen != nullptr, !project.with_example_files);
  // Limits the address comparison to the first block section met across all bank files.
  bool address_checked = false;

  const auto written = gs::image::Write_Bank_Files(*p.image, dt, p.dir / "bin");
  ASSERT_TRUE(written.ok) << written.error.text;
  const auto files = gs::image::bank_files(dt);
  ASSERT_EQ(written.files.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& file = files[i];
    SCOPED_TRACE(std::string(file.name));
    EXPECT_EQ(written.files[i].name, file.name);
    // A file with fixed_length set is written at that size whatever its buffer holds; otherwise
    // its size is the buffer's content length, so fixed_length 0 with a 84-byte buffer gives 84
    // bytes both on disk and in the report.
    const std::size_t expected = file.fixed_length ? file.fixed_length : p.image->buffer(file.buffer).length();
    const std::string bytes = gs::test::read_bytes(p.dir / "bin" / std::string(file.name));
    EXPECT_EQ(bytes.size(), expected);
    EXPECT_EQ(written.files[i].size, expected);

    // The file's bytes viewed as unsigned without a copy, so the block helpers and the listing can
    // read them.
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const auto sections = family.sections(dt, file.name);
    EXPECT_FALSE(sections.empty()) << "the listing knows every bank file of the product";
    for (const auto& section : sections) {
      // Only the two general block kinds and the product block carry a checksum, an address and a
      // port; other section kinds are left to the listing.
      if (section.kind != SectionKind::GeneralBlock && section.kind != SectionKind::SecondGeneralBlock &&
          section.kind != SectionKind::ProductBlock)
        continue;
      // Checked before subspan so that a section lying past a short file fails the test instead of
      // reading outside the data.
      ASSERT_GE(data.size(), section.offset + gs::image::General_Block_Size);
      const auto block = data.subspan(section.offset, gs::image::General_Block_Size);
      if (no_pargen && !address_checked) {
        // The address is read from the bank and formatted, then looked for as "IP address
        // <address>," in the warning, so the warning must name exactly what the bank holds.
        const auto address = gs::util::format_ip(gs::image::get_ip(block, gs::image::gb::IP_Address));
        EXPECT_NE(no_pargen->text.find("IP address " + address + ","), std::string::npos)
            << no_pargen->text << " (the bank holds " << address << ")";
        address_checked = true;
      }
      EXPECT_EQ(gs::test::u32_at(block, gs::image::Block_Checksum_Offset), gs::image::Block_Checksum(block));
      // A command-line updater is not told the port; the others knock where the gateway listens.
      if (section.kind == SectionKind::GeneralBlock ||
          (section.kind == SectionKind::ProductBlock && product.updater_takes_parameter_file())) {
        EXPECT_EQ(gs::test::u16_at(block, gs::image::gb::Service_Port_1.offset), product.caps.service_port)
            << "the updater knocks at the port the gateway listens on";
      }
    }
    // Every bank file must be listed without error and give some text, whether or not it holds
    // block sections.
    const auto listing = gs::image::dump_bank(data, file.name, dt);
    EXPECT_EQ(listing.status, gs::image::DumpOutcome::Status::Listed) << listing.error.text;
    EXPECT_FALSE(listing.text.empty());
  }
}

}  // namespace

TEST(FamilyConformance, EveryProductBuildsWritesAndListsItsBanks) {
  ASSERT_TRUE(fs::is_directory(kExample)) << kExample;
  // Each product is built twice, first from an empty project and then from the example files; the
  // trace names the project and the DeviceType of a failure.
  for (const Project project : {Project{"a project without files", false}, Project{"the example project", true}}) {
    for (const auto& product : gs::app::catalog()) {
      SCOPED_TRACE(std::string(project.label) + ", DeviceType " + std::to_string(product.device_type));
      check_product(product, project);
    }
  }
}
