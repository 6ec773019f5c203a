/*
 * Hands out shared materials by name from a map that is filled by Add or, on the first Get of a
 * name, from a JSON file in the folder.
 */
#include "engine/render/material_library.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/content/content_limits.h"

namespace engine {

// Replaces an entry of the same name; renderers already holding the old material keep it.
void MaterialLibrary::Add(std::string name, std::shared_ptr<Material> material) {
  materials_[std::move(name)] = std::move(material);
}

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) {
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  const std::filesystem::path file = folder_ / (std::string(name) + ".json");
  const std::string source = (folder_.filename() / file.filename()).string();
  std::error_code ec;
  // With an error code the check returns false instead of throwing a filesystem error.
  if (!std::filesystem::is_regular_file(file, ec)) {
    throw std::invalid_argument(source + ": material: no such material");
  }
  JsonReadResult read = ReadBoundedJsonFile(file, content_limits::kJson);
  if (read.fault) throw std::invalid_argument(source + ": material: " + read.fault->Describe());
  const nlohmann::json document = std::move(read.value);
  auto material = Material::Load(document, source);
  if (material->name.empty()) material->name = std::string(name);
  // Reached only after a successful load, so a failed name is read again next time.
  materials_.emplace(std::string(name), material);
  return material;
}

}  // namespace engine
