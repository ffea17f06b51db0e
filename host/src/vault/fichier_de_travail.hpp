// The ".part" files the program writes before renaming them over their
// target carry a mark of their own (an extended attribute), set before their
// first byte and taken off just before the rename. Listings skip a marked
// file, and opening a vault removes the marked files a killed process left;
// a student's own "x.part" has no mark and stays a file like any other.
// Where the disk keeps no extended attributes, nothing is marked: working
// files then show, as any file.
#pragma once

#include <filesystem>
#include <string_view>

namespace orbilane {

void marquerFichierDeTravail(int fd);
// By name, for a working file left after a failed rename.
void marquerFichierDeTravail(const std::filesystem::path& chemin);
void demarquerFichierDeTravail(int fd);

// A name ending in ".part" whose file carries the mark (links not followed).
bool estFichierDeTravail(const std::filesystem::path& chemin);

// Removes every working file below the folder (links not followed); failures
// are ignored, a file left behind stays hidden.
void retirerFichiersDeTravail(const std::filesystem::path& dossier);

}  // namespace orbilane
