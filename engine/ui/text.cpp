/*
 * Turns alignment words from content into enum values; matching is exact and case-sensitive, and
 * an unknown word gives nullopt for the caller to report.
 */
#include "engine/ui/text.h"

namespace engine {

std::optional<HorizontalAlignment> HorizontalAlignmentFromName(std::string_view name) {
  if (name == "left") return HorizontalAlignment::Left;
  if (name == "center") return HorizontalAlignment::Center;
  if (name == "right") return HorizontalAlignment::Right;
  return std::nullopt;
}

// The vertical centre is "middle"; "center" is refused here.
std::optional<VerticalAlignment> VerticalAlignmentFromName(std::string_view name) {
  if (name == "top") return VerticalAlignment::Top;
  if (name == "middle") return VerticalAlignment::Middle;
  if (name == "bottom") return VerticalAlignment::Bottom;
  return std::nullopt;
}

}  // namespace engine
