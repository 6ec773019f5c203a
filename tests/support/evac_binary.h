#pragma once
// The built evac executable, run as a player or a tool would run it: its own arguments, byte for
// byte (no shell in between), standard error kept, and the trace read back.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace evac::test {

struct EvacRun {
  int exitCode = -1;                  // -1 when it did not exit normally (a crash)
  std::vector<nlohmann::json> trace;  // the lines of --trace FILE, when it was asked for
  bool traceIsJson = true;            // false when a line does not parse
  std::string errors;                 // standard error
};

// Runs evac with `arguments`; `trace`, when set, is added as --trace and read afterwards.
// `environment` holds extra NAME=VALUE entries.
EvacRun RunEvac(const std::vector<std::string>& arguments, const std::filesystem::path& trace = {},
                const std::vector<std::string>& environment = {});

}  // namespace evac::test
