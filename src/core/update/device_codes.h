#pragma once
// The device codes the gateway firmware identifies its processors with. The updater checks them
// before it writes (Protection, Ope_Protection_Enabled of Net_Flasher.xml). One table, here.
#include <string>
#include <vector>

namespace gs::update {

struct DeviceCodes {
  // The Protection children of the product, in order: the primary processor's code first.
  std::vector<std::string> protections;
  std::string primary;    // code of the primary processor
  std::string secondary;  // code of the second processor (two-processor products), else empty
};

// The codes of a parameter-file product.
DeviceCodes device_codes(int device_type);

// The M-Bus gateways share one set of processor codes; their jobs name lists of them.
struct MBusJobCodes {
  std::string three;   // first firmware job and bank.bin: the three processors
  std::string two;     // second firmware job, bank1.bin and bank2.bin
  std::string single;  // bank3.bin (21 only)
};
MBusJobCodes mbus_job_codes();

// True for the products whose gateway carries a second processor with its own code (the
// catalogue's processors).
bool is_two_processor_product(int device_type);

}  // namespace gs::update
