// The bridge's envelope around a command's outcome, and the JSON string
// writer it shares with every answer written by hand.
#pragma once

#include <string>
#include <string_view>

#include "lib/commande.hpp"

namespace orbilane {

// Appends s as a JSON string; byte sequences that are not UTF-8 become U+FFFD.
void appendJsonString(std::string& out, std::string_view s);

// The bridge's answer text: {"ok": value} or {"err": text}.
std::string bridgeAnswer(Outcome outcome);

}  // namespace orbilane
