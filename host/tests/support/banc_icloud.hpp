// A host with the iCloud test double and a main loop context of its own, for
// the journal and iCloud command tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "support/essai_hote.hpp"
#include "support/plateforme_essai.hpp"

namespace orbilane::essai {

class BancICloud : public HoteEssai {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets (or, with nothing, removes) the test container variable.
  void conteneurEssai(const std::optional<std::filesystem::path>& dossier);
  // Opens the vault at root (its database in the vault, or the device
  // database for a root inside iCloud Drive).
  void ouvrirCoffre(const std::filesystem::path& root);
  void fermerCoffre();

  Json reussir(const std::string& commande, const Json& args = Json::object()) {
    return HoteEssai::reussir(commande, args);
  }
  std::string echouer(const std::string& commande, const Json& args = Json::object()) {
    return HoteEssai::echouer(commande, args);
  }

  std::filesystem::path dossier;  // the test's temporary folder
  std::filesystem::path coffre;   // dossier / "Coffre" (not created)
  std::filesystem::path nuage;    // dossier / "iCloud" (not created)
  GMainContext* contexte = nullptr;
  PlateformeEssai* plateforme = nullptr;  // owned by the host
};

}  // namespace orbilane::essai
