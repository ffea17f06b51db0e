/*
 * Decides which names may become part of a journal path. NomDeJournal's constructor is private, so
 * verifier is the way to make one from text, and holding one proves the check was passed.
 */
#include "journal_noms.hpp"

#include "lib/commande.hpp"

namespace orbilane {

namespace {

bool caractereAdmis(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}

}  // namespace

bool nomDeJournalSur(std::string_view name) {
  if (name.empty() || name.size() > 120 || name.front() == '.') return false;
  for (char c : name)
    if (!caractereAdmis(c)) return false;
  return true;
}

NomDeJournal NomDeJournal::verifier(std::string_view name) {
  if (!nomDeJournalSur(name)) throw CommandError(formatText("nom de journal refusé : {}", {name}));
  return NomDeJournal(std::string(name));
}

}  // namespace orbilane
