#pragma once
// Reads every level description of the content folder "Levels", in the folder's natural order
// (Level2 before Level10), which is the level numbering. The level scene of description k is
// build scene k + 1, so the build must list exactly one level scene per description.

#include <memory>
#include <string>
#include <vector>

#include "app/level_container.h"

namespace engine {
class Engine;
}

namespace evac {

// Throws engine::ContentError naming the file and the field: a broken description, no
// description at all, or a build whose level scenes do not match the descriptions.
std::vector<std::shared_ptr<const LevelContainer>> LoadLevelDescriptions(engine::Engine& engine);

// The names of the descriptions in level order ("Level1", ...); engine::ContentError when there
// is none.
std::vector<std::string> LevelDescriptionNames(engine::Engine& engine);

}  // namespace evac
