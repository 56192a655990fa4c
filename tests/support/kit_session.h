// The kit on a headless host inside a test process: keys from a script, the
// call log kept in memory, and the host's end of the process turned into an
// exception that the test can catch.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless_host.h"
#include "platform/kit.h"
#include "platform/script.h"

namespace testing_support {

// Names a parameterised case after the `name` field of its row.
struct RowName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

struct ProcessExit {
  int code;
};

class KitSession {
 public:
  explicit KitSession(const std::string& script = "", kit::HeadlessOptions options = {});
  ~KitSession();

  kit::HeadlessHost& host() { return *host_; }
  // Every log line so far, "NOW NAME ARGUMENTS" (none when the options
  // brought a trace of their own).
  const std::vector<std::string>& lines() const { return lines_; }
  // The same without the time stamps, so a test can state calls alone.
  std::vector<std::string> Calls() const;
  void ClearLog() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  kit::HeadlessHost* host_;
};

}  // namespace testing_support
