#pragma once
// A save store of the web build in the browser's localStorage, under a
// prefix, so the saved game and the game-services client keep apart.
//
// A save is all or nothing: the whole state goes into one record, JSON
// {"generation":N,"values":{...}}, written in turn to the slots "save.0"
// and "save.1", so the newer one stays whole while the older is replaced;
// a refused write (storage full) leaves both as they were, and reading picks
// the newest record that parses. Saves of the earlier format, one item per
// key ("i:<int>" or "s:<text>"), are read when there is no record and
// removed once the first record holds them.
//
// Each item is read on its own: an item of a key the game does not know is
// left alone; a damaged one of a key it knows (or a damaged record) is
// copied aside under "<prefix>-corrupt:<UTC time>:<key>" at the first
// write, damage() says so in words, and the rest loads.
//
// Only the tab that owns the save writes it (SaveLock); another tab keeps
// its writes in memory and is told so. A write the browser refuses keeps
// the values pending and is tried again at the next commit; lastError()
// says why until one succeeds.
#include "front/web/SaveLock.h"
#include "game/services/SavedKeys.h"
#include "platform/store/BufferedStore.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace roadside::web {

class WebStore final : public BufferedStore {
  public:
    using Check =
        std::function<savedKeys::Verdict(std::string_view key, const std::optional<StoreValue>& value)>;

    // `what` names the data in messages ("saved game"). notice() tells the
    // player when the browser gives no storage at all: the game then runs
    // unsaved and says so, and never writes, so a saved game it could not
    // read is not overwritten.
    WebStore(std::string prefix, std::string what, Check check, const SaveLock& lock);

    void commit() override;
    const std::string& lastError() const override { return error_; }

    const std::string& notice() const { return notice_; }
    // What was found damaged and kept at the last read, in words; "" when
    // nothing was.
    const std::string& damage() const { return damage_; }
    // Storage is there, but another tab owns the save.
    bool guest() const { return readable_ && !writable_; }
    // Reads storage (again), forgetting the writes since the last commit:
    // at start, and when this tab has just become the owner.
    void reload();

    // What storage holds under the prefix, sorted (defined beside reload()).
    struct StoredItems;

  private:
    // The steps of reload(), in this order.
    void forgetLoaded();
    void refuseStorage(const std::string& why);
    void keepAside(const std::string& key, bool remove, const std::string& aside);
    void loadNewestOrEarlier(StoredItems& items, std::vector<std::string>& damaged, const std::string& aside);
    void dropEarlierFormat(const StoredItems& items, const std::string& aside);

    std::string prefix_;
    std::string what_;
    Check check_;
    const SaveLock& lock_;
    bool readable_ = false;
    bool writable_ = false;
    int newestSlot_ = -1; // slot of the record that was read or written last
    std::int64_t generation_ = 0;
    // Full item names: damaged items to copy aside (from, to), and items to
    // remove once a record is written (earlier-format keys, damaged copies).
    std::vector<std::pair<std::string, std::string>> copies_;
    std::vector<std::string> removals_;
    std::string error_;
    std::string notice_;
    std::string damage_;
};

} // namespace roadside::web
