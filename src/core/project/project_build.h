#pragma once
// A project's banks as the engineer asks for them (the desktop's Update Device, `gatesmith-cli
// build`): Build_Bank_Image, whose warnings say what the gateway gets other than the project
// says, followed by one warning per failure of the project check, since a file its editor would
// refuse is built anyway.
#include <filesystem>

#include "core/image/build.h"

namespace gs::app {
struct CatalogEntry;
struct ProjectFiles;
class LangTable;
}  // namespace gs::app

namespace gs::project {

image::BuildOutcome build_project(image::ParameterImage& image, const app::CatalogEntry& product,
                                  const std::filesystem::path& project_dir, const app::ProjectFiles& files,
                                  const app::LangTable& texts);

// The warning for a failure of the project check: "FILE does not pass its check: MESSAGE".
Message check_failure_warning(std::string_view file_name, const Message& failure);

}  // namespace gs::project
