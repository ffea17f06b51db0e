// Opening files and addresses in the system's own applications, and showing
// files in the file browser, within the rules the windows are granted.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orbilane {

class Host;

// Web, mail and telephone addresses only.
bool adresseOuvrable(const std::string& url);

// Launches the default handler of uri. When ORBILANE_OUVREUR_ESSAI names a
// file, appends "ouvrir URI" to it instead (tests never start applications).
void lancerAdresse(const std::string& uri);

// org.freedesktop.FileManager1.ShowItems, else the first item's folder.
void revelerDansLeNavigateur(const std::vector<std::filesystem::path>& chemins);

void registerServiceCommands(Host& host);

}  // namespace orbilane
