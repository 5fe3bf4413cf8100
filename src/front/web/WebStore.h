#pragma once
// A save store of the web build: the browser's localStorage, one item per
// key under the store's prefix ("i:<int>" or "s:<text>"), so the saved game
// and the game-services client keep apart. commit()
// writes only the keys that changed, in one call into the page. A write the
// browser refuses (quota, storage blocked) keeps the values pending and is
// tried again at the next commit; lastError() says why until one succeeds.
#include "platform/PreferenceStore.h"
#include "platform/store/ChangeSet.h"

namespace roadside::web {

class WebStore final : public PreferenceStore {
  public:
    // Reads every saved item. notice() tells the player when the browser
    // gives no storage at all (the game then runs unsaved, and says so).
    explicit WebStore(std::string prefix);

    std::int32_t getInt(const std::string& key, std::int32_t fallback) const override {
        return values_.getInt(key, fallback);
    }
    std::string getString(const std::string& key, const std::string& fallback) const override {
        return values_.getString(key, fallback);
    }
    void setInt(const std::string& key, std::int32_t value) override { values_.set(key, value); }
    void setString(const std::string& key, const std::string& value) override { values_.set(key, value); }
    std::optional<StoreValue> peek(const std::string& key) const override { return values_.peek(key); }
    void commit() override;
    const std::string& lastError() const override { return error_; }

    const std::string& notice() const { return notice_; }
    std::size_t pendingCount() const { return values_.pending().size(); }

  private:
    std::string prefix_;
    ChangeSet values_;
    std::string error_;
    std::string notice_;
};

} // namespace roadside::web
