// The evac executable: parses the command line and runs the game, in a window or headless.
#include "main/options.h"
#include "main/run.h"

int main(int argc, char** argv) {
  const evac::ParseResult parsed = evac::ParseCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  return evac::Run(*parsed.options);
}
