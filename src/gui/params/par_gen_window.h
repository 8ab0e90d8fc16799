#pragma once
// Set Communication (TFParGen): the communication parameters of the active configuration.
// The fields of the running product are built from the core's row table; showing loads
// ParGen.xml, OK runs Controllo_Dati and writes the file only when it passes, Cancel writes
// nothing. The SNMP choices, collapse and expand re-stack the groups by the core's layout rule.
#include <map>
#include <string>
#include <vector>

#include "core/params/layout.h"
#include "core/params/pargen.h"
#include "gui/app/app_window.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace gs::params {
struct ProductParams;
}

namespace gs::gui {

class TFParGen : public AppWindow {
  Q_OBJECT
 public:
  explicit TFParGen(WindowContext& context);
  void Set_Lang() override;

  // What showing does: reads the active project's ParGen.xml (or the new-project values) into the
  // fields and lays the window out.
  void load();
  // Validates the fields; shows the first failure and returns false.
  bool Controllo_Dati();

  // The fields' values as they would be written.
  const params::Values& values() const { return values_; }
  const params::WindowLayout& current_layout() const { return layout_; }
  const params::ProductParams& product() const { return product_; }
  bool Is_Change = false;

  QPushButton* Btn_OK = nullptr;
  QPushButton* Btn_Cancel = nullptr;
  QGroupBox* group_box(params::GroupId id) const;
  QToolButton* collapse_button(params::GroupId id) const;
  QToolButton* expand_button(params::GroupId id) const;

  void Btn_OKClick();
  void Btn_CancelClick();
  void set_group_expanded(params::GroupId id, bool expanded);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    params::RowId id;
    params::GroupId group;
    QLabel* label = nullptr;
    std::vector<QWidget*> fields = {};  // parallel to the row's keys
  };
  struct Group {
    params::GroupId id;
    QGroupBox* box = nullptr;
    QToolButton* collapse = nullptr;
    QToolButton* expand = nullptr;
  };

  void build_group(params::GroupId id);
  void build_row(Group& group, params::RowId id);
  void connect_field(QWidget* field, const std::string& key);
  void field_changed(const std::string& key, std::string value);
  void auto_calc_clicked(bool ticked);
  void working_mode_clicked(bool single_slave);
  void write_fields();
  void write_field(const std::string& key);
  void apply_limits();
  void relayout();
  void place_row(const Row& row, int y);
  void show_notices(const std::vector<Message>& notices);

  const params::ProductParams& product_;
  params::Values values_;
  params::GroupState group_state_;
  params::WindowLayout layout_;
  int num_modbus_polls_ = 0;
  bool loading_ = false;

  QLabel* L_SW_Code = nullptr;
  QLabel* L_Title = nullptr;
  std::vector<Group> groups_;
  std::vector<Row> rows_;
  std::map<std::string, QWidget*, std::less<>> by_key_;
  QRadioButton* RB_WM_Normal_Mbus = nullptr;
  QRadioButton* RB_WM_Single_Slave_Mbus = nullptr;
};

}  // namespace gs::gui
