#pragma once
// A scripted player: plays the game one second at a time through taps at
// the pixels where the controls are, as a finger would. It sees what the
// screen shows (button tints, markers, icons, the video's countdown), the
// money display and the price labels; it never writes a field.
//
// Each second it first looks after the rewarded video (when it watches
// them), then shops by its rule, then taps the price board its number of
// times, spread over the rest of the second. While the video is on screen
// it does nothing else: the video takes every touch.
#include "balance/Game.h"
#include "balance/Record.h"
#include "balance/ShopItems.h"
#include "balance/Strategy.h"

#include <cstdint>
#include <vector>

namespace roadside::balance {

class Player {
  public:
    Player(const Strategy& strategy, Game& game);

    // Plays exactly Game::kFps frames; what it bought and watched goes to
    // `events`.
    void playSecond(std::vector<Event>& events);

    int purchases() const { return purchases_; }
    std::int64_t spent() const { return spent_; }

  private:
    enum class Seen { Unknown, Open, Closed };
    struct Choice {
        int item = -1;
        bool affordable = false;
    };

    // Taps the pixel (two frames), within the frames left of this second.
    void tapAt(Vec2 pixel, int& framesLeft);
    void watchVideo(int& framesLeft, std::vector<Event>& events);
    void shop(int& framesLeft, int frameBudget, std::vector<Event>& events);
    void tapPrice(int& framesLeft);
    void closeSummary(int& framesLeft);

    Choice choose(std::int64_t money);
    Choice cheapest(std::int64_t money, std::int64_t below);
    std::int64_t price(int item);
    bool candidate(int item) const;
    void lookAtPage(ShopTab tab);

    const Strategy& strategy_;
    Game& game_;
    std::vector<std::int64_t> prices_; // shop prices never change; the dispenser's is read afresh
    std::vector<Seen> seen_;
    std::vector<double> refusedUntil_;
    double shopAskedAt_ = -100;
    double offerTappedAt_ = -100;
    bool watching_ = false;
    int purchases_ = 0;
    std::int64_t spent_ = 0;
};

} // namespace roadside::balance
