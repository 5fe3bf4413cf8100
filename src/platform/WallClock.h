#pragma once
// The calendar clock the game reads: whole seconds since 1970, UTC. It is
// the system's unless a front end gives another source (the headless game
// starts it at --now and moves it with the game clock). Outside input: it
// may be set back or far ahead, and readers must say what they do then.
#include <cstdint>
#include <functional>

namespace roadside {

class WallClock {
  public:
    using Source = std::function<std::int64_t()>;

    std::int64_t now() const { return source_ ? source_() : systemNow(); }
    void setSource(Source source) { source_ = std::move(source); }

    static std::int64_t systemNow();

  private:
    Source source_;
};

} // namespace roadside
