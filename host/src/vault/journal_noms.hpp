// The names a device journal accepts, for device folders and files alike.
#pragma once

#include <string>
#include <string_view>

namespace orbilane {

// nom_sur: 1 to 120 bytes of ASCII letters, digits, "-", "." and "_", not
// beginning with "." (so never a hidden file, never a path).
bool nomDeJournalSur(std::string_view name);

// A name that passed the rule; the journal's file functions take only these,
// so no unchecked text ever becomes part of a path.
class NomDeJournal {
 public:
  // Throws CommandError "nom de journal refusé : {}".
  static NomDeJournal verifier(std::string_view name);
  const std::string& texte() const { return texte_; }

 private:
  explicit NomDeJournal(std::string texte) : texte_(std::move(texte)) {}
  std::string texte_;
};

}  // namespace orbilane
