#pragma once
namespace engine {
class ComponentRegistry;
// Canvases, rectangles, texts, images and buttons, as content documents name them.
void RegisterUiComponents(ComponentRegistry& registry);
}  // namespace engine
