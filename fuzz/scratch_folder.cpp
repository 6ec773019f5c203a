/*
 * Puts the name and the process id into the path, so processes running side by side do not share a
 * folder.
 */
#include "fuzz/scratch_folder.h"

#include <unistd.h>

namespace evac::fuzz {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& name) {
  std::error_code ec;
  const fs::path base =
      fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  path_ = base / ("evac-fuzz-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(path_, ec);
  // Throws on failure, unlike the removals, whose errors are ignored.
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace evac::fuzz
