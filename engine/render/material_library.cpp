#include "engine/render/material_library.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

void MaterialLibrary::Add(std::string name, std::shared_ptr<Material> material) {
  materials_[std::move(name)] = std::move(material);
}

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) {
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  const std::filesystem::path file = folder_ / (std::string(name) + ".json");
  const std::string source = (folder_.filename() / file.filename()).string();
  std::ifstream in(file);
  if (!in) throw std::invalid_argument(source + ": material: no such material");
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::invalid_argument(source + ": material: " + e.what());
  }
  auto material = Material::Load(document, source);
  if (material->name.empty()) material->name = std::string(name);
  materials_.emplace(std::string(name), material);
  return material;
}

}  // namespace engine
