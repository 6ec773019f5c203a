/*
 * Starts the game binary as a child process, waits for it to end, and returns its exit code, error
 * output and parsed trace. Standard output is discarded.
 */
#include "tests/support/evac_binary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

extern char** environ;

namespace evac::test {

EvacRun RunEvac(const std::vector<std::string>& arguments, const std::filesystem::path& trace,
                const std::vector<std::string>& environment) {
  std::vector<std::string> args{EVAC_BINARY};
  args.insert(args.end(), arguments.begin(), arguments.end());
  if (!trace.empty()) args.insert(args.end(), {"--trace", trace.string()});
  std::vector<char*> argv;
  // These pointers refer into the strings of `args`, which must not change until the spawn is
  // done; the same holds for `env` below.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The caller's entries come before the inherited ones, so a lookup that takes the first match
  // finds the caller's value.
  std::vector<std::string> env(environment);
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // A file, unlike a pipe, cannot fill up and block the child while this process waits for it.
  std::FILE* errors = std::tmpfile();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fileno(errors), STDERR_FILENO);
  pid_t pid = 0;
  EvacRun run;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // After a failed spawn or a death by signal, `exitCode` keeps its initial value.
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.exitCode = WEXITSTATUS(status);

  std::rewind(errors);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, errors)) > 0;)
    run.errors.append(buffer, n);
  std::fclose(errors);

  if (!trace.empty()) {
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      // With exceptions off, a bad line becomes a discarded value. It is still stored, so trace
      // positions match the file's lines.
      nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
      if (record.is_discarded()) run.traceIsJson = false;
      run.trace.push_back(std::move(record));
    }
  }
  return run;
}

}  // namespace evac::test
