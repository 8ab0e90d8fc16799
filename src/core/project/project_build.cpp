/*
 * Builds the bank image for the product's device type from the project files, then runs the
 * project check over the project folder. Each check failure is added to the build outcome as a
 * warning, in the order the check returns them.
 */
#include "core/project/project_build.h"

#include "core/app/catalog.h"
#include "core/app/project_files.h"
#include "core/project/project_check.h"

namespace gs::project {

Message check_failure_warning(std::string_view file_name, const Message& failure) {
  return Message{-1, std::string(file_name) + " does not pass its check: " + failure.text, MessageKind::Warning};
}

image::BuildOutcome build_project(image::ParameterImage& image, const app::CatalogEntry& product,
                                  const std::filesystem::path& project_dir, const app::ProjectFiles& files,
                                  const app::LangTable& texts) {
  auto outcome = image::Build_Bank_Image(image, product.device_type, files);
  // Any status other than Built or Stopped returns here, so a failed build carries no check
  // warnings.
  if (outcome.status != image::BuildOutcome::Status::Built && outcome.status != image::BuildOutcome::Status::Stopped)
    return outcome;
  for (const auto& failure : check_project(product, project_dir, texts))
    outcome.warnings.push_back(check_failure_warning(failure.file_name, failure.message));
  return outcome;
}

}  // namespace gs::project
