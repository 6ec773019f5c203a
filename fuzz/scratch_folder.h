#pragma once
// A folder of the harness's own for the life of the process, removed when it ends normally.

#include <filesystem>
#include <string>

namespace evac::fuzz {

class ScratchFolder {
 public:
  // Under /dev/shm where there is one (files in memory are quicker), else the temporary folder.
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace evac::fuzz
