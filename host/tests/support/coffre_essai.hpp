// A host on temporary folders: HOME, the configuration and data folders
// point into a fresh folder for each test, and commands are called through
// the registry with JSON arguments, as the bridge calls them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/essai_hote.hpp"
#include "support/plateforme_essai.hpp"
#include "vault/hote.hpp"

namespace orbilane::essai {

class CoffreEssai : public ::testing::Test {
 protected:
  void SetUp() override;

  // The answer of a call that must succeed, parsed.
  Json ok(const std::string& commande, const Json& args = Json::object());
  // The failure text of a call that must fail.
  std::string echec(const std::string& commande, const Json& args = Json::object());
  Outcome appel(const std::string& commande, const Json& args = Json::object()) {
    return host->call(commande, args);
  }

  // Opens (creating) a vault at dossier and answers its VaultInfo.
  Json ouvrir(const std::filesystem::path& dossier);

  // Sets ORBILANE_ICLOUD_ESSAI to a folder below the test folder.
  std::filesystem::path activerICloudEssai();

  DossierTemporaire temp;
  Environnement env;              // put back after each test
  std::filesystem::path base;     // the test's own folder
  std::filesystem::path maison;   // HOME
  std::filesystem::path config;   // XDG_CONFIG_HOME
  std::filesystem::path donnees;  // XDG_DATA_HOME
  PlateformeEssai* plateforme = nullptr;
  std::unique_ptr<Host> host;
};

// File helpers.
void ecrire(const std::filesystem::path& chemin, const std::string& contenu);
std::string lire(const std::filesystem::path& chemin);
Json octets(const std::string& texte);
std::string texteDe(const Json& liste);
// A new SQLite file with one table, optionally left in WAL mode.
void creerBase(const std::filesystem::path& chemin, bool wal = false);
bool existe(const std::filesystem::path& chemin);

}  // namespace orbilane::essai
