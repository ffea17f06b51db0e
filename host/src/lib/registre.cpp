#include "registre.hpp"

#include <simdjson.h>

#include <stdexcept>

#include "execution.hpp"
#include "limites_pont.hpp"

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
// from one message to the next. A call takes it out of this slot while it
// runs: a body that turns the main loop meanwhile sees the next message get
// a parser of its own, and an async body keeps the one its arguments live in.
std::unique_ptr<simdjson::dom::parser>& parserSlot() {
  thread_local std::unique_ptr<simdjson::dom::parser> slot;
  return slot;
}

// Whether the message nests lists and objects deeper than `max`, counted on
// its bytes before any parser sees it: the tree parser of the fallback below
// recurses once per level, and a body of a hundred thousand "[" overflows
// the stack. Brackets inside strings do not count.
bool tooDeep(std::string_view message, std::size_t max) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

// A command name as a failure text shows it: a name of megabytes is cut, on
// a character boundary, with an ellipsis.
std::string shownName(std::string_view name) {
  constexpr std::size_t kShown = 64;
  if (name.size() <= kShown) return std::string(name);
  std::size_t end = kShown;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return std::string(name.substr(0, end)) + "…";
}

const JsonElement& emptyArgs() {
  static simdjson::dom::parser parser;
  static const JsonElement empty = parser.parse(std::string_view("{}")).value();
  return empty;
}

}  // namespace

void Registry::add(Command command) {
  auto name = command.name;
  if (command.deferred && command.exec != ExecClass::InterfaceThread)
    throw std::logic_error("deferred bodies run on the interface thread only: " + name);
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

void Registry::dispatch(const std::string& name, const Json& args, Host& host, Completion done) const {
  Json message = {{"cmd", name}, {"args", args}};
  dispatchMessage(message.dump(-1, ' ', false, Json::error_handler_t::replace), host, std::move(done));
}

void Registry::run(const Command& command, const JsonElement& args,
                   std::unique_ptr<simdjson::dom::parser>& parser, Host& host, Completion done) const {
  if (auto problem = checkArgs(command, args)) {
    done(Outcome::failure(*problem));
    return;
  }
  if (command.exec == ExecClass::InterfaceThread && !command.deferred) {
    done(runBody(command, Args(args), host));
    return;
  }
  // The body runs after this returns: its arguments keep their parser.
  Args decoded(args, std::shared_ptr<const simdjson::dom::parser>(std::move(parser)));
  if (command.deferred) {
    try {
      command.deferred(decoded, host, done);
    } catch (const std::exception& e) {
      done(Outcome::failure(e.what()));
    }
    return;
  }
  execution_->submit(
      command.exec, [this, &command, decoded = std::move(decoded), &host, done = std::move(done)]() mutable {
        Outcome outcome = runBody(command, decoded, host);
        execution_->onMainLoop(
            [outcome = std::move(outcome), done = std::move(done)]() mutable { done(std::move(outcome)); });
      });
}

void Registry::dispatchMessage(std::string_view message, Host& host, Completion done) const {
  if (tooDeep(message, kProfondeurMessageMax)) {
    done(Outcome::failure(formatText("message invalide : plus de {} niveaux d'imbrication",
                                     {std::to_string(kProfondeurMessageMax)})));
    return;
  }
  std::unique_ptr<simdjson::dom::parser> parser = std::move(parserSlot());
  if (!parser) parser = std::make_unique<simdjson::dom::parser>();
  auto parsed = parser->parse(simdjson::padded_string(message));
  if (parsed.error()) {
    // simdjson refuses integers beyond 64 bits, which the tree parser reads
    // as floating-point numbers: such a message is written again in those
    // terms and parsed once more.
    Json tree = Json::parse(message, nullptr, false);
    if (!tree.is_discarded())
      parsed =
          parser->parse(simdjson::padded_string(tree.dump(-1, ' ', false, Json::error_handler_t::replace)));
  }
  std::optional<JsonElement> name;
  if (!parsed.error()) name = field(parsed.value_unsafe(), "cmd");
  if (!name || !name->is_string()) {
    done(Outcome::failure(kBadMessage));
  } else {
    const std::string commandName{std::string_view(*name)};
    const Command* command = find(commandName);
    if (command == nullptr)
      done(Outcome::failure("command " + shownName(commandName) + " not found"));
    else
      run(*command, field(parsed.value_unsafe(), "args").value_or(emptyArgs()), parser, host,
          std::move(done));
  }
  // Back for the next message, unless a body kept it or another call put
  // its own there meanwhile.
  if (parser && !parserSlot()) parserSlot() = std::move(parser);
}

}  // namespace orbilane
