/*
 * Answers which vault is open, which folder to propose for a new one, and where an existing vault
 * can be found again. The search goes from the most specific clue to the costliest one and stops
 * at the first folder that estUnCoffre accepts. It only reports a path; opening it is a separate
 * command.
 */
#include "recherche.hpp"

#include "lib/chemin_sans_nul.hpp"
#include "lib/dossiers.hpp"
#include "platform/signets.hpp"
#include "vault/emplacement.hpp"
#include "vault/hote.hpp"
#include "vault/memoire.hpp"
#include "vault/stockage_ancien.hpp"

namespace fs = std::filesystem;

namespace orbilane {

namespace {

Json trouverCoffre(const std::optional<std::string>& precedent) {
  // In the sandbox the saved bookmark alone decides: the caller's path and the remembered places
  // are not tried, even when the bookmark leads to no vault.
  if (sousBacASable()) {
    auto signe = signets::reprendre(fichierSignet());
    if (signe && estUnCoffre(*signe)) return signe->string();
    return nullptr;
  }

  // A path given by the caller settles the answer, null included, so another vault is never
  // offered in its place. A blank one counts as not given.
  if (precedent) {
    refuserCaractereNul(*precedent);
    auto texte = rognerEspaces(*precedent);
    if (!texte.empty()) {
      auto trouve = coffreApresDeplacement(developperTilde(texte));
      return trouve ? Json(trouve->string()) : Json(nullptr);
    }
  }

  // The order is the priority: this program's memo, the earlier one, values from old web storage,
  // then the usual places under the home folder.
  std::vector<fs::path> candidats;
  if (auto memo = lireMemo(fichierMemo())) candidats.push_back(*memo);
  if (auto memo = lireMemo(fichierMemoAncien())) candidats.push_back(*memo);
  if (auto maison = dossierPersonnel()) {
    for (auto& v : valeursStockageAncien(*maison)) candidats.push_back(std::move(v));
    for (const char* lieu : kEmplacementsPersonnels) candidats.push_back(*maison / lieu);
  }
  for (const auto& candidat : candidats)
    if (estUnCoffre(candidat)) return candidat.string();
  // The walk near the home folder is the costliest: only when nothing else
  // answered.
  if (auto maison = dossierPersonnel()) {
    auto proches = coffresAProximite(*maison);
    if (!proches.empty()) return proches.front().string();
  }
  return nullptr;
}

}  // namespace

void registerRechercheCommands(Host& host) {
  host.registry.add({"vault_current", ExecClass::InterfaceThread, {}, [](const Args&, Host& h) {
                       // The root is turned into text while the lock is held, so no reference to
                       // the slot outlives it.
                       return h.vault.withLock([](std::optional<Inner>& slot) {
                         return slot ? Reply::of(Json(slot->root.string())) : Reply::null();
                       });
                     }});
  host.registry.add({"vault_default_root", ExecClass::InterfaceThread, {}, [](const Args&, Host&) {
                       auto maison = dossierPersonnel();
                       if (!maison) throw CommandError("dossier personnel introuvable");
                       return Reply::of(Json((*maison / "ORBILANE").string()));
                     }});
  host.registry.add(
      {"vault_find_existing",
       ExecClass::InterfaceThread,
       {{"precedent", ArgType::Text, true}},
       [](const Args& a, Host&) { return Reply::of(trouverCoffre(a.optionalText("precedent"))); }});
}

}  // namespace orbilane
