// The device journals on disk: one folder per device below
// ".orbilane/journal", holding compressed ".zst" files written atomically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "vault/journal_noms.hpp"

namespace orbilane {

class EtatFichiers;

struct FichierJournal {
  std::string nom;
  bool pret = false;  // fully present on this device and up to date
};

struct JournalAppareil {
  std::string appareil;
  std::vector<FichierJournal> fichiers;  // sorted by nom, byte by byte
};

// base / ".orbilane/journal"
std::filesystem::path racineDesJournaux(const std::filesystem::path& base);

// Compresses texte into "." + nom + ".part", then renames it onto nom, so a
// reader sees the old file or the new one. Throws CommandError.
void ecrireJournal(const std::filesystem::path& base, const NomDeJournal& appareil, const NomDeJournal& nom,
                   std::string_view texte);

// The text of one file, after the download guard. Throws CommandError.
std::string lireJournal(const EtatFichiers& fichiers, const std::filesystem::path& base,
                        const NomDeJournal& appareil, const NomDeJournal& nom);

// Every device's ".zst" files with their readiness; files not yet here are
// asked from iCloud. Unreadable folders count as empty; never fails.
std::vector<JournalAppareil> listerJournaux(const EtatFichiers& fichiers, const std::filesystem::path& base);

// "name:mtime_ns" of every device folder except moi, sorted, joined by "|".
std::string empreinteJournaux(const std::filesystem::path& base, const std::optional<std::string>& moi);

// Removes the named files of one device; answers how many were removed.
std::uint64_t supprimerJournaux(const std::filesystem::path& base, const NomDeJournal& appareil,
                                const std::vector<NomDeJournal>& noms);

}  // namespace orbilane
