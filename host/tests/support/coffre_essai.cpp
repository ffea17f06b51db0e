#include "support/coffre_essai.hpp"

#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace orbilane::essai {

void CoffreEssai::SetUp() {
  std::string modele = (fs::temp_directory_path() / "orbilane-coffre-XXXXXX").string();
  ASSERT_NE(::mkdtemp(modele.data()), nullptr);
  base = modele;
  maison = base / "maison";
  config = base / "config";
  donnees = base / "donnees";
  fs::create_directories(maison);
  ::setenv("HOME", maison.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::setenv("XDG_DATA_HOME", donnees.c_str(), 1);
  ::unsetenv("USERPROFILE");
  ::unsetenv("ORBILANE_ICLOUD_ESSAI");
  ::setenv("ORBILANE_BASE_ESSAI", (base / "appareil" / "orbilane.db").c_str(), 1);
  auto p = std::make_unique<PlateformeEssai>();
  plateforme = p.get();
  host = std::make_unique<Host>(std::move(p));
  registerCommands(*host);
}

void CoffreEssai::TearDown() {
  host.reset();
  ::unsetenv("ORBILANE_ICLOUD_ESSAI");
  std::error_code ec;
  fs::remove_all(base, ec);
}

Json CoffreEssai::ok(const std::string& commande, const Json& args) {
  auto o = host->call(commande, args);
  EXPECT_TRUE(o.ok) << commande << " " << args.dump() << " : " << o.value;
  if (!o.ok) return nullptr;
  return Json::parse(o.value);
}

std::string CoffreEssai::echec(const std::string& commande, const Json& args) {
  auto o = host->call(commande, args);
  EXPECT_FALSE(o.ok) << commande << " " << args.dump() << " answered " << o.value;
  return o.ok ? std::string() : o.value;
}

Json CoffreEssai::ouvrir(const fs::path& dossier) {
  return ok("vault_open", {{"root", dossier.string()}});
}

fs::path CoffreEssai::activerICloudEssai() {
  auto nuage = base / "nuage";
  fs::create_directories(nuage);
  ::setenv("ORBILANE_ICLOUD_ESSAI", nuage.c_str(), 1);
  return nuage;
}

void ecrire(const fs::path& chemin, const std::string& contenu) {
  fs::create_directories(chemin.parent_path());
  std::ofstream out(chemin, std::ios::binary | std::ios::trunc);
  out << contenu;
}

std::string lire(const fs::path& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Json octets(const std::string& texte) {
  Json liste = Json::array();
  for (unsigned char c : texte) liste.push_back(static_cast<int>(c));
  return liste;
}

std::string texteDe(const Json& liste) {
  std::string out;
  for (const auto& b : liste) out.push_back(static_cast<char>(b.get<int>()));
  return out;
}

void creerBase(const fs::path& chemin, bool wal) {
  fs::create_directories(chemin.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(chemin.c_str(), &db), SQLITE_OK);
  std::string sql = wal ? "PRAGMA journal_mode=WAL;" : "";
  sql += "CREATE TABLE t(x); INSERT INTO t VALUES (42);";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

bool existe(const fs::path& chemin) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(chemin, ec));
}

}  // namespace orbilane::essai
