// The managed vault state: one lock around the optional open vault. Every
// command that works on the vault goes through it.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

#include "lib/commande.hpp"
#include "vault/connexion.hpp"

namespace orbilane {

inline constexpr const char* kVaultNotOpen = "vault non ouvert";
inline constexpr const char* kPoisonedLock = "poisoned lock: another task failed inside";

struct Inner {
  std::filesystem::path root;
  std::optional<std::filesystem::path> memo;  // fichier_memo
  Connexion connection;
};

class VaultState {
 public:
  using RootGuard = std::function<void(Inner&)>;

  // Installed once at start-up: makes sure the root still exists before a
  // command uses it (and follows a vault that moved behind our back).
  void setRootGuard(RootGuard guard) { guard_ = std::move(guard); }

  // The lock held for the whole call; fn gets the slot itself, open or not
  // (for the commands that open, replace or report the vault).
  template <class F>
  auto withLock(F&& fn) {
    std::unique_lock lock(mutex_);
    if (poisoned_) throw CommandError(kPoisonedLock);
    try {
      return fn(slot_);
    } catch (const CommandError&) {
      throw;
    } catch (...) {
      // An unexpected failure while holding the lock leaves the state in an
      // unknown shape: refuse every later use, as a poisoned mutex would.
      poisoned_ = true;
      throw;
    }
  }

  // The lock held for the whole call; fn gets the open vault.
  template <class F>
  auto withVault(F&& fn) {
    return withLock([&](std::optional<Inner>& slot) {
      if (!slot) throw CommandError(kVaultNotOpen);
      if (guard_) guard_(*slot);
      return fn(*slot);
    });
  }

  // The lock held only long enough to read the root.
  std::filesystem::path root() {
    return withVault([](Inner& inner) { return inner.root; });
  }

  bool poisoned() const { return poisoned_; }

 private:
  std::mutex mutex_;
  std::atomic<bool> poisoned_{false};
  std::optional<Inner> slot_;
  RootGuard guard_;
};

}  // namespace orbilane
