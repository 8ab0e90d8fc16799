#pragma once
// The maker's web pages: the host is a build setting (GATESMITH_VENDOR_URL) that the environment
// variable of the same name overrides; the paths and query keys are fixed.
#include <QUrl>

#include "core/app/catalog.h"

namespace gs::gui {

// The web host, e.g. "http://updates.example.com", without a trailing slash.
QString vendor_url();
// The home page of a product: /HOME/default.asp?frompg=<SW_Code>.
QUrl home_page_url(const app::CatalogEntry& product);
// The download page with the product's hardware code as anchor (product 0's for the editions).
QUrl download_page_url(const app::CatalogEntry& product);
// The version query: /home/download/GetversionSW.asp?nomesw=<SW_Code> (product 0's for the editions).
QUrl version_query_url(const app::CatalogEntry& product);

// Opens a page in the system's browser.
void open_in_browser(const QUrl& url);

}  // namespace gs::gui
