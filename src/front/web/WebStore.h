#pragma once
// A save store of the web build: the browser's localStorage, one item per
// key under the store's prefix ("i:<int>" or "s:<text>"), so the saved game
// and the game-services client keep apart. commit() writes only the keys
// that changed, in one call into the page. A write the browser refuses
// (quota, storage blocked) keeps the values pending and is tried again at
// the next commit; lastError() says why until one succeeds.
#include "platform/store/BufferedStore.h"

namespace roadside::web {

class WebStore final : public BufferedStore {
  public:
    // Reads every saved item. notice() tells the player when the browser
    // gives no storage at all: the game then runs unsaved and says so, and
    // never writes, so a saved game it could not read is not overwritten.
    explicit WebStore(std::string prefix);

    void commit() override;
    const std::string& lastError() const override { return error_; }

    const std::string& notice() const { return notice_; }

  private:
    std::string prefix_;
    bool readable_ = false;
    std::string error_;
    std::string notice_;
};

} // namespace roadside::web
