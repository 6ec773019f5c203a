/*
 * Builds the message from file, field and reason while the base is initialised, before both
 * strings are moved into members; an empty field is left out.
 */
#include "engine/content/content_error.h"

namespace engine {

namespace {
std::string Compose(const std::string& file, const std::string& field, const std::string& what) {
  return field.empty() ? file + ": " + what : file + ": " + field + ": " + what;
}
}  // namespace

ContentError::ContentError(std::string file, std::string field, const std::string& what)
    : std::runtime_error(Compose(file, field, what)),
      file_(std::move(file)),
      field_(std::move(field)) {}

}  // namespace engine
