// The command registry: names, argument specs, execution classes, and the
// dispatch that every shell (window or loopback) goes through.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "commande.hpp"

namespace orbilane {

class Host;
class Execution;

using Completion = std::function<void(Outcome)>;

class Registry {
 public:
  // execution: where the async classes run and how answers get back to the
  // main loop. Not owned: the host hands its own before constructing it.
  explicit Registry(Execution* execution) : execution_(execution) {}

  void add(Command command);
  const Command* find(const std::string& name) const;
  std::vector<std::string> names() const;

  // Parses a bridge message {"cmd": NAME, "args": {...}}, checks and runs
  // the call. Interface-thread commands complete before this returns; async
  // ones complete later on the main loop.
  void dispatchMessage(std::string_view message, Host& host, Completion done) const;

  // The same call from C++ (tests, the host's own calls): written as the
  // message the bridge would carry, so that it takes the same path.
  void dispatch(const std::string& name, const Json& args, Host& host, Completion done) const;

 private:
  void run(const Command& command, const JsonElement& args, std::unique_ptr<simdjson::dom::parser>& parser,
           Host& host, Completion done) const;
  Execution* execution_;
  std::map<std::string, Command> commands_;
};

// Runs a body and turns whatever it throws into a failure text.
Outcome runBody(const Command& command, const Args& args, Host& host);

}  // namespace orbilane
