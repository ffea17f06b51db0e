/*
 * Checks two rules on names with tables of cases: how a relative path is joined below the vault's
 * root or refused, and how the placeholder name of a file not yet downloaded from iCloud maps to
 * the real name and back. The paths need not exist.
 */
#include "vault/chemins.hpp"

#include <gtest/gtest.h>

#include "lib/commande.hpp"
#include "platform/placeholders.hpp"

namespace orbilane {
namespace {

// One path and its outcome; refuse tells how attendu is to be read.
struct CasJointure {
  const char* rel;
  const char* attendu;  // joined below the root, or the failure text
  bool refuse;
};

// Any .. part is refused, even in a/../b, which would stay below the root, and so is an absolute
// path that points inside it.
TEST(SafeJoin, ResoutOuRefuseSansToucherAuDisque) {
  const std::filesystem::path racine = "/coffre/Orbilane";
  const CasJointure cas[] = {
      {"./Cours/a.pdf", "/coffre/Orbilane/Cours/a.pdf", false},
      {"Cours/L1/a.pdf", "/coffre/Orbilane/Cours/L1/a.pdf", false},
      {"", "/coffre/Orbilane", false},
      {"a//b", "/coffre/Orbilane/a/b", false},
      {"../x", "remontée de dossier refusée : ../x", true},
      {"a/../b", "remontée de dossier refusée : a/../b", true},
      {"Cours/..", "remontée de dossier refusée : Cours/..", true},
      {"/etc", "chemin absolu refusé : /etc", true},
      {"/coffre/Orbilane/x", "chemin absolu refusé : /coffre/Orbilane/x", true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.rel);
    if (c.refuse) {
      try {
        safeJoin(racine, c.rel);
        ADD_FAILURE() << "accepté";
      } catch (const CommandError& e) {
        EXPECT_EQ(e.what(), std::string(c.attendu));
      }
    } else {
      EXPECT_EQ(safeJoin(racine, c.rel), std::filesystem::path(c.attendu));
    }
  }
}

// A placeholder needs the leading dot, the suffix and a name between them that does not itself
// start with a dot.
TEST(NomsDeSubstitution, ReconnaitLesFichiersPasEncoreTelecharges) {
  struct {
    const char* nom;
    const char* cible;  // nullptr: not a placeholder
  } cas[] = {
      {".poly.pdf.icloud", "poly.pdf"},
      {".a.icloud", "a"},
      {".ab.icloud", "ab"},
      {"..x.icloud", nullptr},
      {".icloud", nullptr},
      {"poly.pdf.icloud", nullptr},
      {".poly.pdf", nullptr},
      {".journal.zst.icloud", "journal.zst"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    auto cible = placeholderTarget(c.nom);
    EXPECT_EQ(isPlaceholderName(c.nom), c.cible != nullptr);
    if (c.cible) {
      ASSERT_TRUE(cible.has_value());
      EXPECT_EQ(*cible, c.cible);
      // The mapping must also work backwards: poly.pdf gives .poly.pdf.icloud again.
      EXPECT_EQ(placeholderNameFor(c.cible), c.nom);
    } else {
      EXPECT_FALSE(cible.has_value());
    }
  }
}

}  // namespace
}  // namespace orbilane
