// A host on a temporary home, with the iCloud test double, for the journal
// and iCloud command tests. Each test gets its own folders, environment and
// main loop context.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "lib/hote.hpp"
#include "support/plateforme_essai.hpp"

namespace orbilane::essai {

class BancICloud : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets (or, with nothing, removes) the test container variable.
  void conteneurEssai(std::optional<std::filesystem::path> dossier);
  // Installs an open vault at root: its database in the vault, or the device
  // database for a root inside iCloud Drive.
  void ouvrirCoffre(const std::filesystem::path& root);

  // Runs a command to its end: its JSON answer, or fails the test.
  Json reussir(const std::string& commande, const Json& args = Json::object());
  // Runs a command that must fail: its failure text.
  std::string echouer(const std::string& commande, const Json& args = Json::object());

  static void ecrire(const std::filesystem::path& chemin, std::string_view contenu);
  static std::string lire(const std::filesystem::path& chemin);

  std::filesystem::path dossier;  // the test's temporary folder
  std::filesystem::path coffre;   // dossier / "Coffre" (not created)
  std::filesystem::path nuage;    // dossier / "iCloud" (not created)
  GMainContext* contexte = nullptr;
  std::optional<Host> hote;
  PlateformeEssai* plateforme = nullptr;  // owned by the host
};

}  // namespace orbilane::essai
