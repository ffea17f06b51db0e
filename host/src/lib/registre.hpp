// The command registry: names, argument specs, execution classes, and the
// dispatch that every shell (window or loopback) goes through.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "commande.hpp"

namespace orbilane {

class Host;
class Execution;

using Completion = std::function<void(Outcome)>;

class Registry {
 public:
  // execution: where the async classes run and how answers get back to the
  // main loop (not owned; it outlives every call).
  explicit Registry(Execution& execution) : execution_(execution) {}

  void add(Command command);
  const Command* find(const std::string& name) const;
  std::vector<std::string> names() const;

  // Decodes and runs a call. Interface-thread commands complete before this
  // returns; async ones complete later on the main loop.
  void dispatch(const std::string& name, const Json& args, Host& host, Completion done) const;

  // Parses a bridge message {"cmd": NAME, "args": {...}} and dispatches it.
  void dispatchMessage(std::string_view message, Host& host, Completion done) const;

 private:
  void dispatchTree(const Command* command, const std::string& name, const Json& args, Host& host,
                    Completion done) const;
  Execution& execution_;
  std::map<std::string, Command> commands_;
};

// Runs a body and turns whatever it throws into a failure text.
Outcome runBody(const Command& command, const Args& args, Host& host);

}  // namespace orbilane
