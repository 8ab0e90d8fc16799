// The registry of project files: every file named once, kept in its own ProjectFiles member, and
// given only to products of the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/app/catalog.h"
#include "core/tables/table_checks.h"
#include "core/tables/table_registry.h"

using namespace gs::tables;

TEST(ProjectFileRegistry, EveryFileHasOneNameAndOneMember) {
  std::set<std::string_view> names;
  std::vector<gs::app::ProjectFilePath> members;
  for (const auto& row : project_file_rows()) {
    const auto name = row.name();
    SCOPED_TRACE(std::string(name));
    // A described table takes its name from its schema only, so the name is written once.
    EXPECT_NE(row.schema == nullptr, row.file_name.empty());
    EXPECT_TRUE(name.ends_with(".xml"));
    EXPECT_TRUE(names.insert(name).second) << "named twice";
    EXPECT_EQ(std::count(members.begin(), members.end(), row.member), 0) << "two files in one ProjectFiles member";
    members.push_back(row.member);
    // The generic table check lays out the row's schema: a row without one cannot use it.
    if (row.check == &check_grid_table_file) {
      EXPECT_TRUE(row.schema != nullptr);
    }
    EXPECT_EQ(project_file_row(name), &row);
  }
  EXPECT_EQ(project_file_row("Nothing.xml"), nullptr);
}
