#pragma once
// Named materials, so that content can say "material": "DeadZombie" and every renderer that does
// shares one Material. Files live in a folder as <Name>.json (see Material::Load) and are read on
// first use.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/loop/engine.h"
#include "engine/render/material.h"

namespace engine {

class MaterialLibrary : public System {
 public:
  explicit MaterialLibrary(Engine&) {}

  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  // The material of that name: added in code, or read from <folder>/<name>.json. Throws
  // std::invalid_argument ("Materials/Name.json: field: what") when it is missing or broken.
  std::shared_ptr<Material> Get(std::string_view name);
  void Add(std::string name, std::shared_ptr<Material> material);

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace engine
