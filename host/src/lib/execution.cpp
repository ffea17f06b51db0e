/*
 * Runs tasks on two GLib thread pools and carries closures back to the thread that turns the main
 * context. Tasks travel as heap copies of a std::function, since GLib passes only a pointer.
 * runOnMainLoop adds a bounded wait on top of onMainLoop.
 */
#include "execution.hpp"

#include <condition_variable>
#include <mutex>

namespace orbilane {

namespace {

void runTask(gpointer data, gpointer) {
  // Takes over the copy that submit allocated, so it is freed once the task has run.
  std::unique_ptr<Execution::Task> task(static_cast<Execution::Task*>(data));
  (*task)();
}

gboolean runOnce(gpointer data) {
  (*static_cast<Execution::Task*>(data))();
  return G_SOURCE_REMOVE;
}

void deleteTask(gpointer data) {
  delete static_cast<Execution::Task*>(data);
}

}  // namespace

Execution::Execution(GMainContext* context)
    : context_(context ? g_main_context_ref(context) : g_main_context_ref(g_main_context_default())) {
  async_ = g_thread_pool_new(runTask, nullptr, 2, FALSE, nullptr);
  workers_ = g_thread_pool_new(runTask, nullptr, 8, FALSE, nullptr);
}

Execution::~Execution() {
  // Waits for queued tasks so that none outlives the state it refers to.
  g_thread_pool_free(async_, FALSE, TRUE);
  g_thread_pool_free(workers_, FALSE, TRUE);
  // Released after both pools have drained, since a finishing task may still attach a source to
  // it.
  g_main_context_unref(context_);
}

void Execution::submit(ExecClass exec, Task task) {
  auto* pool = exec == ExecClass::AsyncWorker ? workers_ : async_;
  g_thread_pool_push(pool, new Task(std::move(task)), nullptr);
}

void Execution::onMainLoop(Task fn) {
  // Always through a source: g_main_context_invoke would run fn right here
  // on a worker that happens to acquire an idle main context.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  // GLib calls deleteTask when the source is destroyed, so the task is freed even if it was never
  // dispatched.
  g_source_set_callback(source, runOnce, new Task(std::move(fn)), deleteTask);
  g_source_attach(source, context_);
  g_source_unref(source);
}

bool Execution::runOnMainLoop(Task fn, std::chrono::milliseconds timeout) {
  // Waiting here would block the very thread that has to run fn, so it runs at once and timeout
  // does not apply.
  if (g_main_context_is_owner(context_)) {
    fn();
    return true;
  }
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
  };
  // Owned by both sides: after a timeout the caller leaves, while the queued closure may still run
  // and write here.
  auto shared = std::make_shared<Shared>();
  onMainLoop([shared, fn = std::move(fn)] {
    fn();
    std::lock_guard lock(shared->mutex);
    shared->finished = true;
    shared->done.notify_all();
  });
  std::unique_lock lock(shared->mutex);
  return shared->done.wait_for(lock, timeout, [&] { return shared->finished; });
}

}  // namespace orbilane
