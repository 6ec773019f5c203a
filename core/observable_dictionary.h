#pragma once
// A dictionary that tells its subscribers about every change: an added pair, a removed pair, a
// replaced value and a clear. Notifications follow the channels' delivery rules (synchronous, in
// subscription order) and carry copies, so a subscriber may change the dictionary meanwhile.

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "core/disposable.h"
#include "core/subject.h"

namespace evac {

template <class K, class V>
class ReadOnlyObservableDictionary {
 public:
  using Map = std::unordered_map<K, V>;
  using PairAction = std::function<void(const K& key, const V& value)>;
  using ReplaceAction = std::function<void(const K& key, const V& oldValue, const V& newValue)>;

  virtual ~ReadOnlyObservableDictionary() = default;
  ReadOnlyObservableDictionary(const ReadOnlyObservableDictionary&) = delete;
  ReadOnlyObservableDictionary& operator=(const ReadOnlyObservableDictionary&) = delete;

  size_t Count() const { return map_.size(); }
  bool ContainsKey(const K& key) const { return map_.contains(key); }
  // The value of `key`, or nullptr.
  const V* Find(const K& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }
  typename Map::const_iterator begin() const { return map_.begin(); }
  typename Map::const_iterator end() const { return map_.end(); }

  // None of these delivers anything at subscription time.
  std::shared_ptr<IDisposable> ObserveAdd(PairAction action) {
    return added_.Subscribe(std::move(action));
  }
  std::shared_ptr<IDisposable> ObserveRemove(PairAction action) {
    return removed_.Subscribe(std::move(action));
  }
  std::shared_ptr<IDisposable> ObserveReplace(ReplaceAction action) {
    return replaced_.Subscribe(std::move(action));
  }
  std::shared_ptr<IDisposable> ObserveReset(std::function<void()> action) {
    return reset_.Subscribe(std::move(action));
  }

 protected:
  ReadOnlyObservableDictionary() = default;

  Map map_;
  Subject<K, V> added_;
  Subject<K, V> removed_;
  Subject<K, V, V> replaced_;
  Subject<> reset_;
};

template <class K, class V>
class ObservableDictionary final : public ReadOnlyObservableDictionary<K, V> {
 public:
  ObservableDictionary() = default;

  // Throws std::invalid_argument when `key` is already present, as any dictionary insertion.
  void Add(K key, V value) {
    if (this->map_.contains(key))
      throw std::invalid_argument("the key is already in the dictionary");
    this->map_.emplace(key, value);
    this->added_.Notify(key, value);
  }

  // Whether `key` was there.
  bool Remove(const K& key) {
    auto it = this->map_.find(key);
    if (it == this->map_.end()) return false;
    const K removedKey = it->first;
    const V removedValue = std::move(it->second);
    this->map_.erase(it);
    this->removed_.Notify(removedKey, removedValue);
    return true;
  }

  // Sets the value of `key`: a replacement when it is present, an addition otherwise.
  void Replace(K key, V value) {
    auto it = this->map_.find(key);
    if (it == this->map_.end()) {
      Add(std::move(key), std::move(value));
      return;
    }
    const V oldValue = std::exchange(it->second, value);
    this->replaced_.Notify(key, oldValue, value);
  }

  void Clear() {
    this->map_.clear();
    this->reset_.Notify();
  }
};

}  // namespace evac
