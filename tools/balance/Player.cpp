#include "balance/Player.h"

#include "balance/Look.h"
#include "balance/Station.h"
#include "game/station/ObjectNames.h"

#include <limits>
#include <string>

namespace roadside::balance {
namespace {

constexpr std::string_view kPriceBoard = names::kPriceBoard;
constexpr std::string_view kDispenserButton = "ButtonDystrybutor";
// A refused press (the game said no) is not tried again for this long.
constexpr double kRefusalPause = 5;
// The menu camera pans to the shop in under three seconds; ask again after.
constexpr double kShopPanWait = 4;
// A tapped offer whose video was not ready is tapped again after this long.
constexpr double kOfferRetry = 1;
// The welcome-back summary after a time away covers the station until closed.
constexpr std::string_view kAwaySummaryClose = "AwayWelcome(Clone)/Close";

std::span<const ShopItem> items() {
    return shopItems();
}

} // namespace

Player::Player(const Strategy& strategy, Game& game)
    : strategy_(strategy), game_(game), seen_(items().size(), Seen::Unknown),
      refusedUntil_(items().size(), -1) {
    for (const ShopItem& item : items())
        prices_.push_back(item.kind == ItemKind::Dispenser ? 0 : game_.integer(item.path, item.priceField));
}

void Player::tapAt(Vec2 pixel, int& framesLeft) {
    game_.tap(pixel);
    framesLeft -= 2;
}

void Player::playSecond(std::vector<Event>& events) {
    int left = Game::kFps;
    const int taps = strategy_.tapsPerSecond;

    closeSummary(left);
    watchVideo(left, events);
    if (!videoOnScreen(game_.scene())) {
        // Shopping leaves room for this second's price taps.
        if (strategy_.buys != BuyRule::Never) shop(left, left - 2 * taps - 2, events);
        // The price taps, evenly over what is left of the second.
        for (int i = 0; i < taps && left >= 2; ++i) {
            const int gap = left / (taps - i);
            tapPrice(left);
            const int rest = gap - 2;
            game_.frames(rest);
            left -= rest;
        }
    }
    game_.frames(left);
}

void Player::closeSummary(int& framesLeft) {
    Vec2 at;
    if (game_.touchPoint(kAwaySummaryClose, at)) tapAt(at, framesLeft);
}

void Player::tapPrice(int& framesLeft) {
    Vec2 at;
    if (game_.touchPoint(kPriceBoard, at)) {
        tapAt(at, framesLeft);
    } else {
        game_.frames(2); // nothing to tap there now (a camera moved, something covers it)
        framesLeft -= 2;
    }
}

void Player::watchVideo(int& framesLeft, std::vector<Event>& events) {
    if (!strategy_.watchesVideo) return;
    const Scene& scene = game_.scene();
    Vec2 at;
    if (videoOnScreen(scene)) {
        if (!watching_) events.push_back({game_.time(), "video", "watched", "", 0});
        watching_ = true;
        if (videoRewardEarned(scene) && game_.touchPoint(kVideoClose, at)) tapAt(at, framesLeft);
        return;
    }
    watching_ = false;
    if (game_.time() - offerTappedAt_ < kOfferRetry || !game_.touchPoint(kOffer, at)) return;
    offerTappedAt_ = game_.time();
    tapAt(at, framesLeft);
    // The video comes up at the next frame when it was ready.
    game_.frames(1);
    framesLeft -= 1;
    if (videoOnScreen(scene)) {
        events.push_back({game_.time(), "video", "watched", "", 0});
        watching_ = true;
    }
}

std::int64_t Player::price(int item) {
    const ShopItem& it = items()[static_cast<std::size_t>(item)];
    if (it.kind == ItemKind::Dispenser) return game_.integer(it.path, it.priceField);
    return prices_[static_cast<std::size_t>(item)];
}

bool Player::candidate(int item) const {
    const auto i = static_cast<std::size_t>(item);
    return seen_[i] != Seen::Closed && refusedUntil_[i] <= game_.time();
}

Player::Choice Player::cheapest(std::int64_t money, std::int64_t below) {
    Choice best;
    std::int64_t bestPrice = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < static_cast<int>(items().size()); ++i) {
        if (!candidate(i)) continue;
        const std::int64_t p = price(i);
        // The button turns green from price + 2: that is when a player sees it can buy.
        if (p < below && money >= p + 2 && p < bestPrice) best = {i, true}, bestPrice = p;
    }
    return best;
}

Player::Choice Player::choose(std::int64_t money) {
    constexpr std::int64_t kAny = std::numeric_limits<std::int64_t>::max();
    switch (strategy_.buys) {
    case BuyRule::Never:
        return {};
    case BuyRule::Cheapest:
        return cheapest(money, kAny);
    case BuyRule::BestValue: {
        Choice best;
        double bestValue = 0;
        for (int i = 0; i < static_cast<int>(items().size()); ++i) {
            const double bonus = items()[static_cast<std::size_t>(i)].bonus;
            if (!candidate(i) || bonus <= 0) continue;
            const std::int64_t p = price(i);
            const double value = bonus / static_cast<double>(p > 0 ? p : 1);
            if (value > bestValue) best = {i, money >= p + 2}, bestValue = value;
        }
        return best.item >= 0 ? best : cheapest(money, kAny);
    }
    case BuyRule::PumpsFirst: {
        int dispenser = -1;
        for (int i = 0; i < static_cast<int>(items().size()); ++i)
            if (items()[static_cast<std::size_t>(i)].kind == ItemKind::Dispenser) dispenser = i;
        const std::int64_t next = price(dispenser);
        if (money >= next + 2 && candidate(dispenser)) return {dispenser, true};
        // Anything else only from what lies above the next dispenser's price.
        Choice other = cheapest(money - next, kAny);
        return other.item >= 0 ? other : Choice{dispenser, false};
    }
    }
    return {};
}

void Player::lookAtPage(ShopTab tab) {
    for (std::size_t i = 0; i < items().size(); ++i)
        if (items()[i].tab == tab)
            seen_[i] = looksOpen(game_.scene(), items()[i].path) ? Seen::Open : Seen::Closed;
}

void Player::shop(int& framesLeft, int frameBudget, std::vector<Event>& events) {
    const int stopAt = framesLeft - frameBudget;
    while (framesLeft - stopAt >= 2 && game_.error().empty()) {
        const std::int64_t money = readMoney(game_);
        const Choice choice = choose(money);
        if (choice.item < 0) return;
        const auto index = static_cast<std::size_t>(choice.item);
        const ShopItem& item = items()[index];
        Vec2 at;
        if (item.tab != ShopTab::None) {
            // Go and look when the button's state is not known yet, or to buy.
            if (!choice.affordable && seen_[index] != Seen::Unknown) return;
            if (!pageShown(game_.scene(), item.path)) {
                if (game_.touchPoint(tabPath(item.tab), at)) {
                    tapAt(at, framesLeft);
                    lookAtPage(item.tab);
                    continue;
                }
                // The shop is not on screen: open it and wait for the panel.
                if (game_.time() - shopAskedAt_ >= kShopPanWait && game_.touchPoint(kShopButton, at)) {
                    shopAskedAt_ = game_.time();
                    tapAt(at, framesLeft);
                }
                return;
            }
            lookAtPage(item.tab);
            if (seen_[index] == Seen::Closed) continue;
        }
        if (!choice.affordable) return;               // saving up for it
        if (!game_.touchPoint(item.path, at)) return; // not reachable now (the panel still moving)
        if (!looksBuyable(game_.scene(), item.path)) {
            refusedUntil_[index] = game_.time() + kRefusalPause;
            continue;
        }
        const std::int64_t earnedBefore = readEarned(game_);
        const double pressedAt = game_.time() + 1.0 / Game::kFps;
        tapAt(at, framesLeft);
        // What left the till, net of what cars paid meanwhile.
        const std::int64_t paid = money - readMoney(game_) + (readEarned(game_) - earnedBefore);
        if (paid <= 0) {
            refusedUntil_[index] = game_.time() + kRefusalPause;
            continue;
        }
        ++purchases_;
        spent_ += paid;
        events.push_back(
            {pressedAt, "purchase", std::string(item.name), std::string(kindName(item.kind)), paid});
        // A purchase may open (or close) buttons on the other pages: look again there.
        for (std::size_t i = 0; i < items().size(); ++i)
            if (items()[i].tab != item.tab && seen_[i] == Seen::Closed) seen_[i] = Seen::Unknown;
        if (item.tab != ShopTab::None) lookAtPage(item.tab);
    }
}

} // namespace roadside::balance
