// File-system failures reach the interface in the system's own words.
#pragma once

#include <cerrno>
#include <system_error>

#include "lib/commande.hpp"

namespace orbilane {

[[noreturn]] inline void echecSysteme(const std::error_code& ec) {
  throw CommandError(ec.message());
}

[[noreturn]] inline void echecErrno() {
  echecSysteme(std::error_code(errno, std::generic_category()));
}

}  // namespace orbilane
