// Warnings that must not fail a command: one line on the standard error
// stream (the program keeps no log file of its own).
#pragma once

#include <string_view>

namespace orbilane {

void avertir(std::string_view texte);

}  // namespace orbilane
