/*
 * Exercises the command registry inside the test process, through the fixture's helpers and
 * through dispatch and dispatchMessage directly. A call passes argument checks first, then its
 * body runs, and the commands that touch the vault go through withVault, which holds a lock. The
 * tests check the failure text at each of these stages and that a refused call leaves the vault as
 * it was. Replies of async commands arrive only while the test iterates the host's main context,
 * so those tests must pump it until every callback has run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/essai_hote.hpp"

namespace orbilane {
namespace {

using namespace std::chrono_literals;

class Registre : public essai::HoteEssai {};

// Every registered command that works on the open vault, with arguments that
// would be valid once a vault is open.
const std::vector<std::pair<std::string, Json>>& commandesDuCoffre() {
  static const std::vector<std::pair<std::string, Json>> liste = {
      {"db_exec", {{"sql", "CREATE TABLE t (x)"}, {"params", Json::array()}}},
      {"db_query", {{"sql", "SELECT 1"}, {"params", Json::array()}}},
      {"db_batch", {{"stmts", Json::array()}}},
      {"sqlite_query_file", {{"rel", "a.sqlite"}, {"sql", "SELECT 1"}, {"params", Json::array()}}},
  };
  return liste;
}

// The arguments are valid on purpose, so the failure can only come from the missing vault and not
// from the argument check that runs before the body.
TEST_F(Registre, AvantUnCoffreLesCommandesDuCoffreRepondentVaultNonOuvert) {
  for (const auto& [nom, args] : commandesDuCoffre()) {
    SCOPED_TRACE(nom);
    ASSERT_NE(hote->registry.find(nom), nullptr);
    EXPECT_EQ(echouer(nom, args), "vault non ouvert");
  }
}

// The type of the exception decides: a CommandError thrown inside withVault is an ordinary
// failure, while another exception, here a std::logic_error, poisons the lock for every later
// command on the vault.
TEST_F(Registre, UnVerrouEmpoisonneLeResteDefinitivement) {
  hote->registry.add({"essai_panique", ExecClass::InterfaceThread, {}, [](const Args&, Host& h) {
                        return h.vault.withVault([](Inner&) -> Reply { throw std::logic_error("panique"); });
                      }});
  hote->registry.add({"essai_echec_prevu", ExecClass::InterfaceThread, {}, [](const Args&, Host& h) {
                        return h.vault.withVault([](Inner&) -> Reply { throw CommandError("échec prévu"); });
                      }});
  ouvrirCoffre(temp.chemin() / "Orbilane");
  // An expected failure leaves the lock usable.
  EXPECT_EQ(echouer("essai_echec_prevu", Json::object()), "échec prévu");
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT 1 AS un"}, {"params", Json::array()}}),
            Json::parse(R"([{"un":1}])"));

  // The call that poisons the lock still reports its own message; only the calls after it see the
  // poisoned lock text.
  EXPECT_EQ(echouer("essai_panique", Json::object()), "panique");
  // The second round shows that reporting the poisoned lock does not clear it.
  for (int fois = 0; fois < 2; ++fois) {
    for (const auto& [nom, args] : commandesDuCoffre()) {
      SCOPED_TRACE(nom);
      EXPECT_EQ(echouer(nom, args), "poisoned lock: another task failed inside");
    }
  }
}

// The body only counts its runs, so a refused call must leave the counter alone. The fields marked
// true may be absent, as the first accepted row shows; rel and bytes may not.
TEST_F(Registre, UnArgumentManquantOuMalTypeEchoueAvantLeCorps) {
  int appels = 0;
  hote->registry.add({"essai_args",
                      ExecClass::InterfaceThread,
                      {{"rel", ArgType::Text},
                       {"bytes", ArgType::Bytes},
                       {"conteneur", ArgType::Boolean, true},
                       {"precedent", ArgType::Text, true},
                       {"stmts", ArgType::StmtList, true}},
                      [&appels](const Args&, Host&) {
                        ++appels;
                        return Reply::null();
                      }});
  // An optional argument may also be null, as precedent is, but a required one may not, as rel
  // shows. Bytes travel as a list of whole numbers from 0 to 255, so 256, -1, 1.5 and a base64
  // string are all refused. In a statement list each entry needs sql, while params may be left out
  // but must be a list when given.
  struct {
    const char* args;
    bool accepte;
  } cas[] = {
      {R"({"rel":"a","bytes":[0,255]})", true},
      {R"({"rel":"a","bytes":[],"precedent":null,"conteneur":false})", true},
      {R"({"rel":"a","bytes":[],"stmts":[{"sql":"SELECT 1"},{"sql":"SELECT ?","params":[1]}]})", true},
      {R"({"bytes":[1]})", false},
      {R"({"rel":null,"bytes":[1]})", false},
      {R"({"rel":3,"bytes":[1]})", false},
      {R"({"rel":"a"})", false},
      {R"({"rel":"a","bytes":[256]})", false},
      {R"({"rel":"a","bytes":[-1]})", false},
      {R"({"rel":"a","bytes":[1.5]})", false},
      {R"({"rel":"a","bytes":"AQI="})", false},
      {R"({"rel":"a","bytes":[],"conteneur":"oui"})", false},
      {R"({"rel":"a","bytes":[],"stmts":[{"params":[]}]})", false},
      {R"({"rel":"a","bytes":[],"stmts":[{"sql":"x","params":{}}]})", false},
      {R"(["a"])", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.args);
    // The counter runs on across the table, so each row compares it with its own starting value.
    const int avant = appels;
    auto resultat = appeler("essai_args", Json::parse(c.args));
    EXPECT_EQ(resultat.ok, c.accepte) << resultat.value;
    EXPECT_EQ(appels - avant, c.accepte ? 1 : 0);
    if (!c.accepte) {
      // A refusal names the command, so that the message can be traced to its call.
      EXPECT_NE(resultat.value.find("essai_args"), std::string::npos) << resultat.value;
    }
  }
}

TEST_F(Registre, UnArgumentManquantNeTouchePasAuCoffre) {
  const auto coffre = temp.chemin() / "Orbilane";
  ouvrirCoffre(coffre);
  reussir("db_exec", {{"sql", "CREATE TABLE t (x)"}, {"params", Json::array()}});
  // Three malformed inserts: params left out, the key stmt in place of stmts, and params that is
  // not a list. Had one of them reached the database, the count below would not be 0.
  echouer("db_exec", {{"sql", "INSERT INTO t VALUES (1)"}});
  echouer("db_batch",
          {{"stmt", Json::array({{{"sql", "INSERT INTO t VALUES (1)"}, {"params", Json::array()}}})}});
  echouer("db_batch", {{"stmts", Json::array({{{"sql", "INSERT INTO t VALUES (1)"}, {"params", 1}}})}});
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT count(*) AS n FROM t"}, {"params", Json::array()}}),
            Json::parse(R"([{"n":0}])"));
}

TEST_F(Registre, MessagesMalFormesOuCommandesInconnues) {
  struct {
    const char* message;
    const char* debut;  // the failure text begins so
  } cas[] = {
      {"{pas du json", "message invalide"},
      {"[]", "message invalide"},
      {R"({"args":{}})", "message invalide"},
      {R"({"cmd":3})", "message invalide"},
      {R"({"cmd":"inconnue","args":{}})", "command inconnue not found"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.message);
    std::optional<Outcome> reponse;
    // These failures are answered before dispatchMessage returns, so the reply can be checked at
    // once without iterating the main context.
    hote->registry.dispatchMessage(c.message, *hote, [&](Outcome o) { reponse = std::move(o); });
    ASSERT_TRUE(reponse.has_value());
    EXPECT_FALSE(reponse->ok);
    // rfind with position 0 tests only the start of the text, which leaves the rest of the
    // message, such as a parser's detail, free to change.
    EXPECT_EQ(reponse->value.rfind(c.debut, 0), 0u) << reponse->value;
  }
}

// A message nested deeper than the bridge allows is refused before any
// parser recurses into it; the levels inside strings do not count.
TEST_F(Registre, UnMessageTropImbriqueEstRefuseAvantToutAnalyse) {
  // Builds balanced nested lists: 2 gives [[]].
  const auto imbrique = [](std::size_t niveaux) {
    return std::string(niveaux, '[') + std::string(niveaux, ']');
  };
  const std::string refus = "message invalide : plus de 512 niveaux d'imbrication";
  // The object and its args already make two levels, so 510 lists reach exactly 512 and pass,
  // while 600 make 602 and are refused. Brackets in a string add nothing. In the row with y, the
  // text of x is one escaped backslash; a scan that took its closing quote as escaped would see
  // the braces of y as nesting. 18446744073709551616 is 2 to the 64th, one more than an unsigned
  // 64-bit integer holds; with 400 lists around it the depth is 402, still allowed.
  struct {
    std::string message;
    std::optional<std::string> echec;  // nothing: the call answers
  } cas[] = {
      {std::string(100000, '['), refus},
      {imbrique(100000), refus},
      {std::string(100000, '{'), refus},
      {R"({"cmd":"vault_current","args":{"x":)" + imbrique(510) + "}}", std::nullopt},
      {R"({"cmd":"vault_current","args":{"x":)" + imbrique(600) + "}}", refus},
      {R"({"cmd":"vault_current","args":{"x":")" + std::string(100000, '[') + R"("}})", std::nullopt},
      {std::string(R"({"cmd":"vault_current","args":{"x":"\\",)") + R"("y":")" + std::string(100000, '{') +
           R"("}})",
       std::nullopt},
      // simdjson refuses an integer beyond 64 bits: the tree parser reads it
      // again, deep lists and all.
      {R"({"cmd":"vault_current","args":{"x":)" + std::string(400, '[') + "18446744073709551616" +
           std::string(400, ']') + "}}",
       std::nullopt},
      {R"({"cmd":"vault_current","args":{"x":)" + std::string(100000, '[') + "18446744073709551616}}", refus},
  };
  for (const auto& c : cas) {
    // Cut to 80 characters, since some messages are 100000 long and would flood a failure report.
    SCOPED_TRACE(c.message.substr(0, 80));
    std::optional<Outcome> reponse;
    hote->registry.dispatchMessage(c.message, *hote, [&](Outcome o) { reponse = std::move(o); });
    ASSERT_TRUE(reponse.has_value());
    if (c.echec) {
      EXPECT_FALSE(reponse->ok);
      EXPECT_EQ(reponse->value, *c.echec);
    } else {
      EXPECT_TRUE(reponse->ok) << reponse->value;
      // No vault is open here, and vault_current then succeeds with null.
      EXPECT_EQ(reponse->value, "null");
    }
  }
}

// An unknown name is shown cut, on a character boundary.
TEST_F(Registre, UnNomDeCommandeInconnuEstCourteDansLeMotif) {
  // The limit is 64 bytes. In the second row é takes bytes 64 and 65, so a cut at 64 would split
  // it and the name stops after 63. A name of exactly 64 bytes is shown whole, without the
  // ellipsis.
  struct {
    std::string nom, montre;
  } cas[] = {
      {std::string(50 * 1024 * 1024, 'x'), std::string(64, 'x') + "…"},
      {std::string(63, 'x') + "é" + std::string(100, 'y'), std::string(63, 'x') + "…"},
      {std::string(64, 'x'), std::string(64, 'x')},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.montre);
    auto r = appeler(c.nom, Json::object());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.value, "command " + c.montre + " not found");
  }
}

// Async commands that hold the vault lock while they work, recording how
// many of them were inside at once.
class Concurrence : public Registre {
 protected:
  // The base SetUp must run first, as it provides the host that the vault and the two commands are
  // added to. Both commands share one body and differ only in their execution class.
  void SetUp() override {
    Registre::SetUp();
    ouvrirCoffre(temp.chemin() / "Orbilane");
    for (auto exec : {ExecClass::Async, ExecClass::AsyncWorker}) {
      const std::string nom = exec == ExecClass::Async ? "essai_async" : "essai_bloquant";
      hote->registry.add({nom, exec, {}, [this](const Args&, Host& h) {
                            return h.vault.withVault([this](Inner&) {
                              const int dedans = ++presents;
                              int max = maximum.load();
                              // Raises the maximum without a lock. When another thread changed it
                              // first, compare_exchange_weak reloads max, and the loop ends once
                              // the stored value is at least dedans.
                              while (dedans > max && !maximum.compare_exchange_weak(max, dedans)) {
                              }
                              // Staying inside for a while gives a second command time to enter,
                              // so that a lock that failed to exclude would show as a maximum
                              // above 1.
                              std::this_thread::sleep_for(20ms);
                              --presents;
                              return Reply::of(Json(dedans));
                            });
                          }});
    }
  }
  // Atomic, so that the counts stay right even if the lock let two threads in, which is the case
  // the test has to detect.
  std::atomic<int> presents{0}, maximum{0};
};

TEST_F(Concurrence, DeuxCommandesLanceesEnsembleNeTravaillentJamaisEnMemeTempsSurLeCoffre) {
  const auto principal = std::this_thread::get_id();
  int finis = 0;
  bool surLeFilPrincipal = true;
  for (int i = 0; i < 6; ++i) {
    // Even turns use AsyncWorker and odd ones Async, three of each. The callback writes plain
    // locals by reference, which relies on replies arriving on the thread that iterates the
    // context, and on the loop below not ending before all six are in.
    hote->registry.dispatch(i % 2 ? "essai_async" : "essai_bloquant", Json::object(), *hote, [&](Outcome o) {
      EXPECT_TRUE(o.ok) << o.value;
      surLeFilPrincipal = surLeFilPrincipal && std::this_thread::get_id() == principal;
      ++finis;
    });
  }
  // A synchronous command issued meanwhile waits for the lock too.
  EXPECT_TRUE(appeler("db_query", {{"sql", "SELECT 1"}, {"params", Json::array()}}).ok);
  while (finis < 6) g_main_context_iteration(hote->execution.context(), TRUE);
  EXPECT_EQ(maximum.load(), 1);
  EXPECT_TRUE(surLeFilPrincipal);
}

TEST_F(Concurrence, UneLectureAttendLaCopieEnCoursPuisVoitLaNouvelleRacine) {
  const auto nouvelle = temp.chemin() / "Nouveau";
  std::filesystem::create_directories(nouvelle);
  std::atomic<bool> dedans{false};
  hote->registry.add({"essai_copie", ExecClass::Async, {}, [&](const Args&, Host& h) {
                        return h.vault.withVault([&](Inner& inner) {
                          // Set once the lock is held. The test waits for it before reading the
                          // root; otherwise the read could win the lock and return the old one.
                          dedans = true;
                          std::this_thread::sleep_for(100ms);
                          // The root changes at the end of the pause, so a read that did not wait
                          // for the lock would still return the old path.
                          inner.root = nouvelle;
                          return Reply::null();
                        });
                      }});
  hote->registry.add({"essai_racine", ExecClass::InterfaceThread, {}, [](const Args&, Host& h) {
                        return Reply::of(Json(h.vault.root().string()));
                      }});
  bool fini = false;
  hote->registry.dispatch("essai_copie", Json::object(), *hote, [&](Outcome) { fini = true; });
  while (!dedans) std::this_thread::sleep_for(1ms);
  // Runs on the interface thread and blocks in root() until the copy lets go of the lock.
  EXPECT_EQ(reussir("essai_racine", Json::object()), nouvelle.string());
  while (!fini) g_main_context_iteration(hote->execution.context(), TRUE);
}

}  // namespace
}  // namespace orbilane
