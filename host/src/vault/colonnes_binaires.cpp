/*
 * Gathers a statement's rows into one buffer per column, then writes them out as a single binary
 * answer. ajouterLigne copies the row the statement stands on, so the caller steps the statement
 * and calls it once per row; terminer then writes the header and passes each column to
 * ecrireColonne, which chooses its form. That choice waits for the last row because a single value
 * can change the form of a whole column. The bytes of row r run from the end recorded for the row
 * before it to its own end in finOctets.
 */
#include "colonnes_binaires.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "lib/commande.hpp"
#include "vault/utf8.hpp"
#include "vault/valeurs_sql.hpp"

namespace orbilane {

// ajouterU32 and ajouterTableau copy memory as it stands, so the machine's byte order becomes the
// format's; on a big-endian machine the numbers would come out reversed.
static_assert(std::endian::native == std::endian::little, "the page reads the answer's numbers in place");

namespace {

void ajouterU32(std::string& out, std::uint32_t v) {
  char octets[4];
  std::memcpy(octets, &v, 4);
  out.append(octets, 4);
}

// Counts from the start of out: a size of 13 gains 3 zero bytes, and a size of 16 none, thanks to
// the outer % 8.
void aligner(std::string& out) {
  out.append((8 - out.size() % 8) % 8, '\0');
}

template <class T>
void ajouterTableau(std::string& out, const std::vector<T>& valeurs) {
  out.append(reinterpret_cast<const char*>(valeurs.data()), valeurs.size() * sizeof(T));
  aligner(out);
}

// Lengths and offsets have 32 bits in the format, so a larger one ends the answer with an error
// instead of wrapping round to a small, plausible number.
std::uint32_t enU32(std::size_t n) {
  if (n > std::numeric_limits<std::uint32_t>::max()) throw CommandError("réponse trop volumineuse");
  return static_cast<std::uint32_t>(n);
}

}  // namespace

ColonnesBinaires::ColonnesBinaires(sqlite3_stmt* stmt) : stmt_(stmt) {
  if (stmt == nullptr) return;  // an empty statement: no column, no row
  for (auto& [nom, index] : answerColumns(stmt)) colonnes_.push_back(Colonne{std::move(nom), index});
}

void ColonnesBinaires::ajouterLigne() {
  for (auto& c : colonnes_) {
    std::uint8_t genre = kNul;
    std::uint64_t bits = 0;
    switch (sqlite3_column_type(stmt_, c.index)) {
      case SQLITE_INTEGER:
        genre = kEntier;
        bits = static_cast<std::uint64_t>(sqlite3_column_int64(stmt_, c.index));
        break;
      case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(stmt_, c.index);
        // db_query writes these as null: the page sees the same.
        if (std::isfinite(d)) {
          genre = kReel;
          bits = std::bit_cast<std::uint64_t>(d);
        }
        break;
      }
      case SQLITE_TEXT: {
        genre = kTexte;
        // The text is asked for before its size: sqlite3_column_text may convert the value to
        // UTF-8, and the size must be that of the converted text.
        const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c.index));
        const auto taille = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, c.index));
        const std::size_t unites =
            ajouterUtf8Remplace(c.octets, std::string_view(texte ? texte : "", taille));
        // A text row keeps its length in UTF-16 units here; ecrireColonne adds these up into
        // offsets.
        bits = unites;
        break;
      }
      case SQLITE_BLOB: {
        genre = kBlob;
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt_, c.index));
        const auto taille = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, c.index));
        // SQLite gives a null pointer for an empty blob. Nothing is appended then, but the row
        // still counts as a blob and comes out as [].
        if (taille > 0) c.octets.append(blob, taille);
        break;
      }
      default:
        break;
    }
    // A null row grows these three vectors too, with bits at 0 and an end equal to the previous
    // one, so that index r means the same row in each.
    c.genres.push_back(genre);
    c.bits.push_back(bits);
    c.finOctets.push_back(enU32(c.octets.size()));
  }
  ++lignes_;
}

std::string ColonnesBinaires::terminer() {
  std::string out = "OBC1";
  ajouterU32(out, enU32(colonnes_.size()));
  ajouterU32(out, lignes_);
  for (const auto& c : colonnes_) {
    ajouterU32(out, enU32(c.nom.size()));
    out += c.nom;
  }
  // With a single column named "id" the header takes 4 + 4 + 4 + 4 + 2 = 18 bytes, so 6 zero bytes
  // bring the first column to offset 24.
  aligner(out);
  for (auto& c : colonnes_) {
    ecrireColonne(out, c);
    c = Colonne{};  // its memory back before the next column is written
  }
  return out;
}

void ColonnesBinaires::ecrireColonne(std::string& out, const Colonne& c) const {
  const std::size_t n = c.genres.size();
  std::size_t compte[5] = {};
  bool entiers32 = true;
  for (std::size_t r = 0; r < n; ++r) {
    ++compte[c.genres[r]];
    if (c.genres[r] == kEntier) {
      const auto v = static_cast<std::int64_t>(c.bits[r]);
      // One integer such as 2147483648 is enough to rule out the i32 form; a column of numbers
      // then goes out as doubles.
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        entiers32 = false;
    }
  }
  const std::size_t nonNulles = n - compte[kNul];
  // Integers and reals together are not a mix. With 3 integers and 1 real, 4 equals nonNulles; one
  // more text makes nonNulles 5, which neither the 4 numbers nor the 1 text equals. A blob has the
  // same effect, as it is in neither count.
  const bool melangee = compte[kEntier] + compte[kReel] != nonNulles && compte[kTexte] != nonNulles;
  // A mixed column's JSON says null itself.
  // An all-null column says so by its kind alone.
  const bool nulles = compte[kNul] > 0 && !melangee && nonNulles > 0;
  // Four u32 make 16 bytes, so the sections that follow stay aligned without padding.
  auto entete = [&](GenreColonne genre, std::uint32_t a = 0, std::uint32_t b = 0) {
    ajouterU32(out, static_cast<std::uint32_t>(genre));
    ajouterU32(out, nulles ? kAvecNulles : 0);
    ajouterU32(out, a);
    ajouterU32(out, b);
  };
  auto debutOctets = [&](std::size_t r) -> std::size_t { return r == 0 ? 0 : c.finOctets[r - 1]; };

  // Must be tested first: with no value at all, 0 == 0 would let the column pass for integers just
  // below.
  if (nonNulles == 0) {
    entete(GenreColonne::kNulle);
    return;
  }
  if (compte[kEntier] == nonNulles && entiers32) {
    entete(GenreColonne::kEntiers);
    std::vector<std::int32_t> valeurs(n);
    // A null row has bits at 0 and fills its place with 0; only the mask written at the end tells
    // it from a true 0.
    for (std::size_t r = 0; r < n; ++r) valeurs[r] = static_cast<std::int32_t>(c.bits[r]);
    ajouterTableau(out, valeurs);
  } else if (compte[kEntier] + compte[kReel] == nonNulles) {
    entete(GenreColonne::kReels);
    std::vector<double> valeurs(n);
    for (std::size_t r = 0; r < n; ++r) {
      // Goes back through the signed type: -1 is held as 2^64 - 1, which converted directly would
      // give about 1.8e19.
      if (c.genres[r] == kEntier)
        valeurs[r] = static_cast<double>(static_cast<std::int64_t>(c.bits[r]));
      else if (c.genres[r] == kReel)
        valeurs[r] = std::bit_cast<double>(c.bits[r]);
    }
    ajouterTableau(out, valeurs);
  } else if (compte[kTexte] == nonNulles) {
    // Repeated texts (states, the card of each review, dates) are sent once
    // each: the page then makes one string per distinct text, not per row.
    std::unordered_map<std::string_view, std::uint32_t> distincts;
    // A null row keeps index 0, a valid index that the mask overrides.
    std::vector<std::uint32_t> indexes(n, 0);
    bool dico = true;
    for (std::size_t r = 0; r < n && dico; ++r) {
      if (c.genres[r] != kTexte) continue;
      std::string_view texte(c.octets.data() + debutOctets(r), c.finOctets[r] - debutOctets(r));
      auto [it, neuf] = distincts.try_emplace(texte, static_cast<std::uint32_t>(distincts.size()));
      indexes[r] = it->second;
      // Gives up once more than half of the texts are distinct: among 10 texts the sixth distinct
      // one stops the loop, as 6 * 2 > 10. A column with a single text therefore goes out as
      // kTextes.
      if (neuf && distincts.size() * 2 > nonNulles) dico = false;
    }
    if (dico) {
      std::vector<std::string_view> textes(distincts.size());
      std::vector<std::size_t> unites(distincts.size());
      for (std::size_t r = 0; r < n; ++r) {
        if (c.genres[r] != kTexte) continue;
        textes[indexes[r]] =
            std::string_view(c.octets.data() + debutOctets(r), c.finOctets[r] - debutOctets(r));
        unites[indexes[r]] = c.bits[r];
      }
      std::vector<std::uint32_t> offsets(textes.size() + 1, 0);
      std::size_t octets = 0;
      for (std::size_t k = 0; k < textes.size(); ++k) {
        // Offsets count UTF-16 units while octets counts bytes: for "é" and "ab" the offsets are
        // 0, 1, 3 and octets is 4.
        offsets[k + 1] = enU32(offsets[k] + unites[k]);
        octets += textes[k].size();
      }
      entete(GenreColonne::kDico, enU32(textes.size()), enU32(octets));
      ajouterTableau(out, offsets);
      for (auto texte : textes) out += texte;
      aligner(out);
      ajouterTableau(out, indexes);
    } else {
      std::vector<std::uint32_t> offsets(n + 1, 0);
      // A null row repeats the offset before it: "ab", null, "c" give 0, 2, 2, 3.
      for (std::size_t r = 0; r < n; ++r)
        offsets[r + 1] = enU32(offsets[r] + (c.genres[r] == kTexte ? c.bits[r] : 0));
      entete(GenreColonne::kTextes, enU32(c.octets.size()));
      ajouterTableau(out, offsets);
      out += c.octets;
      aligner(out);
    }
  } else {
    // Kinds mixed in one column, or blobs: the column as db_query writes it.
    std::string json = "[";
    for (std::size_t r = 0; r < n; ++r) {
      if (r) json.push_back(',');
      const std::size_t debut = debutOctets(r);
      switch (c.genres[r]) {
        case kNul:
          json += "null";
          break;
        case kEntier: {
          char buf[24];
          auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(c.bits[r]));
          json.append(buf, fin);
          break;
        }
        case kReel: {
          char buf[32];
          // Gives the shortest digits that read back as the same double. ajouterLigne has already
          // turned infinities into nulls, so "inf", which JSON lacks, cannot appear.
          auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, std::bit_cast<double>(c.bits[r]));
          json.append(buf, fin);
          break;
        }
        case kTexte:
          appendJsonString(json, std::string_view(c.octets.data() + debut, c.finOctets[r] - debut));
          break;
        case kBlob:
          json.push_back('[');
          for (std::size_t b = debut; b < c.finOctets[r]; ++b) {
            if (b > debut) json.push_back(',');
            // Through unsigned char, so that byte FF is written 255 and not -1.
            json += std::to_string(static_cast<unsigned char>(c.octets[b]));
          }
          json.push_back(']');
          break;
      }
    }
    json.push_back(']');
    // The header carries the list's length, which is why the list is built apart before anything
    // of this column reaches out.
    entete(GenreColonne::kJson, enU32(json.size()));
    out += json;
    aligner(out);
  }
  if (nulles) {
    std::vector<std::uint8_t> masque(n);
    for (std::size_t r = 0; r < n; ++r) masque[r] = c.genres[r] == kNul ? 1 : 0;
    ajouterTableau(out, masque);
  }
}

}  // namespace orbilane
