#pragma once
// What the Advanced Functions take from the project: the gateway's address (ParGen.xml) and the
// description of every poll (the Modbus master access table).
#include <filesystem>
#include <string>
#include <vector>

#include "core/util/texts.h"

namespace gs::update {

// The address asked: PROFINET_IP1 "." IP2 "." IP3 "." IP4 of ParGen.xml, each the element's text
// as stored or, where the element is missing, 192, 168, 0 and 5 in turn; "192.168.0.5" when the
// file does not exist.
std::string diag_device_address(const std::filesystem::path& pargen_file);

// The Description column: each row of Modbus_Read, then each row of Modbus_Write, describes the
// next poll from 1: "Read" (or "Write"), "; ", then Slave_ID, Type, Address, NPoint and Mnemonic,
// each as its column title, " = ", the attribute's text exactly as stored and "; ". Empty when the
// file does not exist or cannot be read.
std::vector<std::string> diag_poll_descriptions(const std::filesystem::path& access_file,
                                                const util::TextsByIndex& texts);

}  // namespace gs::update
