// Random per-run secrets and their comparison.
#pragma once

#include <string>
#include <string_view>

namespace orbilane {

// 256 bits from the system's random source, as 64 hexadecimal digits.
std::string randomToken();

// Compares in time independent of where the texts differ.
bool sameToken(std::string_view given, std::string_view expected);

}  // namespace orbilane
