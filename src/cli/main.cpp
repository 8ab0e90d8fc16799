// gatesmith-cli: the headless face of the configurator.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "core/app/app_state.h"

namespace gs::cli {
void set_program_dir(const std::filesystem::path& dir);

bool register_command(Command command) {
  auto& list = const_cast<std::vector<Command>&>(commands());
  list.push_back(std::move(command));
  return true;
}

const std::vector<Command>& commands() {
  static std::vector<Command> list;
  return list;
}
}  // namespace gs::cli

namespace {
void print_overview() {
  std::cout << "usage: gatesmith-cli <command> [options]\n       gatesmith-cli --version\n\ncommands:\n";
  for (const auto& c : gs::cli::commands()) std::cout << "  " << c.name << "\t" << c.summary << "\n";
  std::cout << "\n'gatesmith-cli <command> --help' describes a command.\n";
}
}  // namespace

int main(int argc, char** argv) {
  gs::cli::set_program_dir(gs::app::executable_dir(argc > 0 ? argv[0] : nullptr));
  if (argc < 2) {
    print_overview();
    return gs::cli::kExitUsage;
  }
  const std::string name = argv[1];
  if (name == "--version") {
    std::cout << "gatesmith-cli " << GATESMITH_VERSION << " (DeviceType " << GATESMITH_BUILD_DEVICE_TYPE << ")\n";
    return 0;
  }
  if (name == "--help" || name == "-h" || name == "help") {
    print_overview();
    return 0;
  }
  for (const auto& c : gs::cli::commands()) {
    if (c.name != name) continue;
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
      return c.run(args);
    } catch (const std::exception& e) {
      std::cerr << "gatesmith-cli " << name << ": " << e.what() << "\n";
      return 1;
    }
  }
  std::cerr << "gatesmith-cli: unknown command \"" << name << "\"\n";
  print_overview();
  return gs::cli::kExitUsage;
}
