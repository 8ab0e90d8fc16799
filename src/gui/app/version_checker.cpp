/*
 * Runs one HTTP version query at a time. start() sends a GET to version_query_url and gathers the
 * body into answer_ as it arrives, up to a cap. on_finished() checks the answer against the
 * product's own version and emits finished with the result.
 */
#include "gui/app/version_checker.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "core/app/version_check.h"
#include "gui/app/web_links.h"

namespace gs::gui {

namespace {
int g_timeout_ms = 5000;
// The answer is a short text; anything longer is not a version answer.
constexpr qint64 kMaxAnswer = 4096;
}  // namespace

int VersionChecker::timeout_ms() { return g_timeout_ms; }
void VersionChecker::set_timeout_ms(int ms) { g_timeout_ms = ms; }

VersionChecker::VersionChecker(const app::CatalogEntry& product, QObject* parent)
    : QObject(parent), product_(product), net_(new QNetworkAccessManager(this)) {
  net_->setCookieJar(nullptr);
}

void VersionChecker::start() {
  // Disconnecting first keeps the dropped reply's readyRead and finished signals from reaching
  // this object, so only the new request can call on_finished.
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
    reply_ = nullptr;
  }
  answer_.clear();
  QNetworkRequest request(version_query_url(product_));
  // The time-out is read at each start, so set_timeout_ms only affects the next request. A
  // transfer that exchanges no data for that long ends with an error and reports false.
  request.setTransferTimeout(g_timeout_ms);
  // Cookies are neither sent nor stored, and the cache is skipped so every check reaches the
  // server.
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  reply_ = net_->get(request);
  connect(reply_, &QNetworkReply::readyRead, this, [this] {
    // Reads at most one byte past the cap. With kMaxAnswer at 4096 the answer never exceeds 4097
    // bytes, and reaching 4097 aborts the reply, which then finishes with an error.
    answer_ += reply_->read(kMaxAnswer + 1 - answer_.size());
    if (answer_.size() > kMaxAnswer) reply_->abort();
  });
  connect(reply_, &QNetworkReply::finished, this, &VersionChecker::on_finished);
}

void VersionChecker::on_finished() {
  QNetworkReply* reply = reply_;
  // reply_ is cleared before the emit, so running() is already false in the finished slot and
  // start() may begin a new request from there.
  reply_ = nullptr;
  bool newer = false;
  if (reply->error() == QNetworkReply::NoError) {
    answer_ += reply->read(kMaxAnswer + 1 - answer_.size());
    // An answer longer than 4096 bytes is never passed to Check_Version and reports false.
    if (answer_.size() <= kMaxAnswer)
      newer = app::Check_Version(answer_.toStdString(), product_.version_check_entry().sw_version);
  }
  reply->deleteLater();
  emit finished(newer);
}

}  // namespace gs::gui
