/*
 * Builds the about dialog once, at fixed pixel positions: a logo column at the left and a column
 * of text lines to its right, filled from the current product's catalog entry. The product's
 * edition decides which logo shows and whether the document code and the web link appear. Every
 * text is set here in the constructor, so nothing in the dialog changes after it is built.
 */
#include "gui/app/about_box.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "gui/app/web_links.h"

namespace gs::gui {

namespace {

// Every logo is scaled into the same 84 by 84 box at the same spot, keeping its aspect ratio, so
// the logos overlap and the constructor's visibility rules decide which one shows.
QLabel* picture(QWidget* parent, const char* name, const QString& resource) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(12, 14, 84, 84);
  label->setAlignment(Qt::AlignCenter);
  label->setPixmap(QPixmap(resource).scaled(84, 84, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return label;
}

// Text lines share one column that starts at x 108 and is 290 wide and 18 high; the caller passes
// y, so the lines can be spaced unevenly (10, 28, 50, 68, 86).
QLabel* line(QWidget* parent, const char* name, const QString& text, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(108, y, 290, 18);
  return label;
}

}  // namespace

TFAbout::TFAbout(WindowContext& context) : AppWindow(context) {
  setObjectName("FAbout");
  setWindowTitle("About...");
  setFixedSize(406, 148);
  const auto& product = *state().product;
  // Customer editions hide the maker's logo, the document code and the web link.
  const bool edition = product.is_customer_edition();

  I_Logo = picture(this, "I_Logo", ":/images/gatesmith_logo.png");
  I_Orla = picture(this, "I_Orla", ":/images/orla_logo.png");
  I_Pellam = picture(this, "I_Pellam", ":/images/pellam_logo.png");
  I_Logo->setVisible(!edition);
  I_Orla->setVisible(product.edition() == app::CatalogEntry::Edition::Orla);
  I_Pellam->setVisible(product.edition() == app::CatalogEntry::Edition::Pellam);

  L_Software = line(this, "L_Software", "Software Gatesmith ", 10);
  QFont bold = L_Software->font();
  bold.setBold(true);
  L_Software->setFont(bold);
  L_SW_Desc = line(this, "L_SW_Desc", to_qstring(product.sw_desc), 28);
  L_SW_Code = line(this, "L_SW_Code", "Software Code : " + to_qstring(product.sw_code), 50);
  L_Version = line(this, "L_Version", "Version : " + to_qstring(product.sw_version), 68);
  // For customer editions the label still exists but holds an empty text.
  L_Doc_Code = line(this, "L_Doc_Code", edition ? QString() : "Document Code : " + to_qstring(product.doc_code), 86);

  L_Norvia = new QLabel(this);
  L_Norvia->setObjectName("L_Norvia");
  L_Norvia->setGeometry(108, 116, 180, 20);
  const QUrl home = home_page_url(product);
  // The href carries the fully encoded form of the URL, and the tooltip the readable one.
  L_Norvia->setText(QStringLiteral("<a href=\"%1\">Norvia on the web</a>").arg(home.toString(QUrl::FullyEncoded)));
  L_Norvia->setToolTip(home.toString());
  L_Norvia->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // Qt does not open the link itself: the linkActivated handler opens the captured URL through
  // open_in_browser.
  L_Norvia->setOpenExternalLinks(false);
  connect(L_Norvia, &QLabel::linkActivated, this, [home] { open_in_browser(home); });
  L_Norvia->setVisible(!edition);

  Btn_OK = new QPushButton("OK", this);
  Btn_OK->setObjectName("Btn_OK");
  Btn_OK->setGeometry(310, 110, 84, 28);
  Btn_OK->setDefault(true);
  // OK accepts the dialog, which ends the exec() that the main window's info button runs.
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace gs::gui
