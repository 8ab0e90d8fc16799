#pragma once
// The PROFIBUS device description (GSD, GSD_Revision 5) of the PROFIBUS slave products (3, 23):
// a fixed text per product whose only inputs are the input and output lengths of ParGen.xml.
// Each direction is cut into modules of at most 64 bytes, each module in a slot of its own.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/message.h"

namespace gs::util {
class TextsByIndex;
}

namespace gs::descfiles {

// The data lengths in bytes as the PROFIBUS master sees them.
struct GsdLengths {
  int in = 0;
  int out = 0;
};

struct GsdRead {
  enum class Status {
    Ok,
    NoParGen,    // ParGen.xml does not exist: message 336
    Unreadable,  // not well-formed or not readable: the parser's (or the system's) reason
    OutOfRange,  // a length the Set Communication check refuses (texts 173, 174)
  };
  Status status = Status::Ok;
  GsdLengths lengths;
  Message message;  // what the user is told when the status is not Ok
};

// Reads PROFIBUS_SLAVE_NB_IN and PROFIBUS_SLAVE_NB_OUT (a missing key or a text that is not a
// whole number counts as 0). On product 23 the master's input is the gateway's NB_OUT; product 3
// (and every other product) takes them the other way round.
GsdRead read_gsd_lengths(int device_type, const std::filesystem::path& pargen, const util::TextsByIndex& texts);

// The file a name chosen in the save dialog stands for: the name itself when it ends in ".gsd"
// (letter case ignored), otherwise the name with ".gsd" appended.
std::filesystem::path gsd_file_path(const std::filesystem::path& chosen);

// The file as lines (without line ends).
std::vector<std::string> gsd_lines(int device_type, const GsdLengths& lengths);

}  // namespace gs::descfiles
