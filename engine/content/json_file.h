#pragma once
// Reading content documents, within the content limits (content_limits.h). A syntax error becomes
// a ContentError whose field is the line and column of the fault ("Scenes/Street.json: line 4,
// column 12: syntax error ..."); a number out of range or nesting too deep names the field
// ("Levels/L1.json: runners[3].position[0]: the number 1e400 is out of range (line 9, column 20)").

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// `file` is the name the errors use (the path relative to the content folder).
nlohmann::json ParseJson(std::string_view text, const std::string& file);
nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& file);

// "a number", "a string"...: what a value is, for "expected X, got Y" messages.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace engine
