#pragma once
// The error of a broken content file. Its message names the file and the field:
// "Templates/Runner.json: Runner.RunnerView.speed: expected a number, got a string".

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string field, const std::string& what);

  const std::string& File() const { return file_; }
  const std::string& Field() const { return field_; }  // empty when the whole file is at fault

 private:
  std::string file_;
  std::string field_;
};

}  // namespace engine
