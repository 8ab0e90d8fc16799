#pragma once
// Helpers for the GUI tests: a program session over a temporary folder that stands for the
// folder of the executable (PROJECTS, LANGUAGE, Gatesmith.xml), and small widget look-ups. File
// reading and writing come from the core tests' helpers.
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "../core/test_support.h"
#include "gui/app/main_window.h"
#include "gui/app/message_helper.h"
#include "gui/app/program.h"

namespace gs::test {

// Runs `action` once the modal window is shown: exec() would block the test otherwise. A window
// the action left open (a failed check inside it) is closed, so a failure never hangs the test;
// a window that would ask before dropping its changes is closed without the question.
inline void when_shown(QWidget* window, std::function<void()> action) {
  auto* timer = new QTimer(window);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, window, [timer, window, action] {
    if (!window->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    action();
    if (!window->isVisible()) return;
    if (auto* dialog = qobject_cast<QDialog*>(window))
      dialog->done(QDialog::Rejected);
    else
      window->close();
  });
  timer->start();
}

class TestSession {
 public:
  // `prepare` fills the folder before the program starts (settings, projects, language files).
  explicit TestSession(int device_type = 34, const std::function<void(const std::filesystem::path&)>& prepare = {}) {
    gs::gui::apply_application_style(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    exe_dir_ = std::filesystem::path(dir_.path().toStdString());
    if (prepare) prepare(exe_dir_);
    session_ = gs::gui::open_session(gs::app::product(device_type), exe_dir_);
  }
  ~TestSession() {
    // Closing would write the settings; tests that want it call close() themselves.
    if (session_ && session_->main_window) session_->main_window->hide();
  }

  const std::filesystem::path& exe_dir() const { return exe_dir_; }
  gs::gui::TFGatesmithFirmWare& main() { return *session_->main_window; }
  gs::project::AppState& state() { return session_->state; }
  template <class W>
  W* window(const char* name) {
    return main().windows().find_as<W>(name);
  }

 private:
  QTemporaryDir dir_;
  std::filesystem::path exe_dir_;
  std::unique_ptr<gs::gui::Session> session_;
};

}  // namespace gs::test
