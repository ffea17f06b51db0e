// db_batch through the loopback bridge against the same rows written with the
// SQLite C API in a loop, in one process and one run; and the round trip of a
// trivial command. Prints rates and their ratio, not a verdict.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "client_http.hpp"
#include "commandes.hpp"
#include "shell/http/serveur_local.hpp"
#include "vault/base_donnees.hpp"
#include "vault/hote.hpp"

using namespace orbilane;
using Horloge = std::chrono::steady_clock;

namespace {

// The total over all rounds, not per round: 200 batches of 500 rows make 100,000 upserts on each
// side.
constexpr int kLots = 200;
constexpr int kLignesParLot = 500;
constexpr const char* kCreation =
    "CREATE TABLE IF NOT EXISTS cards (id TEXT PRIMARY KEY, note_id TEXT, deck_id TEXT, template_index "
    "INTEGER, "
    "due TEXT, stability REAL, difficulty REAL, reps INTEGER, lapses INTEGER, state INTEGER, updated_at "
    "TEXT, "
    "deleted_at TEXT)";
// The order of the 12 columns is a contract: ligne lists its values in it and referenceBrute binds
// places 1 to 12 by it. On a known id, every other column is overwritten.
constexpr const char* kUpsert =
    "INSERT INTO cards (id, note_id, deck_id, template_index, due, stability, difficulty, reps, lapses, "
    "state, "
    "updated_at, deleted_at) VALUES (?,?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT(id) DO UPDATE SET "
    "note_id=excluded.note_id, "
    "deck_id=excluded.deck_id, template_index=excluded.template_index, due=excluded.due, "
    "stability=excluded.stability, difficulty=excluded.difficulty, reps=excluded.reps, "
    "lapses=excluded.lapses, "
    "state=excluded.state, updated_at=excluded.updated_at, deleted_at=excluded.deleted_at";

// The id depends on lot % 7, so batches 0 to 6 insert and batch 7 updates the rows of batch 0: a
// round has 3,500 distinct rows. For lot 8 and i 3 the row starts with "c3-1", "n1", has a
// stability of 15.5, 8 reps and a time ending in ".108Z". Adding 100 keeps the milliseconds at
// three digits.
Json ligne(int lot, int i) {
  const std::string id = "c" + std::to_string(i) + "-" + std::to_string(lot % 7);
  return Json::array({id, "n" + std::to_string(i / 2), "deck-1", i % 2, "2026-12-16T08:00:00.000Z", 12.5 + i,
                      5.25, lot, i % 3, 2, "2026-12-15T10:00:00." + std::to_string(100 + lot % 900) + "Z",
                      nullptr});
}

double secondes(Horloge::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Baseline: the SQLite C API, one prepared statement, one transaction a batch.
double referenceBrute(const std::filesystem::path& fichier, int lots) {
  Connexion db = openDb(fichier);
  execStatement(db.get(), kCreation, Json::array());
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db.get(), kUpsert, -1, &stmt, nullptr);
  // Declared after db and so released before it: a statement must be finalised before its
  // connection closes.
  Statement possede(stmt);
  const auto debut = Horloge::now();
  for (int lot = 0; lot < lots; ++lot) {
    // Without an explicit transaction each row would be its own commit, and the baseline would
    // measure commits rather than writes.
    sqlite3_exec(db.get(), "BEGIN DEFERRED", nullptr, nullptr, nullptr);
    for (int i = 0; i < kLignesParLot; ++i) {
      // These values must stay equal to those of ligne, or the two sides no longer write the same
      // rows. They are built inside the measured time.
      const std::string id = "c" + std::to_string(i) + "-" + std::to_string(lot % 7);
      const std::string note = "n" + std::to_string(i / 2);
      const std::string maj = "2026-12-15T10:00:00." + std::to_string(100 + lot % 900) + "Z";
      // A statement that has been stepped refuses new bindings until it is reset; on the first row
      // this does nothing.
      sqlite3_reset(stmt);
      // SQLITE_TRANSIENT makes SQLite copy the text, since these strings die at the end of the
      // iteration. The literals below outlive the statement and go in as SQLITE_STATIC, without a
      // copy.
      sqlite3_bind_text(stmt, 1, id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt, 2, note.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt, 3, "deck-1", -1, SQLITE_STATIC);
      sqlite3_bind_int64(stmt, 4, i % 2);
      sqlite3_bind_text(stmt, 5, "2026-12-16T08:00:00.000Z", -1, SQLITE_STATIC);
      sqlite3_bind_double(stmt, 6, 12.5 + i);
      sqlite3_bind_double(stmt, 7, 5.25);
      sqlite3_bind_int64(stmt, 8, lot);
      sqlite3_bind_int64(stmt, 9, i % 3);
      sqlite3_bind_int64(stmt, 10, 2);
      sqlite3_bind_text(stmt, 11, maj.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_null(stmt, 12);
      if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db.get()));
    }
    sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
  }
  return secondes(Horloge::now() - debut);
}

}  // namespace

int main() {
  const auto dossier =
      std::filesystem::temp_directory_path() / ("orbilane-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dossier / "pont");
  std::filesystem::create_directories(dossier / "brut");

  // The bridge: the same rows as db_batch calls over HTTP to the loopback
  // shell. Rounds alternate with the baseline so that load from elsewhere on
  // the machine weighs on both alike; the median ratio is reported.
  Host hote(plateformeSansICloud());
  registerCommands(hote);
  // The vault is put in place directly, under its lock, rather than through a command. Its
  // database is a separate file from the baseline's, so neither side waits on the other's locks.
  hote.vault.withLock([&](std::optional<Inner>& slot) {
    slot.emplace(Inner{dossier / "pont", std::nullopt, openDb(dossier / "pont" / "orbilane.db")});
    return 0;
  });
  LoopbackServer serveur(hote, {});
  serveur.start();
  GMainLoop* boucle = g_main_loop_new(hote.execution.context(), FALSE);
  constexpr int kTours = 5;
  // 200 / 5 = 40. The division is whole, so kLots must stay a multiple of kTours: the rates
  // printed at the end count kLots batches.
  constexpr int kLotsParTour = kLots / kTours;
  constexpr int kAllersRetours = 2000;
  std::vector<double> rapports;
  double brut = 0, pont = 0, allerRetour = 0, direct = 0;
  std::thread client([&] {
    Client c(serveur.port(), serveur.token());
    // The batches need the table, so it is created before the first of them.
    c.appeler(Json{{"cmd", "db_exec"}, {"args", {{"sql", kCreation}, {"params", Json::array()}}}}.dump());
    // The interface builds its JSON text before calling: so does the bench.
    std::vector<std::string> corps;
    // The 40 texts are built once, outside the measured time, and sent again in each round.
    for (int lot = 0; lot < kLotsParTour; ++lot) {
      Json stmts = Json::array();
      for (int i = 0; i < kLignesParLot; ++i) stmts.push_back({{"sql", kUpsert}, {"params", ligne(lot, i)}});
      corps.push_back(Json{{"cmd", "db_batch"}, {"args", {{"stmts", stmts}}}}.dump());
    }
    for (int tour = 0; tour < kTours; ++tour) {
      const double b = referenceBrute(dossier / "brut" / "orbilane.db", kLotsParTour);
      const auto debut = Horloge::now();
      for (const auto& c1 : corps) {
        auto r = c.appeler(c1);
        // Looking at the start of the text is enough to tell success, and spares the measured time
        // a JSON parse.
        if (r.rfind("{\"ok\":", 0) != 0) throw std::runtime_error(r);
      }
      const double p = secondes(Horloge::now() - debut);
      brut += b;
      pont += p;
      // For equal rows the ratio of the rates is the inverse ratio of the times: 0.20 s for the
      // baseline and 0.25 s for the bridge give 0.80.
      rapports.push_back(b / p);
    }
    // The same messages handed to the registry directly (no HTTP), on the
    // main loop: what the transport itself costs.
    double sansHttp = 0;
    // sansHttp is written by the task and read just after the call, so this relies on the call
    // returning once the task has ended. The outcomes go to an empty callback.
    hote.execution.runOnMainLoop(
        [&] {
          const auto debutDirect = Horloge::now();
          for (const auto& c1 : corps) hote.registry.dispatchMessage(c1, hote, [](Outcome) {});
          sansHttp = secondes(Horloge::now() - debutDirect);
        },
        std::chrono::minutes(5));
    // The 40 batches are handed over once here, hence the division by kLotsParTour and not kLots.
    direct = sansHttp / kLotsParTour;
    const std::string trivial = R"({"cmd":"db_query","args":{"sql":"SELECT 1","params":[]}})";
    const auto debutAR = Horloge::now();
    // One call at a time, each waiting for its answer: the mean is a latency, not a throughput.
    for (int i = 0; i < kAllersRetours; ++i) c.appeler(trivial);
    allerRetour = secondes(Horloge::now() - debutAR) / kAllersRetours;
    g_main_loop_quit(boucle);
  });
  g_main_loop_run(boucle);
  client.join();
  g_main_loop_unref(boucle);
  // Once sorted, the first and last ratios are the extremes, and index 5 / 2 = 2 is the median of
  // five.
  std::sort(rapports.begin(), rapports.end());

  // brut and pont are sums over the rounds, so the rates cover the whole run; their quotient can
  // differ from the median ratio printed below.
  const double lignes = static_cast<double>(kLots) * kLignesParLot;
  std::printf("db_batch, %d lots de %d upserts de 12 colonnes, en %d tours alternés\n", kLots, kLignesParLot,
              kTours);
  std::printf("  API C de SQLite (référence) : %10.0f lignes/s\n", lignes / brut);
  std::printf("  pont local (HTTP + JSON)    : %10.0f lignes/s\n", lignes / pont);
  std::printf(
      "  rapport pont / référence    : %10.2f  médiane des tours (min %.2f, max %.2f ; objectif >= 0.50)\n",
      rapports[rapports.size() / 2], rapports.front(), rapports.back());
  std::printf("  dont hors transport (registre seul) : %.2f ms par lot, contre %.2f ms par lot au total\n",
              direct * 1e3, pont / kLots * 1e3);
  std::printf("aller-retour d'une commande triviale, pont local : %.1f µs (moyenne de %d)\n",
              allerRetour * 1e6, kAllersRetours);
  std::filesystem::remove_all(dossier);
  return 0;
}
