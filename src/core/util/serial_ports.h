#pragma once
#include <string>
#include <vector>

namespace gs::util {

// Com_Port_List: the numbers 1..256 of the serial ports that exist, free or in use, ascending,
// as decimal texts. On Linux port n is /dev/ttyS<n-1>; on Windows it is COMn.
std::vector<std::string> Com_Port_List();

}  // namespace gs::util
