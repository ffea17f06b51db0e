// A path given as text reaches the system as a C string, which ends at the
// first NUL: "..\0" would name the vault's parent folder and "a.txt\0.png"
// the file a.txt. NUL is the one byte Linux and macOS cannot store in a name
// (other control characters, such as the carriage return of macOS's
// "Icon\r", are valid names there), so a path holding one is refused whole,
// before anything touches the disk.
#pragma once

#include <string_view>

namespace orbilane {

inline constexpr const char* kTexteCaractereNul = "caractère nul refusé dans le chemin : {}";

// Throws CommandError (the path shown with each NUL written "\0").
void refuserCaractereNul(std::string_view chemin);

}  // namespace orbilane
