#include "tests/support/kit_session.h"

#include <stdexcept>

namespace testing_support {

KitSession::KitSession(const std::string& script, kit::HeadlessOptions options) {
  std::vector<kit::ScriptEvent> events;
  kit::ScriptError error;
  if (!kit::ParseScript(script, &events, &error)) {
    throw std::invalid_argument("line " + std::to_string(error.line) + ": " + error.message);
  }
  // A caller's own trace takes the lines as they come (long runs); otherwise
  // they are kept for the test to read.
  if (!options.trace) options.trace = [this](const std::string& line) { lines_.push_back(line); };
  options.exit = [](int code) { throw ProcessExit{code}; };
  host_ = new kit::HeadlessHost(std::move(options), std::move(events));
  kit::InstallHost(host_);
}

KitSession::~KitSession() {
  kit::InstallHost(nullptr);
  delete host_;
}

std::vector<std::string> KitSession::Calls() const {
  std::vector<std::string> calls;
  for (const std::string& line : lines_) calls.push_back(line.substr(line.find(' ') + 1));
  return calls;
}

}  // namespace testing_support
