/*
 * Registers the iCloud commands, whose bodies read their arguments, call the functions that do the
 * work and turn the result into JSON. The waiting, download-all and progress commands share one
 * query object through a captured shared_ptr. Their bodies run in the asynchronous pools, so they
 * reach that query only through the functions that hop to the main loop. The state and
 * upload-count commands don't need it.
 */
#include "icloud_commandes.hpp"

#include <algorithm>

#include "icloud/activation_icloud.hpp"
#include "icloud/attente_icloud.hpp"
#include "icloud/bilan_envois.hpp"
#include "icloud/etat_icloud.hpp"
#include "icloud/requete_progression.hpp"
#include "vault/chemins.hpp"
#include "vault/hote.hpp"

namespace orbilane {

namespace {

OrderedJson versJson(const EtatICloud& e) {
  // Without a container the key stays in the answer with a null value, so the object has the same
  // keys in both cases.
  OrderedJson conteneur = e.conteneur ? OrderedJson(e.conteneur->string()) : OrderedJson(nullptr);
  return {{"disponible", e.conteneur.has_value()},
          {"conteneur", std::move(conteneur)},
          {"actif", e.actif},
          {"donneesPresentes", e.donneesPresentes}};
}

OrderedJson versJson(const BilanEnvois& b) {
  return {{"envoyes", b.envoyes},
          {"enCours", b.enCours},
          {"bloques", b.bloques},
          {"octetsBloques", b.octetsBloques},
          {"quotaPlein", b.quotaPlein},
          {"journalBloque", b.journalBloque},
          {"message", b.message ? OrderedJson(*b.message) : OrderedJson(nullptr)},
          {"exemples", b.exemples}};
}

OrderedJson versJson(const Octets& o) {
  return {{"fait", o.fait}, {"total", o.total}};
}

OrderedJson versJson(const ProgressionICloud& p) {
  return {{"envoi", versJson(p.envoi)}, {"reception", versJson(p.reception)}, {"mesure", p.mesure}};
}

}  // namespace

// The query object keeps a reference to the host's platform, so the platform must outlive the
// registered bodies. Creating the object here starts no query; the first read or sweep does.
void registerICloudCommands(Host& host) {
  // The one metadata query of the host; only ever touched on the main loop.
  auto requete = std::make_shared<RequeteProgression>(*host.plateforme);

  host.registry.add({"icloud_etat", ExecClass::Async, {}, [](const Args&, Host& h) {
                       return Reply::of(versJson(lireEtatICloud(h)));
                     }});
  host.registry.add(
      {"icloud_activer",
       ExecClass::Async,
       {{"exclure", ArgType::TextList, /*optional=*/true}},
       [](const Args& a, Host& h) { return Reply::of(activerICloud(h, a.textList("exclure"))); }});
  host.registry.add({"icloud_envois", ExecClass::AsyncWorker, {}, [](const Args&, Host& h) {
                       return Reply::of(versJson(compterEnvois(h.fichiers, h.vault.root())));
                     }});
  host.registry.add({"icloud_attendre",
                     ExecClass::AsyncWorker,
                     {{"rel", ArgType::Text}, {"secondes", ArgType::Integer, /*optional=*/true}},
                     [requete](const Args& a, Host& h) {
                       const auto chemin = safeJoin(h.vault.root(), a.text("rel"));
                       // Kept empty when the argument is absent or null, because integer() would
                       // answer 0 and the two cases could no longer be told apart in
                       // limiteDAttente.
                       std::optional<std::int64_t> secondes;
                       if (a.has("secondes")) secondes = a.integer("secondes");
                       // The callback captures by reference, which holds only while this call is
                       // waiting. The number of requests the sweep reports is dropped here.
                       const bool pret = attendreFichier(h.fichiers, chemin, limiteDAttente(secondes), [&] {
                         reclamerDepuisLeFilPrincipal(h.execution, requete);
                       });
                       return Reply::of(Json(pret));
                     }});
  host.registry.add({"icloud_tout_telecharger", ExecClass::AsyncWorker, {}, [requete](const Args&, Host& h) {
                       const auto root = h.vault.root();
                       // A vault outside iCloud answers 0 and sends no request.
                       if (!EtatFichiers::estDansICloud(root)) return Reply::of(Json(0));
                       const auto demandes = h.fichiers.toutDemander(root);
                       const auto balayees = reclamerDepuisLeFilPrincipal(h.execution, requete);
                       // Both passes can ask for the same file, so adding the counts could count
                       // it twice: 5 and 3 give 5, not 8.
                       return Reply::of(Json(std::max(demandes, balayees)));
                     }});
  // The first call may answer zeros with mesure false, as it only starts the query; a caller has
  // to ask again for figures.
  host.registry.add({"icloud_progression", ExecClass::Async, {}, [requete](const Args&, Host& h) {
                       return Reply::of(versJson(lireDepuisLeFilPrincipal(h.execution, requete)));
                     }});
}

}  // namespace orbilane
