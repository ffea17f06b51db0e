// Remembering the vault across starts, and following it when it moved
// while open.
#pragma once

#include <filesystem>
#include <optional>

#include "vault/coffre_etat.hpp"

namespace orbilane {

class Host;

// The earlier edition's application identifier (a build setting): names its
// configuration folder and its web storage folders.
const char* ancienApplicationId();

// fichier_memo: "dernier-coffre.txt" in the configuration folder.
std::filesystem::path fichierMemo();
// The earlier edition's memo, in the sibling configuration folder.
std::filesystem::path fichierMemoAncien();
// fichier_signet: "signet-coffre" in the configuration folder.
std::filesystem::path fichierSignet();

// A memo's content, trimmed and tilde-expanded; none when unreadable or empty.
std::optional<std::filesystem::path> lireMemo(const std::filesystem::path& fichier);
// Writes root into the memo file, creating its folder; failures are ignored.
void ecrireMemo(const std::filesystem::path& fichier, const std::filesystem::path& racine);

// sous_bac_a_sable: only a macOS program can run sandboxed.
bool sousBacASable();

// memoriser: the memo file, the bookmark when sandboxed, the file scheme's
// scope and the opener's grant. Never fails.
void memoriser(Host& host, const std::filesystem::path& racine);

// assurer_racine: when the root is no longer a folder, follow the vault to
// where it went (and remember that place). The connection stays open: its
// file moved with the folder.
void assurerRacine(Host& host, Inner& inner);

}  // namespace orbilane
