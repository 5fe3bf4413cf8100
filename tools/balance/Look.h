#pragma once
// What a player sees of the shop and the adverts, read from the scene the
// way the screen shows it: button tints, sold-out markers, icons, the video
// and its countdown. Nothing here changes the game.
#include <string_view>

namespace roadside {
class Scene;
}

namespace roadside::balance {

// The button is tinted green: a press would buy now.
bool looksBuyable(const Scene& scene, std::string_view path);
// No sold-out marker, and its icon (if it has one) is lit: the purchase is
// open, money aside.
bool looksOpen(const Scene& scene, std::string_view path);
// The page of the button is the one shown (its parent is active).
bool pageShown(const Scene& scene, std::string_view path);

// The rewarded video is on screen; its close button and whether it says the
// reward is earned.
bool videoOnScreen(const Scene& scene);
bool videoRewardEarned(const Scene& scene);
inline constexpr std::string_view kVideoClose = "HouseAdVideo(Clone)/Close";
inline constexpr std::string_view kOffer = "CanvasRewarded(Clone)/Button";

} // namespace roadside::balance
