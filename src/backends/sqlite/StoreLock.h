#pragma once
// One writer for a game's stores: an exclusive flock on a lock file, held
// while the StoreLock lives. The saved game and its game-services store
// share one, taken before either opens, so two copies of the game started
// at the same moment never end up with one store each: one copy writes
// both, the other reads both.
#include <memory>
#include <string>

namespace roadside {

class StoreLock {
  public:
    // Takes the lock on `file` (creating it 0600, and its folders 0700)
    // without waiting. Never fails: held() says whether it was taken.
    static std::shared_ptr<StoreLock> take(const std::string& file);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Another process holds it (another copy of the game).
    bool inUse() const { return inUse_; }
    // Why it is not held ("" when it is).
    const std::string& why() const { return why_; }

  private:
    StoreLock() = default;
    int fd_ = -1;
    bool inUse_ = false;
    std::string why_;
};

} // namespace roadside
