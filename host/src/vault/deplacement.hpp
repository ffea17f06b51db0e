// Moving the open vault's folder in place (another name, another parent
// folder) and copying it to another folder.
#pragma once

#include <filesystem>

namespace orbilane {

class Host;

// refuser_si_icloud: a vault in iCloud Drive, or a target there, is managed
// by the iCloud setting. Throws CommandError.
void refuserSiICloud(const std::filesystem::path& racine, const std::filesystem::path& cible);

// vault_rename and vault_move_to.
void registerDeplacementCommands(Host& host);

// vault_migrate.
void registerMigrationCommands(Host& host);

}  // namespace orbilane
