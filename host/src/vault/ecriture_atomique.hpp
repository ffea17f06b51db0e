// The atomic write of a vault file: a ".part" sibling, then a rename over the
// target, so the target always holds either its old or its new content.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace orbilane {

// poly.pdf gives poly.pdf.part; notes (no extension) gives notes.tmp.part.
std::filesystem::path cheminTemporaire(const std::filesystem::path& cible);

// Creates the parent folders, writes the temporary sibling (marked as a
// working file, synchronised to the disk) and renames it over the target.
// The caller makes sure the target is not the vault folder itself, whose
// sibling lies outside the vault (cheminModifiable). Throws CommandError with the system's text; a temporary
// file written before a failed rename stays on disk.
void ecrireAtomiquement(const std::filesystem::path& cible, std::span<const std::uint8_t> octets);

}  // namespace orbilane
