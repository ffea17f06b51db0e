// A host for tests: the real registry and state, temporary folders, and the
// environment variables a test sets restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "vault/base_donnees.hpp"
#include "vault/hote.hpp"

namespace orbilane::essai {

// A temporary folder removed with its content when dropped.
class DossierTemporaire {
 public:
  DossierTemporaire();
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;
  const std::filesystem::path& chemin() const { return chemin_; }

 private:
  std::filesystem::path chemin_;
};

// Sets environment variables for the life of the object, then puts back
// what was there.
class Environnement {
 public:
  ~Environnement();
  void poser(const std::string& nom, const std::optional<std::string>& valeur);

 private:
  std::map<std::string, std::optional<std::string>> avant_;
};

class HoteEssai : public ::testing::Test {
 protected:
  HoteEssai();
  void SetUp() override;

  // Fills the vault state directly, as vault_open would.
  void ouvrirCoffre(const std::filesystem::path& racine);

  Outcome appeler(const std::string& nom, const Json& args) { return hote->call(nom, args); }
  // The answer of a call expected to succeed, parsed.
  Json reussir(const std::string& nom, const Json& args);
  // The failure text of a call expected to fail.
  std::string echouer(const std::string& nom, const Json& args);

  DossierTemporaire temp;
  Environnement env;
  std::unique_ptr<Host> hote;
};

std::string lireFichier(const std::filesystem::path& chemin);
void ecrireFichier(const std::filesystem::path& chemin, const std::string& contenu);

}  // namespace orbilane::essai
