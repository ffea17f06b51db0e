/*
 * Builds a fresh host on temporary folders for each test and gives the tests short ways to call
 * commands and handle files. SetUp points the environment at the test's folder, then creates the
 * host and registers its commands, and the call helpers go through that host. A call that does not
 * end as expected marks the test failed but lets it go on, with a neutral value in place of the
 * answer.
 */
#include "support/coffre_essai.hpp"

#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "commandes.hpp"

namespace fs = std::filesystem;

namespace orbilane::essai {

void CoffreEssai::SetUp() {
  base = temp.chemin();
  maison = base / "maison";
  config = base / "config";
  donnees = base / "donnees";
  fs::create_directories(maison);
  // These are set before the host is built, so whatever it reads from them already points into the
  // test's folder.
  env.poser("HOME", maison.string());
  env.poser("XDG_CONFIG_HOME", config.string());
  env.poser("XDG_DATA_HOME", donnees.string());
  env.poser("USERPROFILE", std::nullopt);
  env.poser("HOMEDRIVE", std::nullopt);
  env.poser("ORBILANE_ICLOUD_ESSAI", std::nullopt);
  env.poser("ORBILANE_BASE_ESSAI", (base / "appareil" / "orbilane.db").string());
  auto p = std::make_unique<PlateformeEssai>();
  // The pointer is taken before ownership moves to the host; it is valid only as long as that host
  // lives.
  plateforme = p.get();
  host = std::make_unique<Host>(std::move(p));
  registerCommands(*host);
}

Json CoffreEssai::ok(const std::string& commande, const Json& args) {
  auto o = host->call(commande, args);
  EXPECT_TRUE(o.ok) << commande << " " << args.dump() << " : " << o.value;
  // A failure text is not JSON, and parsing it would throw and hide the failure just recorded.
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
  env.poser("ORBILANE_ICLOUD_ESSAI", nuage.string());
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
  // Going through unsigned char keeps bytes above 127 positive: "é" in UTF-8 gives [195, 169], not
  // negative numbers.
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
  // An ASSERT here leaves only this helper; the calling test carries on unless it checks for a
  // fatal failure.
  ASSERT_EQ(sqlite3_open(chemin.c_str(), &db), SQLITE_OK);
  std::string sql = wal ? "PRAGMA journal_mode=WAL;" : "";
  sql += "CREATE TABLE t(x); INSERT INTO t VALUES (42);";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  // The WAL setting is stored in the file itself, so it remains after this connection closes.
  sqlite3_close(db);
}

bool existe(const fs::path& chemin) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as existing. On an error the
  // answer is false.
  return fs::exists(fs::symlink_status(chemin, ec));
}

}  // namespace orbilane::essai
