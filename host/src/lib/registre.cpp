#include "registre.hpp"

#include <stdexcept>

#include "execution.hpp"
#include "hote.hpp"

namespace orbilane {

void Registry::add(Command command) {
  auto name = command.name;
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
  try {
    return Outcome::success(command.body(args, host).json);
  } catch (const CommandError& e) {
    return Outcome::failure(e.what());
  } catch (const std::exception& e) {
    return Outcome::failure(e.what());
  } catch (...) {
    return Outcome::failure("échec inattendu de la commande " + command.name);
  }
}

void Registry::dispatch(const std::string& name, const Json& args, Host& host, Completion done) const {
  const Command* command = find(name);
  if (command == nullptr) {
    done(Outcome::failure("command " + name + " not found"));
    return;
  }
  if (auto problem = checkArgs(*command, args)) {
    done(Outcome::failure(*problem));
    return;
  }
  Args decoded(args.is_object() ? args : Json::object());
  if (command->exec == ExecClass::InterfaceThread) {
    done(runBody(*command, decoded, host));
    return;
  }
  host.execution.submit(
      command->exec, [command, decoded = std::move(decoded), &host, done = std::move(done)]() mutable {
        Outcome outcome = runBody(*command, decoded, host);
        host.execution.onMainLoop(
            [outcome = std::move(outcome), done = std::move(done)]() mutable { done(std::move(outcome)); });
      });
}

void Registry::dispatchMessage(std::string_view message, Host& host, Completion done) const {
  Json parsed = Json::parse(message, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    done(Outcome::failure("message invalide : JSON attendu {\"cmd\": …, \"args\": {…}}"));
    return;
  }
  auto cmd = parsed.find("cmd");
  if (cmd == parsed.end() || !cmd->is_string()) {
    done(Outcome::failure("message invalide : champ \"cmd\" manquant"));
    return;
  }
  auto args = parsed.find("args");
  dispatch(cmd->get<std::string>(), args == parsed.end() ? Json::object() : *args, host, std::move(done));
}

}  // namespace orbilane
