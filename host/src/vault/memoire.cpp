/*
 * Keeps the vault's path in a small memo file so that it can be found at the next start, and
 * renews what depends on that path. memoriser records a root and grants the file scheme and the
 * opener access to it; assurerRacine repeats those grants and rewrites the memo when an open
 * vault's folder has moved.
 */
#include "memoire.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "lib/avertissement.hpp"
#include "lib/dossiers.hpp"
#include "platform/signets.hpp"
#include "vault/emplacement.hpp"
#include "vault/hote.hpp"
#include "vault/siphash.hpp"

#ifndef ORBILANE_ANCIEN_APP_ID
#define ORBILANE_ANCIEN_APP_ID "fr.vantrel.app"
#endif

namespace fs = std::filesystem;

namespace orbilane {

namespace {
constexpr const char* kNomMemo = "dernier-coffre.txt";
constexpr const char* kNomSignet = "signet-coffre";
}  // namespace

const char* ancienApplicationId() {
  return ORBILANE_ANCIEN_APP_ID;
}

fs::path fichierMemo() {
  return dossierConfiguration() / kNomMemo;
}

fs::path fichierMemoAncien() {
  // The earlier edition's folder is a sibling of this one: from "config/new" the path goes up to
  // "config", then down into the earlier identifier.
  return dossierConfiguration().parent_path() / ancienApplicationId() / kNomMemo;
}

fs::path fichierSignet() {
  return dossierConfiguration() / kNomSignet;
}

std::optional<fs::path> lireMemo(const fs::path& fichier) {
  std::ifstream in(fichier, std::ios::binary);
  if (!in) return std::nullopt;
  std::string contenu((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  // Trimming comes before the empty test, so a memo holding only spaces or a newline counts as no
  // memo.
  auto texte = rognerEspaces(contenu);
  if (texte.empty()) return std::nullopt;
  return developperTilde(texte);
}

void ecrireMemo(const fs::path& fichier, const fs::path& racine) {
  std::error_code ec;
  fs::create_directories(fichier.parent_path(), ec);
  std::ofstream out(fichier, std::ios::binary | std::ios::trunc);
  // native() writes the bare path; streaming the path object itself would put quotes around it,
  // which lireMemo does not remove.
  out << racine.native();
}

bool sousBacASable() {
#if defined(__APPLE__)
  const char* conteneur = std::getenv("APP_SANDBOX_CONTAINER_ID");
  if (conteneur != nullptr) return true;
  const char* maison = std::getenv("HOME");
  // Without the container variable, a home folder inside Library/Containers is also taken as the
  // sign of a sandbox.
  return maison != nullptr && std::string_view(maison).find("/Library/Containers/") != std::string_view::npos;
#else
  return false;
#endif
}

void memoriser(Host& host, const fs::path& racine) {
  ecrireMemo(fichierMemo(), racine);
  if (sousBacASable()) {
    try {
      signets::conserver(racine, fichierSignet());
    } catch (const std::exception& e) {
      avertir(formatText("signet du coffre non conservé : {}", {e.what()}));
    }
  }
  // Each step has its own try, so a failed bookmark or scope does not keep the later grants from
  // being made.
  try {
    host.fileScope.allow(racine);
  } catch (const std::exception& e) {
    avertir(formatText("portée asset:// non étendue au coffre : {}", {e.what()}));
  }
  try {
    host.droitsOuverture.accorder(nomAccordCoffre(racine), racine);
  } catch (const std::exception&) {
    // The opener's grant is a convenience: opening files still works
    // through the file scheme.
  }
}

void assurerRacine(Host& host, Inner& inner) {
  std::error_code ec;
  // An error while checking also counts as no folder, so the search below runs then too.
  if (fs::is_directory(inner.root, ec)) return;
  auto trouve = coffreApresDeplacement(inner.root);
  if (!trouve) return;  // the command goes on and fails on the missing files
  if (inner.memo) ecrireMemo(*inner.memo, *trouve);
  // The root changes before the grants, which must name the new place; a failure there is only
  // reported and the new root stays.
  inner.root = sansComposantsVides(*trouve);
  // The file scheme and the opener follow the vault to its new place, or its
  // documents could no longer be shown.
  try {
    host.fileScope.allow(inner.root);
    host.droitsOuverture.accorder(nomAccordCoffre(inner.root), inner.root);
  } catch (const std::exception& e) {
    avertir(formatText("portée asset:// non étendue au coffre : {}", {e.what()}));
  }
}

}  // namespace orbilane
