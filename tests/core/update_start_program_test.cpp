// Start_Program with the stand-in updater (tools/standin_updater.cpp) put in an updater's place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/app/catalog.h"
#include "core/update/flasher.h"
#include "core/update/start_program.h"
#include "test_support.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <csignal>
#endif

namespace fs = std::filesystem;
using gs::update::ProgramEnd;

#if defined(GS_STANDIN_UPDATER) && !defined(_WIN32)

namespace {

// A folder beside a pretend executable with the stand-in installed under the product's updater name.
struct UpdaterHome {
  gs::test::TempDir dir;
  fs::path updater;

  // Copies the program GS_STANDIN_UPDATER to the updater path for this device type's product. The
  // environment, which the started program inherits, is process-wide, so every test resets it
  // here: exit status 0, no sleep.
  explicit UpdaterHome(int device_type) {
    updater = gs::update::updater_path(dir.path(), gs::app::product(device_type));
    fs::copy_file(GS_STANDIN_UPDATER, updater);
    ::setenv("GATESMITH_STANDIN_EXIT", "0", 1);
    ::unsetenv("GATESMITH_STANDIN_SLEEP_MS");
    ::unsetenv("GATESMITH_STANDIN_LOG");
  }
  // The log is read from the folder, which is also the program's working directory.
  std::string log() const { return gs::test::read_bytes(dir.path() / "standin-updater.log"); }
};

// Every folder points into the temporary directory, so nothing outside it is read or written.
gs::update::UpdateRequest request_in(const UpdaterHome& home, int device_type, std::string address) {
  gs::update::UpdateRequest r;
  r.product = &gs::app::product(device_type);
  r.exe_dir = home.dir.path();
  r.master_dir = home.dir.path() / "MASTER";
  r.project_dir = home.dir.path() / "PROJECTS" / "Plant";
  r.address = std::move(address);
  return r;
}

}  // namespace

// An empty string from write_net_flasher_xml means it succeeded. The program is then started with
// no arguments. Its log must show its own path, no arguments, the folder as working directory, and
// the XML document's text.
TEST(StartProgram, ParameterFileProductFindsNetFlasherXmlBesideTheUpdater) {
  UpdaterHome home(34);
  const auto request = request_in(home, 34, "192.168.2.205");
  ASSERT_EQ(gs::update::write_net_flasher_xml(request), "");
  const auto end = gs::update::Start_Program(home.updater, {});
  EXPECT_EQ(end.how, ProgramEnd::How::Exited);
  EXPECT_EQ(end.exit_status, 0);
  EXPECT_TRUE(end.succeeded());
  const auto log = home.log();
  EXPECT_NE(log.find("program: " + home.updater.string() + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("argc: 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("cwd: " + home.dir.path().string() + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find(gs::update::net_flasher_document(request).to_string()), std::string::npos) << log;
}

TEST(StartProgram, CommandLineReachesTheUpdaterUnchangedWithoutAShell) {
  UpdaterHome home(1);
  // Shell syntax in the address: if a shell ever saw the command line, it would create the
  // injected files.
  const std::string address = "192.168.002 .05 $(touch injected) ; touch injected2 \"'";
  const auto args = gs::update::updater_arguments(request_in(home, 1, address));
  const auto end = gs::update::Start_Program(home.updater, args);
  ASSERT_TRUE(end.succeeded()) << gs::update::describe_program_end(home.updater, end);
  const auto log = home.log();
  // updater_arguments gives eight arguments, and each must appear in the log exactly as passed.
  EXPECT_NE(log.find("argc: 8\n"), std::string::npos) << log;
  for (std::size_t i = 0; i < args.size(); ++i)
    EXPECT_NE(log.find("arg " + std::to_string(i + 1) + ": " + args[i] + "\n"), std::string::npos) << args[i];
  EXPECT_NE(log.find("Net_Flasher.xml: missing"), std::string::npos);
  EXPECT_FALSE(fs::exists(home.dir.path() / "injected"));
  EXPECT_FALSE(fs::exists(home.dir.path() / "injected2"));
}

TEST(StartProgram, ReportsHowTheProgramEnded) {
  UpdaterHome home(34);
  ::setenv("GATESMITH_STANDIN_EXIT", "3", 1);
  auto end = gs::update::Start_Program(home.updater, {});
  EXPECT_EQ(end.how, ProgramEnd::How::Exited);
  EXPECT_EQ(end.exit_status, 3);
  EXPECT_FALSE(end.succeeded());
  EXPECT_NE(gs::update::describe_program_end(home.updater, end).find("exited with status 3"), std::string::npos);

  // A missing updater and a file that cannot be run: not started, with the system's reason.
  const auto missing = home.dir.path() / "Net_Flasher_Missing";
  end = gs::update::Start_Program(missing, {});
  EXPECT_EQ(end.how, ProgramEnd::How::NotStarted);
  // The reason is the system's error text, and describe_program_end adds the path to it.
  EXPECT_EQ(end.reason, "No such file or directory");
  const auto text = gs::update::describe_program_end(missing, end);
  EXPECT_NE(text.find(missing.string()), std::string::npos) << text;
  EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;

  const auto not_executable = home.dir.path() / "TCP_QAB_Update";
  gs::test::write_bytes(not_executable, "not a program");
  ::chmod(not_executable.c_str(), 0644);
  end = gs::update::Start_Program(not_executable, {"x"});
  EXPECT_EQ(end.how, ProgramEnd::How::NotStarted);
  EXPECT_EQ(end.reason, "Permission denied");
}

TEST(StartProgram, StopsWaitingAtTheLimitWhileTheProgramRunsOn) {
  UpdaterHome home(34);
  ::setenv("GATESMITH_STANDIN_SLEEP_MS", "5000", 1);
  gs::update::StartOptions options;
  options.limit = std::chrono::milliseconds(300);
  int calls = 0;
  gs::update::Milliseconds last{-1};
  bool increasing = true;
  // Records each waited value passed to on_wait; they must never decrease.
  options.on_wait = [&](gs::update::Milliseconds waited) {
    ++calls;
    increasing = increasing && waited >= last;
    last = waited;
  };
  const auto end = gs::update::Start_Program(home.updater, {}, options);
  EXPECT_EQ(end.how, ProgramEnd::How::StillRunning);
  EXPECT_GE(end.waited.count(), 300);
  EXPECT_LT(end.waited.count(), 3000);
  EXPECT_GE(calls, 5);  // polled about every 10 ms
  EXPECT_TRUE(increasing);
  ASSERT_GT(end.process_id, 0);
  // Signal 0 only tests whether the process exists. SIGKILL then ends it so it does not outlive
  // the test.
  EXPECT_EQ(::kill(static_cast<pid_t>(end.process_id), 0), 0);  // still running
  ::kill(static_cast<pid_t>(end.process_id), SIGKILL);
}

TEST(StartProgram, ReportsAProgramEndedBySignal) {
  gs::test::TempDir dir;
  const auto script = dir.path() / "self-ending";
  // The script sends SIGTERM to itself, so it ends by a signal and never exits normally.
  gs::test::write_bytes(script, "#!/bin/sh\nkill -TERM $$\n");
  ::chmod(script.c_str(), 0755);
  const auto end = gs::update::Start_Program(script, {});
  EXPECT_EQ(end.how, ProgramEnd::How::Killed);
  // For Killed, exit_status holds the signal number.
  EXPECT_EQ(end.exit_status, SIGTERM);
  EXPECT_FALSE(end.succeeded());
}

#else

TEST(StartProgram, NeedsTheStandInUpdater) { GTEST_SKIP() << "the stand-in updater is not built with these tests"; }

#endif

// The box after an update: success only for status 0; every other end is an error that says the
// update failed and how.
TEST(StartProgram, UpdateResultSaysWhetherTheUpdateSucceeded) {
  const fs::path program = "/opt/gs/Net_Flasher";
  struct Case {
    ProgramEnd::How how;
    int status;
    gs::MessageKind kind;
    std::string text;
  };
  // Only Exited with status 0 is Information. waited appears only in the StillRunning text, and
  // reason only in the NotStarted text.
  const std::vector<Case> cases = {
      {ProgramEnd::How::Exited, 0, gs::MessageKind::Information,
       "The update succeeded. The updater /opt/gs/Net_Flasher exited with status 0."},
      {ProgramEnd::How::Exited, 3, gs::MessageKind::Error,
       "The update failed. The updater /opt/gs/Net_Flasher exited with status 3."},
      {ProgramEnd::How::Killed, 9, gs::MessageKind::Error,
       "The update failed. The updater /opt/gs/Net_Flasher was ended by signal 9."},
      {ProgramEnd::How::StillRunning, 0, gs::MessageKind::Error,
       "The update failed. The updater /opt/gs/Net_Flasher is still running after 150000 ms; no longer waiting for "
       "it."},
      {ProgramEnd::How::NotStarted, 0, gs::MessageKind::Error,
       "The update failed. The updater /opt/gs/Net_Flasher could not be started: No such file or directory"},
  };
  for (const auto& c : cases) {
    ProgramEnd end;
    end.how = c.how;
    end.exit_status = c.status;
    end.waited = std::chrono::milliseconds(150000);
    if (c.how == ProgramEnd::How::NotStarted) end.reason = "No such file or directory";
    const auto m = gs::update::update_result_message(program, end);
    EXPECT_EQ(m.kind, c.kind) << c.text;
    EXPECT_EQ(m.text, c.text);
  }
}
