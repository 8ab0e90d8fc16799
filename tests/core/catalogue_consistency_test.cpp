// The catalogue's product rows against each other and against the pieces that read them: the
// compiler's dispatch table, the updater's device codes and programs, the parameter table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/app/catalog.h"
#include "core/image/families.h"
#include "core/params/products.h"
#include "core/update/device_codes.h"

using gs::app::FamilyId;
using gs::app::Processor;
using gs::app::SnmpMap;
using gs::app::Step;
using gs::app::UpdaterKind;

namespace {

bool is_mbus_board(Processor p) {
  return p == Processor::MBusBoardAll || p == Processor::MBusBoardTwo || p == Processor::MBusBoardOne;
}

}  // namespace

TEST(CatalogueConsistency, FamiliesAndTheDispatchTableAgree) {
  std::set<FamilyId> in_dispatch;
  for (const auto& f : gs::image::families()) {
    SCOPED_TRACE(std::string(f.name));
    EXPECT_TRUE(in_dispatch.insert(f.id).second) << "two dispatch rows for one family";
    EXPECT_FALSE(gs::app::products_of(f.id).empty()) << "a dispatch row without a product";
    // A family that builds can also list what it built.
    EXPECT_EQ(f.build != nullptr, f.sections != nullptr);
  }
  for (const auto& p : gs::app::catalog()) {
    SCOPED_TRACE(p.device_type);
    EXPECT_TRUE(in_dispatch.count(p.caps.family)) << "a product whose family has no dispatch row";
    const auto* family = gs::image::family_of(p.device_type);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->id, p.caps.family);
  }
}

TEST(CatalogueConsistency, BankFilesAreDistinctAndWrittenFromDistinctBuffers) {
  for (const auto& p : gs::app::catalog()) {
    SCOPED_TRACE(p.device_type);
    const auto& files = p.caps.bank_files;
    ASSERT_FALSE(files.empty());
    std::set<std::string_view> names;
    std::set<gs::app::BufferId> buffers;
    for (const auto& f : files) {
      EXPECT_TRUE(names.insert(f.name).second) << "bank file named twice: " << f.name;
      EXPECT_TRUE(buffers.insert(f.buffer).second) << "two bank files from one buffer: " << f.name;
      EXPECT_TRUE(f.name == "bank.bin" || (f.name.starts_with("bank") && f.name.ends_with(".bin")));
      // A fixed length is the length of one general block.
      EXPECT_TRUE(f.fixed_length == 0 || f.fixed_length == 2048) << f.name;
      if (f.buffer == gs::app::BufferId::Type3) {
        EXPECT_EQ(f.fixed_length, 2048u);
      }
    }
    EXPECT_EQ(std::span(gs::image::bank_files(p.device_type)).size(), files.size());
  }
}

// What the updater is told to flash is what the compiler writes, each processor's last job hands it
// back to its application, and the codes that guard the jobs exist on the product.
TEST(CatalogueConsistency, FlashJobsWriteTheProductsOwnBanks) {
  for (const auto& p : gs::app::catalog()) {
    SCOPED_TRACE(p.device_type);
    const auto& caps = p.caps;
    const auto& jobs = caps.flash_jobs;
    if (caps.updater == UpdaterKind::CommandLine) {
      EXPECT_TRUE(jobs.empty()) << "a command-line updater picks its banks itself";
      continue;
    }
    ASSERT_FALSE(jobs.empty());
    std::set<std::string_view> flashed;
    std::set<std::pair<Processor, std::uint32_t>> places;
    std::map<Processor, std::size_t> last_job;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      const auto& j = jobs[i];
      const bool written = std::any_of(caps.bank_files.begin(), caps.bank_files.end(),
                                       [&](const auto& f) { return f.name == j.file; });
      EXPECT_TRUE(written) << j.file << " is flashed but not written";
      flashed.insert(j.file);
      EXPECT_TRUE(places.insert({j.processor, j.start_address}).second) << "two jobs at one address";
      EXPECT_EQ(j.start_address % 0x800, 0u) << "a bank starts on a 2048-byte page";
      EXPECT_EQ(is_mbus_board(j.processor), caps.updater == UpdaterKind::NetFlasherMBus);
      if (j.processor == Processor::Secondary) {
        EXPECT_TRUE(p.has_second_processor());
      }
      last_job[j.processor] = i;
    }
    // The first bank file is the primary processor's and always flashed.
    EXPECT_TRUE(flashed.count(caps.bank_files.front().name));
    // A processor with a code of its own stays in its boot loader until its last job, which hands
    // it back (the M-Bus board's shared codes name groups of processors, not one).
    if (caps.updater != UpdaterKind::NetFlasherMBus) {
      for (std::size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(jobs[i].hands_back, last_job[jobs[i].processor] == i) << "job " << i;
      }
    }
  }
}

TEST(CatalogueConsistency, ProcessorsMatchTheDeviceCodesAndTheUpdaterProgram) {
  for (const auto& p : gs::app::catalog()) {
    SCOPED_TRACE(p.device_type);
    const auto& caps = p.caps;
    EXPECT_GE(caps.processors, 1);
    if (caps.updater == UpdaterKind::CommandLine) {
      EXPECT_EQ(p.updater_program(), "TCP_" + std::string(p.model) + "_Update.exe");
      EXPECT_FALSE(p.has_second_processor()) << "the command-line updaters write one processor";
    } else {
      EXPECT_TRUE(p.updater_program().starts_with("Net_Flasher"));
      EXPECT_EQ(gs::update::device_codes(p.device_type).protections.size(), static_cast<std::size_t>(caps.processors));
    }
    EXPECT_TRUE(caps.service_port == 5000 || caps.service_port == 10000);
  }
}

TEST(CatalogueConsistency, SnmpCapabilitiesAgreeWithStepsAndParameters) {
  for (const auto& p : gs::app::catalog()) {
    SCOPED_TRACE(p.device_type);
    const auto& caps = p.caps;
    // The SNMP objects of SNMP_Trap.xml are described by the MIB the same product writes.
    EXPECT_EQ(p.has_step(Step::SNMP_Trap), p.has_step(Step::SNMP_MIB));
    if (caps.snmp_map != SnmpMap::None) {
      EXPECT_TRUE(caps.snmp_agent) << "a map type without an SNMP agent";
    }
    if (p.is_can_snmp()) {
      EXPECT_TRUE(p.has_step(Step::SNMP_Trap));
    }

    // The parameter table writes SNMP_MapType as the map capability says: chosen by the engineer,
    // a constant "1" (the dynamic map), or not at all.
    const auto* params = gs::params::find_params(p.device_type);
    ASSERT_NE(params, nullptr);
    const auto use = std::find_if(params->keys.begin(), params->keys.end(),
                                  [](const auto& k) { return k.key == "SNMP_MapType"; });
    const bool has_map_key = use != params->keys.end();
    switch (caps.snmp_map) {
      case SnmpMap::None: EXPECT_FALSE(has_map_key); break;
      case SnmpMap::Chosen:
        ASSERT_TRUE(has_map_key);
        EXPECT_FALSE(use->fixed);
        break;
      case SnmpMap::AlwaysDynamic:
        ASSERT_TRUE(has_map_key);
        EXPECT_TRUE(use->fixed);
        EXPECT_EQ(use->fallback, "1");
        break;
    }
    // The products with SNMPv3 settings are the SNMP agents and the products with SNMP objects
    // (the PROFINET slave / SNMP product keeps its agent in a group of its own).
    EXPECT_EQ(params->privacy_limit > 0, caps.snmp_agent || p.has_step(Step::SNMP_Trap));
  }
}
