#pragma once
// Plays an input script, with `press Name` aimed at the UI objects of the loaded scenes.

#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "engine/input/input_script.h"

namespace engine {

class Engine;

// The centre of the rectangle of the first active object with that name and a RectTransform,
// searching the loaded scenes depth first; nothing when there is none.
std::optional<glm::vec2> FindUiObjectCentre(Engine& engine, const std::string& name);

// Adds the script to the engine's input, starting with the next frame.
void PlayInputScript(Engine& engine, InputScript script);

}  // namespace engine
