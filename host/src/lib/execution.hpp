// The two worker pools behind the async execution classes, and the way back
// to the main loop, where every answer is delivered.
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "commande.hpp"

namespace orbilane {

class Execution {
 public:
  using Task = std::function<void()>;

  // context: the main loop's context (nullptr = the default one).
  explicit Execution(GMainContext* context = nullptr);
  ~Execution();
  Execution(const Execution&) = delete;
  Execution& operator=(const Execution&) = delete;

  void submit(ExecClass exec, Task task);
  // Queues fn to run on the main loop thread.
  void onMainLoop(Task fn);
  // Runs fn on the main loop and waits for it at most timeout; nothing when
  // it did not answer in time (or when called from the main loop, runs it).
  bool runOnMainLoop(Task fn, std::chrono::milliseconds timeout);
  GMainContext* context() const { return context_; }

 private:
  GMainContext* context_;
  GThreadPool* async_ = nullptr;
  GThreadPool* workers_ = nullptr;
};

}  // namespace orbilane
