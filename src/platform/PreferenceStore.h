#pragma once
// Persistent key-value store of the saved game: 32-bit integers and strings
// by key. Writes are buffered and reach storage at commit(), which the frame
// loop calls at the end of every fixed step.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace roadside {

using StoreValue = std::variant<std::int32_t, std::string>;

class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual std::int32_t getInt(const std::string& key, std::int32_t fallback) const = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback) const = 0;
    virtual void setInt(const std::string& key, std::int32_t value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    // The stored value of a key, or nothing when it was never written.
    virtual std::optional<StoreValue> peek(const std::string& key) const = 0;
    // Makes the writes since the last commit durable. Never throws; a failed
    // commit keeps the writes pending and reports through lastError().
    virtual void commit() = 0;
    virtual const std::string& lastError() const = 0;
    // The game read a value of this key that it cannot use (a money text
    // that is not a plain number). The back end keeps the saved game as it
    // was and tells the player; `what` names the value in the player's words.
    virtual void reportDamaged(const std::string& key, const std::string& what) {
        (void)key;
        (void)what;
    }
    // A message for the player not shown yet, or "": how the store opened,
    // a damaged value kept aside. Each message is handed out once.
    virtual std::string takeNotice() { return {}; }
};

} // namespace roadside
