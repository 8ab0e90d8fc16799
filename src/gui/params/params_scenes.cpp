// Screenshots of Set Communication: the window of every product on a new configuration, product
// 34 with the whole SNMPv3 cascade open ("3", "Auth Priv", "AES") and with its address group
// collapsed.
#include <QComboBox>
#include <QToolButton>
#include <memory>

#include "core/app/catalog.h"
#include "core/app/project_files.h"
#include "core/tables/table_registry.h"
#include "gui/app/screenshot_scenes.h"
#include "gui/params/par_gen_window.h"

namespace gs::gui {

namespace {

// The window of another product, over a copy of the session's state that serves that product.
struct ForeignWindow {
  project::AppState state;
  WindowRegistry windows;
  std::unique_ptr<WindowContext> context;
  std::unique_ptr<TFParGen> window;

  ForeignWindow(ScreenshotContext& ctx, const app::CatalogEntry& product) : state(ctx.state()) {
    state.product = &product;
    state.SW_Code = std::string(product.sw_code);
    state.SW_Desc = std::string(product.sw_desc);
    state.SW_Title = std::string(product.sw_title);
    state.files = tables::Set_Files(product.device_type, state.Project_Dir);
    context = std::make_unique<WindowContext>(WindowContext{state, windows, ctx.context().main_window, {}});
    window = std::make_unique<TFParGen>(*context);
  }
};

void choose(TFParGen* w, const char* list, int index) {
  if (auto* c = w->findChild<QComboBox*>(list)) c->setCurrentIndex(index);
}

}  // namespace

void params_window_scenes(ScreenshotContext& ctx) {
  ctx.open_project("Plant_Comms");
  for (const auto& product : app::catalog()) {
    ForeignWindow f(ctx, product);
    ctx.shot_and_hide(f.window.get(), QStringLiteral("set_communication_product_%1").arg(product.device_type));
  }

  ForeignWindow f(ctx, app::product(34));
  TFParGen* w = f.window.get();
  ctx.shot(w, "set_communication_34_new");
  choose(w, "CB_PROFI_SNMP_Version", 2);
  choose(w, "CB_PROFI_SNMP_Secure_Lev", 2);
  choose(w, "CB_PROFI_SNMP_Priv_Mode", 1);
  ctx.shot(w, "set_communication_34_auth_priv_aes");
  w->collapse_button(params::GroupId::Address)->click();
  ctx.shot(w, "set_communication_34_address_collapsed");
  w->expand_button(params::GroupId::Address)->click();
  w->hide();
}

}  // namespace gs::gui
