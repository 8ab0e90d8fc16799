/*
 * Builds the maker's page URLs from vendor_url plus a fixed path and at most one query item, and
 * hands them to the desktop to open.
 */
#include "gui/app/web_links.h"

#include <QDesktopServices>
#include <QUrlQuery>

#include "core/app/version_check.h"
#include "gui/app/app_window.h"

namespace gs::gui {

QString vendor_url() {
  QString url = qEnvironmentVariable("GATESMITH_VENDOR_URL");
  if (url.isEmpty()) url = QStringLiteral(GATESMITH_VENDOR_URL_DEFAULT);
  while (url.endsWith('/')) url.chop(1);
  return url;
}

namespace {

QUrl page(const std::string& path, const char* key, std::string_view value) {
  QUrl url(vendor_url() + to_qstring(path));
  // A null key, as download_page_url passes, leaves the URL without a query; the download page
  // gets a fragment instead.
  if (key) {
    QUrlQuery query;
    query.addQueryItem(QString::fromLatin1(key), to_qstring(value));
    url.setQuery(query);
  }
  return url;
}

}  // namespace

QUrl home_page_url(const app::CatalogEntry& product) { return page(app::home_page_path(), "frompg", product.sw_code); }

QUrl download_page_url(const app::CatalogEntry& product) {
  QUrl url = page(app::download_page_path(), nullptr, {});
  url.setFragment(to_qstring(product.version_check_entry().hw_code));
  return url;
}

QUrl version_query_url(const app::CatalogEntry& product) {
  return page(app::version_query_path(), "nomesw", product.version_check_entry().sw_code);
}

void open_in_browser(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace gs::gui
