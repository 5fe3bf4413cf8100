/*
 * Puts a test game on a small JSON scene with a simulated ad client, so that the bonus tests run
 * without a real ad service. A test builds the fixture, spawns overlays or the offer from the
 * scene's templates, runs frames or queues taps, and then reads the engine's log and the live
 * objects. The client must be registered before the scene loads, because ad components get it
 * through the engine's services.
 */
#pragma once
// A small station for the bonus tests: the price board, the two overlay
// templates, the offer template, and the house advertising client.
#include "platform/ads/LocalAdsClient.h"
#include "support/TestGame.h"

#include <algorithm>
#include <string>

namespace roadside::test {

inline const char* kBonusScene = R"({
  "objects": [
    {"name": "PriceUI", "components": [
        {"type": "TextLabel"},
        {"type": "priceUp", "bonusExpTemplate": "CanvasBonusExp", "bonusMoneyTemplate": "CanvasBonusMoney"}]},
    {"name": "Grants", "position": [1, 2, 0], "components": [
        {"type": "rewardForAds", "bonusExpTemplate": "CanvasBonusExp", "bonusMoneyTemplate": "CanvasBonusMoney"}]}
  ],
  "templates": {
    "CanvasBonusExp": {"components": [{"type": "Canvas"}], "children": [
        {"name": "Timer", "components": [{"type": "TextLabel"}, {"type": "BonusDestr"}]}]},
    "CanvasBonusMoney": {"components": [{"type": "Canvas"}], "children": [
        {"name": "Timer", "components": [{"type": "TextLabel"}, {"type": "BonusDestr"}]}]},
    "CanvasRewarded": {"components": [{"type": "Canvas"}, {"type": "adSenseRewarded", "m_ButtonChild": "./Button/Icon"}],
      "children": [{"name": "Button", "anchor": [0.5, 0.5], "hit": [-50, -50, 100, 100],
                    "components": [{"type": "Button", "target": ".#adSenseRewarded", "operation": "GameOver"}],
                    "children": [{"name": "Icon", "components": [{"type": "Image"}]}]}]}
  }
})";

struct BonusGame : TestGame {
    // Built after the TestGame base, so the engine it refers to already exists.
    LocalAdsClient ads{engine};

    explicit BonusGame(const char* scene = kBonusScene) {
        engine.services().ads = &ads;
        engine.input().setScreenSize({540, 960});
        engine.log().setEcho(false);
        load(scene);
    }
    GameObject* spawn(const std::string& templ) { return scene().spawn(*scene().templ(templ), {}); }
    // Runs whole frames of 0.1 s for about `seconds`.
    void run(float seconds) { frames(static_cast<int>(seconds * 10 + 0.5f), 0.1f); }
    // Pixel (270, 480) is half of 540x960, where the anchored offer button lies. Press and release
    // fall in one frame: 0.1 * 10 + 0.5 truncates to 1.
    void tapCentre() {
        engine.input().queueDown({270, 480});
        engine.input().queueUp({270, 480});
        run(0.1f);
    }
    // Reads the pending lines without draining them. The whole line has to match.
    bool logged(const std::string& line) {
        const auto& l = engine.log().pending();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // Objects already marked destroyed are not counted.
    int count(const std::string& name) {
        int n = 0;
        for (GameObject* o : scene().findAll(name))
            n += !o->destroyed();
        return n;
    }
};

} // namespace roadside::test
