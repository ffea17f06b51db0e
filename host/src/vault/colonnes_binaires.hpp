// Query results column by column in a binary form the page reads without
// parsing: numbers as typed arrays, texts as one UTF-8 block per column cut
// at UTF-16 offsets, repeated texts once each with an index per row.
//
// Layout (little-endian, every section starting on a multiple of 8):
//   "OBC1", u32 column count C, u32 row count N
//   C × (u32 byte length, name bytes), then padding
//   C × column: u32 kind, u32 flags, u32 a, u32 b, then its sections:
//     kNulle     nothing (every value null)
//     kEntiers   N × i32
//     kReels     N × f64
//     kTextes    (N + 1) × u32 UTF-16 offsets, a bytes of UTF-8
//     kDico      (a + 1) × u32 UTF-16 offsets, b bytes of UTF-8 (the a
//                distinct texts), N × u32 indexes into them
//     kJson      a bytes: the column's values as a JSON list (mixed kinds,
//                blobs)
//   and, when flags has kAvecNulles, N bytes: 1 where the row's value is null.
// Names and values are those db_query answers: columns in its order, texts
// with invalid UTF-8 replaced the same way, infinite reals null.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vault/connexion.hpp"

namespace orbilane {

enum class GenreColonne : std::uint32_t {
  kNulle = 0,
  kEntiers = 1,
  kReels = 2,
  kTextes = 3,
  kDico = 4,
  kJson = 5
};
constexpr std::uint32_t kAvecNulles = 1;

class ColonnesBinaires {
 public:
  explicit ColonnesBinaires(sqlite3_stmt* stmt);
  ColonnesBinaires(const ColonnesBinaires&) = delete;
  ColonnesBinaires& operator=(const ColonnesBinaires&) = delete;

  // Takes the statement's current row.
  void ajouterLigne();
  // The whole answer; the object is spent.
  std::string terminer();

 private:
  enum Valeur : std::uint8_t { kNul, kEntier, kReel, kTexte, kBlob };
  struct Colonne {
    std::string nom;
    int index;
    std::vector<std::uint8_t> genres;      // per row
    std::vector<std::uint64_t> bits;       // per row: an integer or a real's bits
    std::string octets;                    // texts (valid UTF-8) and blobs, one after another
    std::vector<std::uint32_t> finOctets;  // per row: where its bytes end
    std::vector<std::uint32_t> finUtf16;   // per row: where its text ends, in UTF-16 units
  };
  sqlite3_stmt* stmt_;
  std::vector<Colonne> colonnes_;
  std::uint32_t lignes_ = 0;

  void ecrireColonne(std::string& out, const Colonne& c) const;
};

}  // namespace orbilane
