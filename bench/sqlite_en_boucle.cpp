// The baseline of the store's write benchmark: the same rows written with the
// SQLite C API in a loop, one prepared statement per SQL text, bound and
// stepped row by row, one transaction per `parTransaction` rows, on a
// connection opened as the host opens the vault's (WAL, synchronous NORMAL).
//
//   bench_sqlite_en_boucle ROWS.json DATABASE
//
// ROWS.json: {"schema": [sql, …], "instructions": [{"sql", "params"}, …],
// "parTransaction": n}. The file is read and its values converted before the
// clock starts; prints {"secondes": s} for the writes alone.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "vault/base_donnees.hpp"

using namespace orbilane;
using Horloge = std::chrono::steady_clock;

namespace {

using Valeur = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

struct Instruction {
  sqlite3_stmt* stmt;
  std::vector<Valeur> valeurs;
};

Valeur convertir(const Json& v) {
  if (v.is_null()) return nullptr;
  if (v.is_boolean()) return static_cast<std::int64_t>(v.get<bool>() ? 1 : 0);
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

void verifier(sqlite3* db, int rc, int attendu) {
  if (rc != attendu) throw std::runtime_error(sqlite3_errmsg(db));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ROWS.json DATABASE\n", argv[0]);
    return 2;
  }
  std::ifstream entree(argv[1]);
  const Json donnees = Json::parse(std::string(std::istreambuf_iterator<char>(entree), {}));
  Connexion db = openDb(argv[2]);
  for (const auto& sql : donnees.at("schema"))
    verifier(db.get(), sqlite3_exec(db.get(), sql.get<std::string>().c_str(), nullptr, nullptr, nullptr),
             SQLITE_OK);

  std::map<std::string, Statement> preparees;
  std::vector<Instruction> instructions;
  for (const auto& i : donnees.at("instructions")) {
    const auto sql = i.at("sql").get<std::string>();
    auto it = preparees.find(sql);
    if (it == preparees.end()) {
      sqlite3_stmt* brut = nullptr;
      verifier(db.get(), sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &brut, nullptr), SQLITE_OK);
      it = preparees.emplace(sql, Statement(brut)).first;
    }
    Instruction instruction{it->second.get(), {}};
    for (const auto& p : i.at("params")) instruction.valeurs.push_back(convertir(p));
    instructions.push_back(std::move(instruction));
  }
  const std::size_t parTransaction = donnees.value("parTransaction", 500);

  const auto debut = Horloge::now();
  for (std::size_t k = 0; k < instructions.size(); ++k) {
    if (k % parTransaction == 0) verifier(db.get(), sqlite3_exec(db.get(), "BEGIN DEFERRED", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto& [stmt, valeurs] = instructions[k];
    sqlite3_reset(stmt);
    for (std::size_t n = 0; n < valeurs.size(); ++n) {
      const int place = static_cast<int>(n + 1);
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) sqlite3_bind_null(stmt, place);
            else if constexpr (std::is_same_v<T, std::int64_t>) sqlite3_bind_int64(stmt, place, v);
            else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(stmt, place, v);
            else sqlite3_bind_text(stmt, place, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
          },
          valeurs[n]);
    }
    verifier(db.get(), sqlite3_step(stmt), SQLITE_DONE);
    if ((k + 1) % parTransaction == 0 || k + 1 == instructions.size())
      verifier(db.get(), sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  const double secondes = std::chrono::duration<double>(Horloge::now() - debut).count();
  preparees.clear();
  std::printf("{\"secondes\": %.6f}\n", secondes);
  return 0;
}
