/*
 * Scans a raw query string pair by pair and returns one parameter's percent-decoded value.
 */
#include "parametre_requete.hpp"

#include <glib.h>

namespace orbilane {

std::optional<std::string> parametreDecode(const char* query, std::string_view nom) {
  if (query == nullptr) return std::nullopt;
  std::optional<std::string> out;
  const std::string_view texte(query);
  // After the last pair debut becomes size + 1, which ends the loop.
  for (std::size_t debut = 0; debut <= texte.size();) {
    auto fin = texte.find('&', debut);
    if (fin == std::string_view::npos) fin = texte.size();
    const auto paire = texte.substr(debut, fin - debut);
    debut = fin + 1;
    // The "=" must follow nom directly: for "path", neither "path" alone nor "paths=x" matches.
    if (paire.size() <= nom.size() || !paire.starts_with(nom) || paire[nom.size()] != '=') continue;
    const auto valeur = paire.substr(nom.size() + 1);
    GBytes* octets =
        g_uri_unescape_bytes(valeur.data(), static_cast<gssize>(valeur.size()), nullptr, nullptr);
    // One undecodable occurrence also discards the value of an earlier one.
    if (octets == nullptr) return std::nullopt;
    gsize taille = 0;
    const auto* donnees = static_cast<const char*>(g_bytes_get_data(octets, &taille));
    out = std::string(donnees ? donnees : "", taille);
    g_bytes_unref(octets);
  }
  return out;
}

}  // namespace orbilane
