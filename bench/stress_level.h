#pragma once
// Stress levels made from a shipped level (StressBaseLevel): the same course, props and finish,
// with its groups of runners grown to N runners in all, each group keeping its share of the level's
// runners. A group is the records of one kind (type, start state, party) that stand together; a
// grown group stands in rows 0.9 apart across the street, as many as it needs, starting where
// the group started and running on towards the finish. A group that would reach into the next
// one pushes it on, keeping the gap the level had between them (at most kKeptGap), so the pack
// still starts just behind the crowd and the waiting groups still stand in the narrow places
// (the bridge with its crates, the last stretch before the finish) where the crowd bunches.
//
// The course is taken as straight, from the start crowd to the finish, as the shipped levels'
// longest one is; the rows are kept within kHalfWidth of its middle.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/shipped_levels.h"

namespace evac::bench {

namespace stress {

constexpr float kSpacing = 0.9f;       // between neighbours in a grown group; capsules are 0.8 wide
constexpr int kColumns = 11;           // across the street
constexpr float kHalfWidth = 4.5f;     // rows stay within this of the course's middle
constexpr float kJoinDistance = 2.5f;  // records this close (and of one kind) form a group
constexpr float kKeptGap = 8.0f;

struct Group {
  nlohmann::json kind;  // a record to copy for the members: type, state, party, rotation
  std::vector<glm::vec3> positions;
  float back = 0, front = 0, across = 0, height = 0;  // along and across the course
  int count = 0;
};

inline glm::vec3 Position(const nlohmann::json& record) {
  const auto& p = record.at("position");
  return {p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()};
}

inline bool SameKind(const nlohmann::json& a, const nlohmann::json& b) {
  return a.at("type") == b.at("type") && a.at("state") == b.at("state") &&
         a.at("party") == b.at("party");
}

// Where the course starts: the middle of the crowd that starts running towards the finish.
inline glm::vec3 CourseStart(const nlohmann::json& level) {
  glm::vec3 start(0.0f);
  int starters = 0;
  for (const auto& record : level.at("runners")) {
    if (record.at("state") == "rinning" && record.at("party") == 0) {
      start += Position(record);
      ++starters;
    }
  }
  return start / static_cast<float>(std::max(starters, 1));
}

// Records of one kind that stand within kJoinDistance of one another, in record order.
inline std::vector<Group> FindGroups(const nlohmann::json& runners) {
  std::vector<Group> groups;
  std::vector<int> groupOf(runners.size(), -1);
  for (size_t i = 0; i < runners.size(); ++i) {
    if (groupOf[i] >= 0) continue;
    groupOf[i] = static_cast<int>(groups.size());
    Group group{runners[i], {}, 0, 0, 0, 0, 0};
    std::vector<size_t> open{i};
    while (!open.empty()) {
      const size_t at = open.back();
      open.pop_back();
      group.positions.push_back(Position(runners[at]));
      for (size_t j = 0; j < runners.size(); ++j) {
        if (groupOf[j] >= 0 || !SameKind(runners[at], runners[j])) continue;
        if (glm::distance(Position(runners[at]), Position(runners[j])) > kJoinDistance) continue;
        groupOf[j] = groupOf[i];
        open.push_back(j);
      }
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

// Shares of `total` in proportion to the groups' sizes (largest remainder), at least one each.
inline void ShareOut(std::vector<Group>& groups, int total, size_t shipped) {
  std::vector<std::pair<double, size_t>> remainders;
  int given = 0;
  for (size_t i = 0; i < groups.size(); ++i) {
    const double exact = static_cast<double>(total) *
                         static_cast<double>(groups[i].positions.size()) /
                         static_cast<double>(shipped);
    groups[i].count = std::max(1, static_cast<int>(std::floor(exact)));
    given += groups[i].count;
    remainders.emplace_back(exact - std::floor(exact), i);
  }
  std::stable_sort(remainders.begin(), remainders.end(),
                   [](auto& a, auto& b) { return a.first > b.first; });
  for (size_t k = 0; given < total; k = (k + 1) % remainders.size(), ++given)
    ++groups[remainders[k].second].count;
}

}  // namespace stress

// The shipped level the stress levels grow: the one with the longest course, start to finish in a
// straight line. A level that turns a corner (the finish off to the side) has a shorter straight
// course than its path, so it is not taken: growing it along the straight line would stand its
// runners in the buildings.
inline ShippedLevel StressBaseLevel(const std::filesystem::path& content) {
  std::vector<ShippedLevel> levels = ShippedLevels(content);
  auto courseLength = [](const ShippedLevel& level) {
    const glm::vec3 along =
        stress::Position(level.document.at("finish")) - stress::CourseStart(level.document);
    return glm::length(glm::vec2(along.x, along.z));
  };
  return *std::max_element(levels.begin(), levels.end(),
                           [&](const ShippedLevel& a, const ShippedLevel& b) {
                             return courseLength(a) < courseLength(b);
                           });
}

// The shipped level's description with `total` runners.
inline nlohmann::json ScaleLevel(const nlohmann::json& level, int total) {
  using namespace stress;
  const nlohmann::json& runners = level.at("runners");
  std::vector<Group> groups = FindGroups(runners);
  ShareOut(groups, total, runners.size());

  const glm::vec3 start = CourseStart(level);
  const glm::vec3 finish = Position(level.at("finish"));
  glm::vec3 along(finish.x - start.x, 0.0f, finish.z - start.z);
  if (glm::length(along) < 1e-3f)
    throw std::runtime_error("the finish stands where the crowd starts");
  along = glm::normalize(along);
  const glm::vec3 across(along.z, 0.0f, -along.x);
  for (Group& group : groups) {
    group.back = std::numeric_limits<float>::max();
    group.front = std::numeric_limits<float>::lowest();
    for (const glm::vec3& p : group.positions) {
      group.back = std::min(group.back, glm::dot(p - start, along));
      group.front = std::max(group.front, glm::dot(p - start, along));
      group.across += glm::dot(p - start, across);
      group.height += p.y;
    }
    group.across /= static_cast<float>(group.positions.size());
    group.height /= static_cast<float>(group.positions.size());
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.back < b.back; });

  nlohmann::json grown = nlohmann::json::array();
  float placedFront = std::numeric_limits<float>::lowest();
  float shippedFront = std::numeric_limits<float>::lowest();
  for (const Group& group : groups) {
    const int columns = std::min(group.count, kColumns);
    const int rows = (group.count + columns - 1) / columns;
    const float halfWidth = 0.5f * kSpacing * static_cast<float>(columns - 1);
    const float middle = std::clamp(group.across, -kHalfWidth + halfWidth, kHalfWidth - halfWidth);
    float back = group.back;
    if (placedFront > std::numeric_limits<float>::lowest()) {
      const float gap = std::clamp(group.back - shippedFront, 1.0f, kKeptGap);
      back = std::max(back, placedFront + gap);
    }
    for (int k = 0; k < group.count; ++k) {
      const float a = back + kSpacing * static_cast<float>(k / columns);
      const float c = middle - halfWidth + kSpacing * static_cast<float>(k % columns);
      const glm::vec3 p = start + along * a + across * c;
      nlohmann::json record = group.kind;
      record["position"] = {std::round(p.x * 100) / 100, group.height, std::round(p.z * 100) / 100};
      grown.push_back(std::move(record));
    }
    placedFront = back + kSpacing * static_cast<float>(rows - 1);
    shippedFront = std::max(shippedFront, group.front);
  }
  nlohmann::json scaled = level;
  scaled["runners"] = std::move(grown);
  return scaled;
}

// A copy of the content folder at `out` whose only level is StressBaseLevel with `total`
// runners, on that level's scene.
inline void WriteStressContent(const std::filesystem::path& content,
                               const std::filesystem::path& out, int total) {
  namespace fs = std::filesystem;
  const ShippedLevel level = StressBaseLevel(content);
  fs::remove_all(out);
  fs::create_directories(out);
  fs::copy(content, out, fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(out / "Levels")) fs::remove(entry.path());
  std::ofstream(out / "Levels" / level.file.filename())
      << ScaleLevel(level.document, total).dump(1);
  const nlohmann::json build = ReadJson(content / "build.json");
  const auto& scenes = build.at("scenes");
  std::ofstream(out / "build.json")
      << nlohmann::json{{"scenes", {scenes.at(0), scenes.at(static_cast<size_t>(level.index) + 1)}}}
             .dump();
}

}  // namespace evac::bench
