#include "registre.hpp"

#include <simdjson.h>

#include <stdexcept>

#include "execution.hpp"

namespace orbilane {

namespace {

constexpr const char* kBadMessage = "message invalide : JSON attendu {\"cmd\": …, \"args\": {…}}";

template <class Run>
Outcome guarded(const Command& command, Run&& run) {
  try {
    return Outcome::success(run().json);
  } catch (const CommandError& e) {
    return Outcome::failure(e.what());
  } catch (const std::exception& e) {
    return Outcome::failure(e.what());
  } catch (...) {
    return Outcome::failure("échec inattendu de la commande " + command.name);
  }
}

// Messages are decoded on the main loop thread; the parser keeps its buffers
// from one message to the next.
simdjson::dom::parser& messageParser() {
  thread_local simdjson::dom::parser parser;
  return parser;
}

const simdjson::dom::element& emptyArgs() {
  thread_local simdjson::dom::parser parser;
  thread_local simdjson::dom::element empty = parser.parse(std::string_view("{}")).value_unsafe();
  return empty;
}

}  // namespace

void Registry::add(Command command) {
  auto name = command.name;
  if ((command.raw || command.deferred) && command.exec != ExecClass::InterfaceThread)
    throw std::logic_error("raw bodies run on the interface thread only: " + name);
  if (!commands_.emplace(name, std::move(command)).second)
    throw std::logic_error("command registered twice: " + name);
}

const Command* Registry::find(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, command] : commands_) out.push_back(name);
  return out;
}

Outcome runBody(const Command& command, const Args& args, Host& host) {
  return guarded(command, [&] { return command.body(args, host); });
}

Outcome runRaw(const Command& command, const simdjson::dom::element& args, Host& host) {
  if (auto problem = checkArgs(command, args)) return Outcome::failure(*problem);
  return guarded(command, [&] { return command.raw(args, host); });
}

void Registry::dispatch(const std::string& name, const Json& args, Host& host, Completion done) const {
  const Command* command = find(name);
  if (command && command->raw) {
    // The same path as a bridge message, so that both callers see one behaviour.
    auto parsed = messageParser().parse(args.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (!parsed.error()) {
      done(runRaw(*command, parsed.value_unsafe(), host));
      return;
    }
    if (!command->body) {
      done(Outcome::failure(kBadMessage));
      return;
    }
  }
  dispatchTree(command, name, args, host, std::move(done));
}

void Registry::dispatchTree(const Command* command, const std::string& name, const Json& args, Host& host,
                            Completion done) const {
  if (command == nullptr) {
    done(Outcome::failure("command " + name + " not found"));
    return;
  }
  if (auto problem = checkArgs(*command, args)) {
    done(Outcome::failure(*problem));
    return;
  }
  Args decoded(args.is_object() ? args : Json::object());
  if (command->deferred) {
    try {
      command->deferred(decoded, host, done);
    } catch (const std::exception& e) {
      done(Outcome::failure(e.what()));
    }
    return;
  }
  if (command->exec == ExecClass::InterfaceThread) {
    done(runBody(*command, decoded, host));
    return;
  }
  execution_.submit(
      command->exec, [this, command, decoded = std::move(decoded), &host, done = std::move(done)]() mutable {
        Outcome outcome = runBody(*command, decoded, host);
        execution_.onMainLoop(
            [outcome = std::move(outcome), done = std::move(done)]() mutable { done(std::move(outcome)); });
      });
}

void Registry::dispatchMessage(std::string_view message, Host& host, Completion done) const {
  auto parsed = messageParser().parse(simdjson::padded_string(message));
  if (parsed.error()) {
    // simdjson refuses integers beyond 64 bits, which the tree parser takes.
    Json tree = Json::parse(message, nullptr, false);
    auto cmd = tree.is_object() ? tree.find("cmd") : tree.end();
    if (tree.is_discarded() || !tree.is_object() || cmd == tree.end() || !cmd->is_string()) {
      done(Outcome::failure(kBadMessage));
      return;
    }
    auto args = tree.find("args");
    dispatch(cmd->get<std::string>(), args == tree.end() ? Json::object() : *args, host, std::move(done));
    return;
  }
  simdjson::dom::element root = parsed.value_unsafe();
  std::string_view name;
  if (!root.is_object() || root["cmd"].get(name) != simdjson::SUCCESS) {
    done(Outcome::failure(kBadMessage));
    return;
  }
  simdjson::dom::element args;
  if (root["args"].get(args) != simdjson::SUCCESS) args = emptyArgs();
  const std::string commandName(name);
  const Command* command = find(commandName);
  if (command && command->raw) {
    done(runRaw(*command, args, host));
    return;
  }
  dispatchTree(command, commandName, toJson(args), host, std::move(done));
}

}  // namespace orbilane
