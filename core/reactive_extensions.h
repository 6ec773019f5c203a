#pragma once
// Two small helpers: a delayed call on the main loop, and a plain dictionary that mirrors the
// additions and removals of an observable one.

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "core/disposable.h"
#include "core/observable_dictionary.h"

namespace evac {

// What CreateCachedDictionary returns, in this order; the caller owns both handles and disposing
// them stops the mirroring.
template <class K, class V>
struct CachedDictionary {
  std::shared_ptr<std::unordered_map<K, V>> dictionary;
  std::shared_ptr<IDisposable> addSubscription;
  std::shared_ptr<IDisposable> removeSubscription;
};

namespace ReactiveExtensions {

// Runs `action` once after `delay` of real time (slow motion does not stretch it), on the main
// loop. A zero or negative delay runs it at once and returns no handle (nullptr); otherwise
// disposing the handle before the delay ends cancels the call. An action that throws is written to
// the error log.
std::shared_ptr<IDisposable> DelayedCall(std::function<void()> action,
                                         std::chrono::milliseconds delay);
// The same with seconds, rounded to the nearest millisecond.
std::shared_ptr<IDisposable> DelayedCall(std::function<void()> action, float seconds);

// A plain copy of `source` that follows its later additions and removals. Replacements and
// clears are not followed. An added key that the copy already holds is an error
// (std::invalid_argument out of the source's Add).
template <class K, class V>
CachedDictionary<K, V> CreateCachedDictionary(ReadOnlyObservableDictionary<K, V>& source) {
  auto dictionary = std::make_shared<std::unordered_map<K, V>>(source.Count());
  for (const auto& [key, value] : source) dictionary->emplace(key, value);
  auto added = source.ObserveAdd([dictionary](const K& key, const V& value) {
    if (!dictionary->emplace(key, value).second) {
      throw std::invalid_argument("the cached dictionary already holds the added key");
    }
  });
  auto removed =
      source.ObserveRemove([dictionary](const K& key, const V&) { dictionary->erase(key); });
  return {dictionary, added, removed};
}

}  // namespace ReactiveExtensions

}  // namespace evac
