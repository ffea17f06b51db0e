/*
 * Provides the base of the host tests: a temporary folder, environment variables that are
 * restored, and a host whose commands are called by name. The folder and the environment undo
 * their changes in their destructors, so cleanup happens even when a test stops early.
 */
#include "support/essai_hote.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "commandes.hpp"

namespace orbilane::essai {

DossierTemporaire::DossierTemporaire() {
  std::string modele = (std::filesystem::temp_directory_path() / "orbilane-essai-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's writable buffer.
  if (char* fait = mkdtemp(modele.data()))
    chemin_ = fait;
  else
    throw std::runtime_error("mkdtemp");
}

DossierTemporaire::~DossierTemporaire() {
  std::error_code ec;
  // A test may have taken rights away from the folder, which would block its removal. Errors go to
  // ec because a destructor must not throw.
  std::filesystem::permissions(chemin_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ec);
  std::filesystem::remove_all(chemin_, ec);
}

Environnement::~Environnement() {
  for (const auto& [nom, valeur] : avant_) {
    if (valeur)
      setenv(nom.c_str(), valeur->c_str(), 1);
    else
      unsetenv(nom.c_str());
  }
}

void Environnement::poser(const std::string& nom, const std::optional<std::string>& valeur) {
  // Only the value from before the first change is kept: after setting A then B, the destructor
  // restores the original, not A. An empty optional records that the variable was not set.
  if (!avant_.count(nom)) {
    const char* actuel = std::getenv(nom.c_str());
    avant_[nom] = actuel ? std::optional<std::string>(actuel) : std::nullopt;
  }
  if (valeur)
    setenv(nom.c_str(), valeur->c_str(), 1);
  else
    unsetenv(nom.c_str());
}

HoteEssai::HoteEssai() = default;

void HoteEssai::SetUp() {
  const auto maison = temp.chemin() / "maison";
  std::filesystem::create_directories(maison);
  env.poser("HOME", maison.string());
  env.poser("XDG_CONFIG_HOME", (maison / ".config").string());
  env.poser("XDG_DATA_HOME", (maison / ".local/share").string());
  env.poser("ORBILANE_ICLOUD_ESSAI", std::nullopt);
  env.poser("ORBILANE_BASE_ESSAI", std::nullopt);
  hote = std::make_unique<Host>(plateformeSansICloud());
  registerCommands(*hote);
}

void HoteEssai::ouvrirCoffre(const std::filesystem::path& racine) {
  std::filesystem::create_directories(racine);
  // Fills the vault slot directly, without the vault_open command. openDb runs before emplace
  // drops an earlier Inner, so on reopening, the new connection exists before the old one closes.
  hote->vault.withLock([&](std::optional<Inner>& slot) {
    slot.emplace(Inner{racine, std::nullopt, openDb(racine / "orbilane.db")});
    return 0;
  });
}

Json HoteEssai::reussir(const std::string& nom, const Json& args) {
  auto resultat = appeler(nom, args);
  EXPECT_TRUE(resultat.ok) << nom << " a échoué : " << resultat.value;
  // After an unexpected failure the result is a null Json, so the test goes on without parsing the
  // error text.
  return resultat.ok ? Json::parse(resultat.value) : Json();
}

std::string HoteEssai::echouer(const std::string& nom, const Json& args) {
  auto resultat = appeler(nom, args);
  EXPECT_FALSE(resultat.ok) << nom << " a réussi : " << resultat.value;
  return resultat.ok ? std::string() : resultat.value;
}

std::string lireFichier(const std::filesystem::path& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  std::ostringstream out;
  // A file that cannot be opened gives an empty string, the same as an empty file.
  out << in.rdbuf();
  return out.str();
}

void ecrireFichier(const std::filesystem::path& chemin, const std::string& contenu) {
  std::filesystem::create_directories(chemin.parent_path());
  // Replaces any earlier content. The temporary stream closes at the end of the statement, so the
  // bytes are written out before the function returns.
  std::ofstream(chemin, std::ios::binary) << contenu;
}

}  // namespace orbilane::essai
