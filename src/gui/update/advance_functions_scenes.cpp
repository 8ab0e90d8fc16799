// Screenshots of the Advanced Functions window talking to the stand-in gateway on loopback: a
// water treatment plant whose PROFINET gateway polls a pump controller, two flow meters and a
// dosing unit over Modbus. Each page after its read, then a read that gets no answer.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>

#include "core/update/diag_gateway.h"
#include "core/util/files.h"
#include "gui/app/screenshot_scenes.h"
#include "gui/update/advance_functions_window.h"

namespace gs::gui {

namespace {

// Six read rows, the last with Enable="N", and two write rows. Written as the project's access
// table, they give the description columns of both grids their text when showEvent runs.
const char* const kAccessTable =
    "<ModbusM_SetAccess><!--SW_VERSION = 1.000--><Modbus_Read>"
    "<Row Enable=\"Y\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"100\" NPoint=\"4\" Mnemonic=\"Pump speeds\"/>"
    "<Row Enable=\"Y\" Slave_ID=\"1\" Type=\"Coil\" Address=\"0\" NPoint=\"8\" Mnemonic=\"Pump run states\"/>"
    "<Row Enable=\"Y\" Slave_ID=\"2\" Type=\"Input Register\" Address=\"0x10\" NPoint=\"2\" Mnemonic=\"Inlet flow\"/>"
    "<Row Enable=\"Y\" Slave_ID=\"3\" Type=\"Input Register\" Address=\"0x10\" NPoint=\"2\" Mnemonic=\"Outlet flow\"/>"
    "<Row Enable=\"Y\" Slave_ID=\"4\" Type=\"Holding Register\" Address=\"200\" NPoint=\"6\" Mnemonic=\"Dosing levels\"/>"
    "<Row Enable=\"N\" Slave_ID=\"4\" Type=\"Input Status\" Address=\"20\" NPoint=\"4\" Mnemonic=\"Dosing alarms\"/>"
    "</Modbus_Read><Modbus_Write>"
    "<Row Enable=\"Y\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"300\" NPoint=\"4\" Mnemonic=\"Pump set points\"/>"
    "<Row Enable=\"Y\" Slave_ID=\"4\" Type=\"Holding Register\" Address=\"400\" NPoint=\"2\" Mnemonic=\"Dosing rate\"/>"
    "</Modbus_Write></ModbusM_SetAccess>";

// Parsed by DiagGatewayState::from_text. It declares eight polls, and the errors and slaves lines
// hold one value per poll, so the read pages fill their first eight rows.
const char* const kGatewayState =
    "polls 8\n"
    "disable 6\n"
    "errors 0 0 12 0 3 0 0 1\n"
    "slaves 1 1 2 3 4 4 1 4\n"
    "transparent enable\n";

// The answer comes through the window's socket notifier, so events must be processed while
// waiting. The loop ends when a read is answered or timed out, or after 400 rounds of 5 ms.
void wait_for_answer(TFAdvanceFunctions* w) {
  for (int i = 0; i < 400 && w->waiting_for_answer(); ++i) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
}

}  // namespace

void advance_functions_scenes(ScreenshotContext& ctx) {
  auto* w = ctx.windows().find_as<TFAdvanceFunctions>("TFAdvanceFunctions");
  // The scenes write over the project's files. Without the window or a scratch area, no scene is
  // taken.
  if (!w || !ctx.scratch()) return;
  ctx.open_project("Water_Treatment_2");
  const auto& files = ctx.state().files;
  // The four address parts are 127, 0, 0 and 1. showEvent reads this file to fill the address box,
  // so requests go to loopback.
  util::write_file_atomic(files.File_ParGen,
                          "<Par_Gen><PROFINET_IP1>127</PROFINET_IP1><PROFINET_IP2>0</PROFINET_IP2>"
                          "<PROFINET_IP3>0</PROFINET_IP3><PROFINET_IP4>1</PROFINET_IP4></Par_Gen>");
  util::write_file_atomic(files.File_ModbusM_SetAccess, kAccessTable);

  std::string error;
  auto state = update::DiagGatewayState::from_text(kGatewayState, error);
  auto gateway = update::DiagGatewayServer::start(*state, {}, error);
  if (!gateway) return;
  // Set before show(), because showEvent opens the socket on local_port. Port 0 takes any free
  // port, so it cannot clash with the gateway.
  w->device_port = gateway->port();
  w->local_port = 0;
  w->answer_timeout_ms = 300;
  w->show();

  w->Btn_Read_Status->click();
  wait_for_answer(w);
  // Copies the read states into the write column, then sets row 2 to Disable. The shot then shows
  // an edit that has not been written yet.
  w->Btn_CopyClick();
  w->set_write_status(2, true);
  ctx.shot(w, "advance_status");

  w->PC_Pages->setCurrentWidget(w->TS_Errors);
  w->Btn_Read_Errors->click();
  wait_for_answer(w);
  ctx.shot(w, "advance_errors");

  w->PC_Pages->setCurrentWidget(w->TS_Transparent);
  w->Btn_Read_Status_Transparent_Mode->click();
  wait_for_answer(w);
  ctx.shot(w, "advance_transparent");

  w->PC_Pages->setCurrentWidget(w->TS_Other);
  ctx.shot(w, "advance_commands");

  // The gateway gone: the read says that no answer came.
  gateway->stop();
  w->PC_Pages->setCurrentWidget(w->TS_Status);
  w->Btn_Read_Status->click();
  // Up to 100 rounds of 10 ms, well past the 300 ms timeout. The timer fires and L_Answer shows
  // the no-answer text before the shot.
  for (int i = 0; i < 100 && w->waiting_for_answer(); ++i) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
  ctx.shot_and_hide(w, "advance_no_answer");
}

}  // namespace gs::gui
