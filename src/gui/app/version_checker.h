#pragma once
// The HTTP side of Check_Version: asks the maker's web server for the latest version of the
// product's configurator without blocking the window, and reports whether it is newer.
#include <QByteArray>
#include <QObject>

#include "core/app/catalog.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace gs::gui {

class VersionChecker : public QObject {
  Q_OBJECT
 public:
  explicit VersionChecker(const app::CatalogEntry& product, QObject* parent = nullptr);

  // Starts the request (a request still running is dropped); `finished` follows in every case:
  // false for no answer, a failed request, a time-out or an answer that is not a version.
  void start();
  bool running() const { return reply_ != nullptr; }

  // The request time-out, 5000 ms unless changed (tests use a short one).
  static int timeout_ms();
  static void set_timeout_ms(int ms);

 signals:
  void finished(bool newer);

 private:
  void on_finished();
  const app::CatalogEntry& product_;
  QNetworkAccessManager* net_;
  QNetworkReply* reply_ = nullptr;
  QByteArray answer_;
};

}  // namespace gs::gui
