#include "support/banc_icloud.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "lib/dossiers.hpp"
#include "vault/base_donnees.hpp"

namespace orbilane::essai {

void BancICloud::SetUp() {
  std::string modele = (std::filesystem::temp_directory_path() / "orbilane-essai-XXXXXX").string();
  ASSERT_NE(::mkdtemp(modele.data()), nullptr);
  dossier = modele;
  coffre = dossier / "Coffre";
  nuage = dossier / "iCloud";
  std::filesystem::create_directories(dossier / "home");
  ::setenv("HOME", (dossier / "home").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (dossier / "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (dossier / "data").c_str(), 1);
  ::setenv("ORBILANE_BASE_ESSAI", (dossier / "appareil" / "orbilane.db").c_str(), 1);
  ::unsetenv("ORBILANE_ICLOUD_ESSAI");

  contexte = g_main_context_new();
  auto p = std::make_unique<PlateformeEssai>();
  plateforme = p.get();
  hote.emplace(std::move(p), contexte);
  registerCommands(*hote);
}

void BancICloud::TearDown() {
  hote.reset();
  if (contexte) g_main_context_unref(contexte);
  std::error_code ec;
  std::filesystem::remove_all(dossier, ec);
}

void BancICloud::conteneurEssai(std::optional<std::filesystem::path> d) {
  if (d)
    ::setenv("ORBILANE_ICLOUD_ESSAI", d->c_str(), 1);
  else
    ::unsetenv("ORBILANE_ICLOUD_ESSAI");
}

void BancICloud::ouvrirCoffre(const std::filesystem::path& root) {
  std::filesystem::create_directories(root);
  auto base = EtatFichiers::estDansICloud(root) ? baseDuNuage() : root / "orbilane.db";
  std::filesystem::create_directories(base.parent_path());
  hote->vault.withLock([&](std::optional<Inner>& slot) { slot = Inner{root, std::nullopt, openDb(base)}; });
}

Json BancICloud::reussir(const std::string& commande, const Json& args) {
  auto issue = hote->call(commande, args);
  EXPECT_TRUE(issue.ok) << commande << " a échoué : " << issue.value;
  return issue.ok ? Json::parse(issue.value) : Json();
}

std::string BancICloud::echouer(const std::string& commande, const Json& args) {
  auto issue = hote->call(commande, args);
  EXPECT_FALSE(issue.ok) << commande << " a réussi : " << issue.value;
  return issue.value;
}

void BancICloud::ecrire(const std::filesystem::path& chemin, std::string_view contenu) {
  std::filesystem::create_directories(chemin.parent_path());
  std::ofstream(chemin, std::ios::binary) << contenu;
}

std::string BancICloud::lire(const std::filesystem::path& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace orbilane::essai
