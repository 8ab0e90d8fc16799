#pragma once
// The gateway maker's identity as the description files publish it: one value each, the same for
// every product. The enterprise number is the one reserved for documentation and examples, so
// our modules never claim a number that belongs to somebody else.
#include <array>
#include <cstdint>
#include <string_view>

namespace gs::descfiles {

inline constexpr int kEnterpriseNumber = 32473;
inline constexpr std::string_view kOrganization = "Gatesmith Gateways";
// Postal lines of the contact text, then the e-mail address.
inline constexpr std::array<std::string_view, 3> kContactLines = {"Gatesmith Gateways Support", "1 Example Street",
                                                                  "00000 Example City"};
inline constexpr std::string_view kContactEmail = "support@example.com";
inline constexpr std::string_view kContactPhone = "+00 000 0000000";
inline constexpr std::string_view kContactFax = "+00 000 0000001";
// The vendor the EDS and GSD name (VendorName, CreatedBy, Vendor_Name): the maker's brand, which
// the master tools' device catalogues already list the gateways under.
inline constexpr std::string_view kVendorName = "Norvia";

// The maker as the PROFINET device description names it (VendorName, the file name) and the text
// of the device's InfoText.
inline constexpr std::string_view kGsdmlVendorName = "Norvia";
inline constexpr std::string_view kGsdmlVendorText = "Norvia Gateways";
// The 16-bit PROFINET vendor identifier of every product. A placeholder of our own: the maker's
// registered number replaces it here, and only here.
inline constexpr std::uint16_t kProfinetVendorId = 0xFEDC;

}  // namespace gs::descfiles
