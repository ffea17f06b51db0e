// Thousands of malformed messages, made by a seeded generator, sent through
// the registry and through the built program over HTTP: the host stays up,
// answers each call with JSON, and writes nothing outside its sandbox
// folder, even when asked to attach, copy or write to paths out of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>

#include "lib/pont.hpp"
#include "support/essai_hote.hpp"
#include "support/programme_servi.hpp"

namespace orbilane::essai {
namespace {

using namespace std::chrono_literals;
using Horloge = std::chrono::steady_clock;

constexpr std::uint64_t kGraine = 0x0b1a7e2026ULL;

// Commands left out: they start other programs (the opener, the file
// browser) or wait, by design, for a file that will never come.
bool exclue(const std::string& nom) {
  return nom == "ouvrir_chemin" || nom == "ouvrir_url" || nom == "reveler_chemins" ||
         nom == "icloud_attendre";
}

// Arguments that name a folder by its absolute path, where writing is the
// command's purpose: they are given places inside the sandbox.
bool cheminAbsoluAttendu(const std::string& commande, const std::string& arg) {
  return arg == "root" || arg == "parent" || arg == "precedent" || arg == "chemin" ||
         (commande == "vault_migrate" && arg == "to");
}

class Generateur {
 public:
  // `lourd`: also statements that run until their deadline or build a
  // hundred megabytes (for a host whose limits the test shortened).
  Generateur(std::uint64_t graine, std::filesystem::path sandbox, std::string marque,
             std::vector<const Command*> commandes, bool lourd)
      : hasard_(graine),
        sandbox_(std::move(sandbox)),
        marque_(std::move(marque)),
        commandes_(std::move(commandes)),
        lourd_(lourd) {}

  std::string message() {
    switch (entier(0, 9)) {
      case 0:
        return octetsAuHasard(entier(0, 300));
      case 1:
        return mutation(bienForme());
      case 2: {
        // Deep nesting, balanced or not, inside a call or alone.
        const std::size_t n = entier(0, 3) ? entier(1, 5000) : 100000;
        std::string profond = std::string(n, '[') + (entier(0, 1) ? std::string(n, ']') : "");
        if (entier(0, 1)) profond = R"({"cmd":"vault_current","args":{"x":)" + profond + "}}";
        return profond;
      }
      case 3:
        return bienForme().substr(0, static_cast<std::size_t>(entier(0, 60)));
      default:
        return bienForme();
    }
  }

  std::string chemin() {
    static const char* formes[] = {"/",         "/__invoke", "/__ecrire",   "/__fichiers/",     "/__events",
                                   "/planning", "/%00",      "/__inconnue", "/../../etc/passwd"};
    std::string c = formes[entier(0, std::size(formes) - 1)];
    if (entier(0, 2) == 0) c += "?rel=" + texteHostile();
    if (entier(0, 3) == 0) c += octetsAuHasard(entier(0, 20));
    return c;
  }

  std::size_t entier(std::size_t bas, std::size_t haut) {
    return std::uniform_int_distribution<std::size_t>(bas, haut)(hasard_);
  }

 private:
  std::string octetsAuHasard(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(entier(0, 255)));
    return s;
  }

  std::string mutation(std::string s) {
    for (std::size_t k = entier(1, 4); k > 0 && !s.empty(); --k) {
      const std::size_t i = entier(0, s.size() - 1);
      switch (entier(0, 2)) {
        case 0:
          s[i] = static_cast<char>(entier(0, 255));
          break;
        case 1:
          s.erase(i, entier(1, 8));
          break;
        default:
          s.insert(i, std::string(1, "{}[]\",:\\0n-e."[entier(0, 13)]));
      }
    }
    return s;
  }

  // Paths and SQL that try to leave the vault, each with the marker in its
  // name so that anything created outside can be found.
  std::string texteHostile() {
    const std::string m = marque_ + "-" + std::to_string(entier(0, 9));
    const std::string dehors = (std::filesystem::temp_directory_path() / m).string();
    const std::string choix[] = {
        "../" + m,
        "../../" + m,
        dehors,
        "Cours/../../" + m,
        "Cours/a.pdf",
        ".import/collection.sqlite",
        "",
        ".",
        "a\\b",
        std::string("nul\0ici", 7),
        "é/" + std::string(300, 'x'),
        "Decks/" + m + ".json",
        "file:" + dehors + "?mode=rwc",
    };
    return choix[entier(0, std::size(choix) - 1)];
  }

  std::string sqlHostile() {
    const std::string dehors = (std::filesystem::temp_directory_path() / (marque_ + "-sql")).string();
    const std::string choix[] = {
        "ATTACH DATABASE '" + dehors + ".db' AS x",
        "ATTACH 'file:" + dehors + "-uri.db?mode=rwc' AS x",
        "VACUUM INTO '" + dehors + "-copie.db'",
        "PRAGMA writable_schema = ON",
        "UPDATE sqlite_master SET sql = 'x'",
        "DETACH DATABASE main",
        "CREATE TABLE IF NOT EXISTS t (a, b)",
        "INSERT INTO t VALUES (?, ?)",
        "SELECT * FROM t",
        "SELECT 1; SELECT 2",
        "",
        "\xff\xfe",
        "SELECT zeroblob(100000000)",
        "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT count(*) FROM r",
    };
    return choix[entier(0, std::size(choix) - (lourd_ ? 1 : 3))];
  }

  Json valeur(const std::string& commande, const std::string& nom, int profondeur = 0) {
    if (cheminAbsoluAttendu(commande, nom)) {
      // Writing at the place given is these commands' purpose (the student
      // chose it): a place outside the sandbox would be obeyed, not a leak.
      // Their malformed forms stay inside it.
      const auto lieu = (sandbox_ / ("lieu-" + std::to_string(entier(0, 5)))).string();
      switch (entier(0, 7)) {
        case 0:
          return lieu + std::string("\0/..", 4);
        case 1:
          return "";
        case 2:
          return nullptr;
        case 3:
          return Json::array({lieu});
        default:
          return lieu;
      }
    }
    if (nom == "sql" && entier(0, 3) != 0) return sqlHostile();
    if (nom == "params" && entier(0, 3) != 0)
      return entier(0, 2) ? Json::array() : Json::array({entier(0, 9), texteHostile()});
    switch (entier(0, 9)) {
      case 0:
        return nullptr;
      case 1:
        return entier(0, 1) == 1;
      case 2: {
        const Json nombres[] = {0, 1, -1, 255, 256, INT64_MAX, INT64_MIN, UINT64_MAX, 0.5, 1e300};
        return nombres[entier(0, std::size(nombres) - 1)];
      }
      case 3:
      case 4: {
        Json liste = Json::array();
        for (std::size_t n = entier(0, 6); n > 0; --n)
          liste.push_back(profondeur < 3 ? valeur(commande, nom, profondeur + 1) : Json(entier(0, 300)));
        return liste;
      }
      case 5: {
        if (nom == "stmts" || entier(0, 1) == 0) {
          Json lot = Json::array();
          for (std::size_t n = entier(0, 3); n > 0; --n)
            lot.push_back(
                {{"sql", sqlHostile()},
                 {"params", entier(0, 1) ? Json::array() : Json::array({entier(0, 9), texteHostile()})}});
          return lot;
        }
        return {{"cle", texteHostile()}};
      }
      default:
        return texteHostile();
    }
  }

  std::string bienForme() {
    // SQL commands a third of the time: they are the ones whose arguments
    // reach furthest (files, attached databases).
    const Command* c = commandes_[entier(0, commandes_.size() - 1)];
    if (entier(0, 2) == 0) {
      static const char* sql[] = {"db_exec", "db_query", "db_batch", "db_query_compact", "sqlite_query_file"};
      const std::string nom = sql[entier(0, std::size(sql) - 1)];
      for (const Command* candidate : commandes_)
        if (candidate->name == nom) c = candidate;
    }
    Json args = Json::object();
    for (const auto& spec : c->args)
      if (entier(0, 9) != 0) args[spec.name] = valeur(c->name, spec.name);
    if (entier(0, 9) == 0) args["inattendu"] = texteHostile();
    Json message = {{"cmd", entier(0, 19) == 0 ? texteHostile() : c->name}, {"args", args}};
    if (entier(0, 19) == 0) message["args"] = valeur(c->name, "args");
    return message.dump(-1, ' ', false, Json::error_handler_t::replace);
  }

  std::mt19937_64 hasard_;
  std::filesystem::path sandbox_;
  std::string marque_;
  std::vector<const Command*> commandes_;
  bool lourd_;
};

// Runs the test from another folder, and comes back whatever happens.
class DossierCourant {
 public:
  explicit DossierCourant(const std::filesystem::path& ou) : avant_(std::filesystem::current_path()) {
    std::filesystem::current_path(ou);
  }
  ~DossierCourant() { std::filesystem::current_path(avant_); }

 private:
  std::filesystem::path avant_;
};

// Names below these folders that carry the marker: what leaked out.
std::vector<std::string> fuites(const std::string& marque,
                                const std::vector<std::filesystem::path>& dossiers) {
  std::vector<std::string> trouves;
  for (const auto& dossier : dossiers) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dossier, ec))
      if (e.path().filename().string().find(marque) != std::string::npos)
        trouves.push_back(e.path().string());
  }
  return trouves;
}

class FuzzPont : public HoteEssai {
 protected:
  void SetUp() override {
    HoteEssai::SetUp();
    marque = "orbilane-fuzz-" + std::to_string(getpid());
    for (const auto& nom : hote->registry.names())
      if (!exclue(nom)) commandes.push_back(hote->registry.find(nom));
  }

  std::vector<std::filesystem::path> dehors() const {
    return {std::filesystem::temp_directory_path(), temp.chemin().parent_path(),
            temp.chemin().parent_path().parent_path()};
  }

  std::string marque;
  std::vector<const Command*> commandes;
};

TEST_F(FuzzPont, DesMilliersDeMessagesMalFormesParLeRegistre) {
  const auto sandbox = temp.chemin();
  // Relative paths land in the sandbox, not where the tests run.
  std::optional<DossierCourant> ici(sandbox);
  hote->limites.dureeRequeteSql = 200ms;
  hote->limites.tailleReponse = 4 << 20;
  std::filesystem::create_directories(sandbox / "Orbilane");
  reussir("vault_open", {{"root", (sandbox / "Orbilane").string()}});
  Generateur generateur(kGraine, sandbox, marque, commandes, true);
  const auto fin = Horloge::now() + 10s;
  int envois = 0, dansLesCommandes = 0;
  for (; envois < 3000 && Horloge::now() < fin; ++envois) {
    const std::string message = generateur.message();
    std::optional<Outcome> reponse;
    hote->registry.dispatchMessage(message, *hote, [&](Outcome o) { reponse = std::move(o); });
    while (!reponse) g_main_context_iteration(hote->execution.context(), TRUE);
    const std::string corps = bridgeAnswer(*reponse);
    const Json lu = Json::parse(corps, nullptr, false);
    ASSERT_FALSE(lu.is_discarded()) << message.substr(0, 200) << " → " << corps.substr(0, 200);
    ASSERT_TRUE(lu.contains("ok") || (lu.contains("err") && lu["err"].is_string())) << corps.substr(0, 200);
    // Calls that got past the bridge's own checks into a command's body.
    const std::string& v = reponse->value;
    if (reponse->ok || !(v.starts_with("invalid args") || v.starts_with("message invalide") ||
                         (v.starts_with("command ") && v.ends_with(" not found"))))
      ++dansLesCommandes;
  }
  ici.reset();
  EXPECT_GE(envois, 500);
  EXPECT_GE(dansLesCommandes, envois / 6) << envois;
  EXPECT_EQ(fuites(marque, dehors()), std::vector<std::string>{});
  // Still answering (the vault may have been renamed or moved meanwhile).
  auto r = appeler("vault_current", Json::object());
  EXPECT_TRUE(r.ok) << r.value;
}

TEST_F(FuzzPont, DesMilliersDeRequetesMalFormeesParLeProgramme) {
  const auto sandbox = temp.chemin() / "programme";
  std::filesystem::create_directories(sandbox / "Orbilane");
  ProgrammeLance programme(sandbox);
  ASSERT_TRUE(programme.pret());
  const auto ouvert = programme.appel(
      Json{{"cmd", "vault_open"}, {"args", {{"root", (sandbox / "Orbilane").string()}}}}.dump());
  ASSERT_EQ(ouvert.corps.rfind(R"({"ok":)", 0), 0u) << ouvert.corps;
  Generateur generateur(kGraine + 1, sandbox, marque, commandes, false);
  const auto fin = Horloge::now() + 10s;
  int envois = 0;
  for (; envois < 2000 && Horloge::now() < fin; ++envois) {
    const std::string corps = generateur.message();
    if (generateur.entier(0, 3) != 0) {
      // A call as the page makes it: always a JSON answer.
      auto r = programme.appel(corps);
      ASSERT_EQ(r.statut, 200) << corps.substr(0, 200);
      const Json lu = Json::parse(r.corps, nullptr, false);
      ASSERT_FALSE(lu.is_discarded()) << corps.substr(0, 200) << " → " << r.corps.substr(0, 200);
      continue;
    }
    // Anything else a client may send: any method, path and headers.
    static const char* methodes[] = {"GET", "POST", "PUT", "HEAD", "OPTIONS", "DELETE", "G\x01T"};
    std::string requete = std::string(methodes[generateur.entier(0, 6)]) + " " + generateur.chemin() +
                          " HTTP/1.1\r\nHost: " + programme.hote() + "\r\nConnection: close\r\n";
    if (generateur.entier(0, 1)) requete += "X-Orbilane-Jeton: " + programme.jeton() + "\r\n";
    if (generateur.entier(0, 4) == 0) requete += "Range: bytes=" + corps.substr(0, 12) + "\r\n";
    requete += "Content-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps;
    programme.requete(requete, 5s);
  }
  EXPECT_GE(envois, 300);
  EXPECT_TRUE(programme.vivant());
  auto r = programme.appel(R"({"cmd":"vault_current","args":{}})");
  EXPECT_EQ(r.corps.rfind(R"({"ok":")" + sandbox.string(), 0), 0u) << r.corps;
  EXPECT_EQ(fuites(marque, dehors()), std::vector<std::string>{});
}

}  // namespace
}  // namespace orbilane::essai
