/*
 * Integers and strings share one hash map, and a set changes it at once, so commit() has nothing
 * to flush and only counts its calls.
 */
#pragma once
// In-memory store for tests and the headless game.
#include "platform/PreferenceStore.h"

#include <unordered_map>

namespace roadside {

class MemoryStore : public PreferenceStore {
  public:
    std::int32_t getInt(const std::string& key, std::int32_t fallback) const override;
    std::string getString(const std::string& key, const std::string& fallback) const override;
    // Replaces whatever the key held, even a string, since each key has a single variant slot.
    void setInt(const std::string& key, std::int32_t value) override { values_[key] = value; }
    void setString(const std::string& key, const std::string& value) override { values_[key] = value; }
    std::optional<StoreValue> peek(const std::string& key) const override;
    void commit() override { ++commits_; }
    // Stays empty, because commit() here cannot fail.
    const std::string& lastError() const override { return error_; }

    int commits() const { return commits_; }
    const std::unordered_map<std::string, StoreValue>& values() const { return values_; }

  private:
    // Hashed: the game reads a few keys every frame.
    std::unordered_map<std::string, StoreValue> values_;
    int commits_ = 0;
    std::string error_;
};

} // namespace roadside
