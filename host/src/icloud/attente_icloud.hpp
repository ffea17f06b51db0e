// Waiting for one vault file to arrive from iCloud Drive.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace orbilane {

class EtatFichiers;

inline constexpr std::chrono::seconds kAttenteParDefaut{90};
inline constexpr std::chrono::seconds kAttenteMax{600};
inline constexpr std::chrono::milliseconds kIntervalleSondage{300};
inline constexpr std::chrono::seconds kIntervalleBalayage{5};

// 90 s when absent, else secondes limited to 0…600.
std::chrono::seconds limiteDAttente(std::optional<std::int64_t> secondes);

// Asks for the file, then polls until it is a regular file and up to date
// or limite has passed; while neither it nor its placeholder exists, runs
// balayer (the download sweep) at most every 5 s. Answers the final state.
bool attendreFichier(const EtatFichiers& fichiers, const std::filesystem::path& chemin,
                     std::chrono::seconds limite, const std::function<void()>& balayer);

}  // namespace orbilane
