#pragma once
// The parameters of an analytics event: named 32-bit integers and strings, kept in the order they
// were added. Adding a key again replaces its value in its first place.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<int32_t, std::string>;

class AnalyticsParams {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsParams() = default;
  AnalyticsParams(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.first, e.second);
  }

  AnalyticsParams& Add(std::string key, int32_t value) { return Set(std::move(key), value); }
  AnalyticsParams& Add(std::string key, std::string value) {
    return Set(std::move(key), std::move(value));
  }
  AnalyticsParams& Add(std::string key, const char* value) {
    return Set(std::move(key), std::string(value));
  }

  const std::vector<Entry>& Entries() const { return entries_; }
  size_t Size() const { return entries_.size(); }
  bool operator==(const AnalyticsParams&) const = default;

 private:
  AnalyticsParams& Set(std::string key, AnalyticsValue value) {
    for (Entry& e : entries_) {
      if (e.first == key) {
        e.second = std::move(value);
        return *this;
      }
    }
    entries_.emplace_back(std::move(key), std::move(value));
    return *this;
  }

  std::vector<Entry> entries_;
};

}  // namespace engine
