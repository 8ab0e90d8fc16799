#pragma once
// The parameter-group tables: Receive and Transmit J1939 Frames (TFReceiveJ1939, TFTransmitJ1939:
// J1939_Rec_Frames.xml, J1939_Send_Frames.xml) and Receive and Transmit NMEA 2000 Frames
// (TFReceiveNMEA, TFTransmitNMEA: NMEA_Rec_Frames.xml, NMEA_Send_Frames.xml). Plain table editors:
// the tables, their checks and the loading of older send files are in the core.
#include "gui/tables/table_editor_window.h"

namespace gs::gui {

class TFReceiveJ1939 : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFReceiveJ1939(WindowContext& context);
};

class TFTransmitJ1939 : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFTransmitJ1939(WindowContext& context);
};

class TFReceiveNMEA : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFReceiveNMEA(WindowContext& context);
};

class TFTransmitNMEA : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFTransmitNMEA(WindowContext& context);
};

}  // namespace gs::gui
