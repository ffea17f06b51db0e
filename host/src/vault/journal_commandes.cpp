/*
 * Exposes the device journals to the bridge as commands to write, read, list, fingerprint and
 * delete. Each handler checks the device and file names it will put in a path by making
 * NomDeJournal values, settles on a base folder, then leaves the disk work to the journal file
 * functions. Reading and listing can look in the iCloud container instead of the open vault;
 * writing, fingerprinting and deleting use the vault's root alone.
 */
#include "journal_commandes.hpp"

#include "vault/hote.hpp"
#include "vault/journal_fichiers.hpp"

namespace orbilane {

namespace {

// The container when asked for it (what iCloud already holds, whatever vault
// is open), else the open vault's root.
std::filesystem::path baseDesJournaux(Host& h, bool conteneur) {
  // The container is not looked up when it was not asked for, so journals of the open vault stay
  // reachable without iCloud.
  if (!conteneur) return h.vault.root();
  auto dossier = h.fichiers.conteneur();
  if (!dossier) throw CommandError("iCloud n'est pas disponible");
  return *dossier;
}

// A device "a" with one ready file gives
// [{"appareil":"a","fichiers":[{"nom":"b.zst","pret":true}]}]. A device without files keeps its
// entry, with an empty array.
OrderedJson versJson(const std::vector<JournalAppareil>& journaux) {
  OrderedJson out = OrderedJson::array();
  for (const auto& j : journaux) {
    OrderedJson fichiers = OrderedJson::array();
    for (const auto& f : j.fichiers) fichiers.push_back({{"nom", f.nom}, {"pret", f.pret}});
    out.push_back({{"appareil", j.appareil}, {"fichiers", std::move(fichiers)}});
  }
  return out;
}

}  // namespace

void registerJournalCommands(Host& host) {
  host.registry.add({"journal_ecrire",
                     ExecClass::AsyncWorker,
                     {{"appareil", ArgType::Text}, {"nom", ArgType::Text}, {"texte", ArgType::Text}},
                     [](const Args& a, Host& h) {
                       const auto appareil = NomDeJournal::verifier(a.text("appareil"));
                       const auto nom = NomDeJournal::verifier(a.text("nom"));
                       ecrireJournal(h.vault.root(), appareil, nom, a.text("texte"));
                       return Reply::null();
                     }});
  host.registry.add({"journal_lire",
                     ExecClass::AsyncWorker,
                     {{"appareil", ArgType::Text}, {"nom", ArgType::Text}, {"conteneur", ArgType::Boolean}},
                     [](const Args& a, Host& h) {
                       const auto appareil = NomDeJournal::verifier(a.text("appareil"));
                       const auto nom = NomDeJournal::verifier(a.text("nom"));
                       const auto base = baseDesJournaux(h, a.boolean("conteneur"));
                       return Reply::of(Json(lireJournal(h.fichiers, base, appareil, nom)));
                     }});
  host.registry.add({"journal_lister",
                     ExecClass::AsyncWorker,
                     {{"conteneur", ArgType::Boolean}},
                     [](const Args& a, Host& h) {
                       const auto base = baseDesJournaux(h, a.boolean("conteneur"));
                       return Reply::of(versJson(listerJournaux(h.fichiers, base)));
                     }});
  host.registry.add({"journal_empreinte",
                     ExecClass::AsyncWorker,
                     {{"moi", ArgType::Text, /*optional=*/true, /*nullable=*/true}},
                     [](const Args& a, Host& h) {
                       // moi is passed on without a name check because it is only compared with
                       // folder names and never joined to a path. When it is absent, no device is
                       // left out.
                       return Reply::of(Json(empreinteJournaux(h.vault.root(), a.optionalText("moi"))));
                     }});
  host.registry.add({"journal_supprimer",
                     ExecClass::Async,
                     {{"appareil", ArgType::Text}, {"noms", ArgType::TextList}},
                     [](const Args& a, Host& h) {
                       const auto appareil = NomDeJournal::verifier(a.text("appareil"));
                       // Every name is checked before the first file is removed, so one refused
                       // name fails the whole call with nothing deleted.
                       std::vector<NomDeJournal> noms;
                       for (const auto& n : a.textList("noms")) noms.push_back(NomDeJournal::verifier(n));
                       return Reply::of(Json(supprimerJournaux(h.vault.root(), appareil, noms)));
                     }});
}

}  // namespace orbilane
