/*
 * Builds the shared state around one platform object, and lets a caller wait on an asynchronous
 * command by turning the main loop until the answer callback has fired.
 */
#include "hote.hpp"

#include <optional>

namespace orbilane {

Host::Host(std::unique_ptr<PlateformeICloud> p, GMainContext* context)
    : registry(&execution), plateforme(std::move(p)), fichiers(*plateforme), execution(context) {}

Outcome Host::call(const std::string& name, const Json& args) {
  std::optional<Outcome> answer;
  registry.dispatch(name, args, *this, [&answer](Outcome o) { answer = std::move(o); });
  while (!answer) g_main_context_iteration(execution.context(), TRUE);
  return std::move(*answer);
}

}  // namespace orbilane
