// The version check over HTTP against a server on 127.0.0.1: the main window's periodic check
// with its update notice and timer, and the "Check Available Update" button of Software Options.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "core/app/settings.h"
#include "gui/app/soft_options_window.h"
#include "gui/app/version_checker.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::gui::TFGatesmithFirmWare;

namespace {

// Answers every request with a fixed status and body, or never when `silent`.
class VersionServer : public QObject {
 public:
  // Status text sent after "HTTP/1.0 ", so a test can answer with, for example, "500 Internal
  // Server Error" instead of success.
  QByteArray status = "200 OK";
  QByteArray body;
  // When set, the request is still recorded but never answered, so the client only finishes
  // through its own timeout.
  bool silent = false;
  // First line of each request, up to the first CRLF, for example "GET /home/download/...
  // HTTP/1.1".
  QList<QByteArray> request_lines;

  VersionServer() {
    // Port 0 lets the system pick a free port; url() reads the chosen one back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      // Loops because one newConnection signal can cover several pending sockets.
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
          buffer_[socket] += socket->readAll();
          // A request may arrive over several reads, so the bytes are gathered until the blank
          // line that ends the headers.
          if (!buffer_[socket].contains("\r\n\r\n")) return;
          // Recorded before the silent check, so a silent server still shows what was asked.
          request_lines << buffer_[socket].left(buffer_[socket].indexOf("\r\n"));
          if (silent) return;
          // Content-Length comes from the body size and the connection is closed after the reply,
          // so the client knows where the body ends.
          socket->write("HTTP/1.0 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
          socket->disconnectFromHost();
        });
      }
    });
  }
  QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

 private:
  QTcpServer server_;
  // Per-connection receive buffer, keyed by socket pointer.
  QHash<QTcpSocket*, QByteArray> buffer_;
};

// The periodic check needs both connection flags.
void enable_update_check(const fs::path& exe) {
  // Starts from default settings and turns on only the two flags, then writes them into the
  // executable's directory as Gatesmith.xml.
  gs::app::Settings settings;
  settings.enable_internet = true;
  settings.enable_update = true;
  gs::app::save_settings(exe / "Gatesmith.xml", settings);
}

}  // namespace

class VersionCheckTest : public QObject {
  Q_OBJECT
 private slots:
  // The short timeout keeps the silent-server row well under the 3000 ms bound checked in
  // periodic_check.
  void initTestCase() { gs::gui::VersionChecker::set_timeout_ms(400); }
  void periodic_check_data();
  void periodic_check();
  void query_names_the_product_data();
  void query_names_the_product();
  void options_button_shows_the_result();
};

void VersionCheckTest::periodic_check_data() {
  QTest::addColumn<int>("device_type");
  QTest::addColumn<QByteArray>("status");
  QTest::addColumn<QByteArray>("answer");
  QTest::addColumn<bool>("silent");
  QTest::addColumn<bool>("newer");
  // Product 34 runs version "1.000", product 30 "1.001".
  QTest::newRow("newer") << 34 << QByteArray("200 OK") << QByteArray("VER. 1.001") << false << true;
  QTest::newRow("lower case, equal") << 30 << QByteArray("200 OK") << QByteArray("ver. 1.001") << false << false;
  QTest::newRow("lower case, newer") << 34 << QByteArray("200 OK") << QByteArray("ver. 1.001") << false << true;
  // A bare "1.001" with no prefix still counts as newer than product 34's "1.000".
  QTest::newRow("no blank") << 34 << QByteArray("200 OK") << QByteArray("1.001") << false << true;
  QTest::newRow("blanks and line end") << 34 << QByteArray("200 OK") << QByteArray("  VER. 2.000 \r\n") << false
                                       << true;
  QTest::newRow("none published") << 34 << QByteArray("200 OK") << QByteArray("VER. 0.000") << false << false;
  QTest::newRow("older") << 30 << QByteArray("200 OK") << QByteArray("VER. 1.000") << false << false;
  QTest::newRow("garbage") << 34 << QByteArray("200 OK") << QByteArray("<html>busy</html>") << false << false;
  QTest::newRow("empty") << 34 << QByteArray("200 OK") << QByteArray("") << false << false;
  // The body promises 9.999, yet the error status must make the result false.
  QTest::newRow("server error") << 34 << QByteArray("500 Internal Server Error") << QByteArray("VER. 9.999") << false
                                << false;
  // No reply at all: the check must end through the timeout and report false.
  QTest::newRow("no answer") << 34 << QByteArray("200 OK") << QByteArray("VER. 9.999") << true << false;
}

void VersionCheckTest::periodic_check() {
  QFETCH(int, device_type);
  QFETCH(QByteArray, status);
  QFETCH(QByteArray, answer);
  QFETCH(bool, silent);
  QFETCH(bool, newer);
  VersionServer server;
  server.status = status;
  server.body = answer;
  server.silent = silent;
  // Points the checker at the local server; the variable is set before the session builds the main
  // window and is cleared at the end of the test so later tests are not affected.
  qputenv("GATESMITH_VENDOR_URL", server.url().toUtf8());
  gs::test::TestSession s(device_type, enable_update_check);
  TFGatesmithFirmWare& w = s.main();
  QVERIFY(w.Timer_Update()->isActive());
  // Before the first check the timer fires every 60000 ms, one minute.
  QCOMPARE(w.Timer_Update()->interval(), 60000);

  QSignalSpy done(w.update_checker(), &gs::gui::VersionChecker::finished);
  QElapsedTimer clock;
  clock.start();
  // Calls the timer slot directly instead of waiting a minute for it to fire.
  w.Timer_UpdateTimer();
  // The request runs in the background: the timer is stopped meanwhile and the window is free.
  QVERIFY(w.update_checker()->running());
  QVERIFY(!w.Timer_Update()->isActive());
  QVERIFY(done.wait(5000));
  // Proves that even the silent case ended through the 400 ms timeout rather than hanging.
  QVERIFY(clock.elapsed() < 3000);
  // The first argument of the first finished emission is the newer flag.
  QCOMPARE(done.first().first().toBool(), newer);
  QCOMPARE(!w.LL_Update->isHidden(), newer);
  // After any check, whatever its outcome, the interval becomes 7200000 ms, two hours, and the
  // timer runs again.
  QCOMPARE(w.Timer_Update()->interval(), 7200000);
  QVERIFY(w.Timer_Update()->isActive());
  if (newer) {
    QVERIFY(w.LL_Update->text().contains("New Version Available. Click Here for more Details"));
    // The download link is built from the same vendor URL the query used.
    QVERIFY(w.LL_Update->text().contains(server.url() + "/Home/download/download.asp#"));
  }
  qunsetenv("GATESMITH_VENDOR_URL");
}

void VersionCheckTest::query_names_the_product_data() {
  QTest::addColumn<int>("device_type");
  QTest::addColumn<QByteArray>("request");
  QTest::newRow("34") << 34 << QByteArray("GET /home/download/GetversionSW.asp?nomesw=CFG-QBI HTTP/1.1");
  // The customer editions ask for product 0.
  QTest::newRow("2004") << 2004 << QByteArray("GET /home/download/GetversionSW.asp?nomesw=CFG-QAA HTTP/1.1");
}

void VersionCheckTest::query_names_the_product() {
  QFETCH(int, device_type);
  QFETCH(QByteArray, request);
  VersionServer server;
  server.body = "VER. 9.999";
  qputenv("GATESMITH_VENDOR_URL", server.url().toUtf8());
  // No settings callback here, so the periodic check is not enabled.
  gs::test::TestSession s(device_type);
  QSignalSpy done(s.main().update_checker(), &gs::gui::VersionChecker::finished);
  s.main().update_checker()->start();
  QVERIFY(done.wait(5000));
  // Exactly one request must reach the server for one start() call.
  QCOMPARE(server.request_lines.size(), 1);
  QCOMPARE(server.request_lines.first(), request);
  // The update timer stays off when the settings do not ask for it.
  QVERIFY(!s.main().Timer_Update()->isActive());
  if (device_type == 2004) {
    QVERIFY(s.main().LL_Update->text().contains("download.asp#GW-QAA"));
  }
  qunsetenv("GATESMITH_VENDOR_URL");
}

void VersionCheckTest::options_button_shows_the_result() {
  VersionServer server;
  qputenv("GATESMITH_VENDOR_URL", server.url().toUtf8());
  gs::test::TestSession s(34, enable_update_check);
  // Fetches the Software Options window by name from the session.
  auto* w = s.window<gs::gui::TFSoftOptions>("TFSoftOptions");
  w->show();
  // The Connection tab holds the check button and its result label.
  w->PC_Options->setCurrentWidget(w->TS_Connection);
  QVERIFY(w->Btn_Check_Update->isEnabled());
  // Two rounds with the same window and checker: first a newer version, then none published.
  for (const auto& [answer, text] :
       {std::pair<QByteArray, QString>{"VER. 1.500", "New Version Available. Click Here for more Details"},
        std::pair<QByteArray, QString>{"VER. 0.000", "No Update Available"}}) {
    server.body = answer;
    QSignalSpy done(w->checker(), &gs::gui::VersionChecker::finished);
    w->Btn_Check_Update->click();
    QVERIFY(!w->Btn_Check_Update->isEnabled());  // one request at a time
    QVERIFY(done.wait(5000));
    // The result label is shown for both outcomes, not only when an update exists.
    QVERIFY(!w->LL_Check_Update->isHidden());
    QVERIFY2(w->LL_Check_Update->text().contains(text), qPrintable(w->LL_Check_Update->text()));
    // Re-enabled after finished, which lets the second round click again.
    QVERIFY(w->Btn_Check_Update->isEnabled());
  }
  w->hide();
  qunsetenv("GATESMITH_VENDOR_URL");
}

QTEST_MAIN(VersionCheckTest)
#include "version_check_test.moc"
