#pragma once
// An advertising client that serves the game's own house adverts, for a
// build without an ad network: a banner strip and a rewarded "video" (a
// full-screen clip with a countdown and a close button).
//
// Look: the scene data's templates kBannerTemplate and kVideoTemplate (both
// screen-space canvases; the video's has a "Countdown" label and a "Close"
// object with a hit area). Without them the client runs its logic unseen.
//
// Timing: a load completes loadDelay seconds of game clock after it was
// asked for; a shown video runs videoLength seconds, then raises the
// earned-reward event (amount 1, type "bonus"). Closing, by the close button
// or tapClose(), raises closed; closing before the end earns nothing.
// Events are raised at frame start (Engine::addFrameStartHook). While the
// video is on screen the client takes the pointer (Input::capture).
//
// Keep it alive as long as the engine runs frames; the hooks it leaves in
// the engine check that it still lives, and its destructor does not touch the
// engine, so it may also outlive it.
#include "platform/Input.h"
#include "platform/ads/AdsClient.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace roadside {

class Engine;

class LocalAdsClient final : public AdsClient {
  public:
    static constexpr const char* kBannerTemplate = "HouseAdBanner";
    static constexpr const char* kVideoTemplate = "HouseAdVideo";
    static constexpr const char* kFailedShowMessage = "The house video could not be played";
    static constexpr const char* kNotReadyMessage = "The rewarded video is not loaded";
    static constexpr const char* kBusyMessage = "Another advert is on screen";
    static constexpr const char* kFailedLoadMessage = "No house advert is available";

    explicit LocalAdsClient(Engine& engine);
    ~LocalAdsClient() override;
    LocalAdsClient(const LocalAdsClient&) = delete;
    LocalAdsClient& operator=(const LocalAdsClient&) = delete;

    float loadDelay = 1.0f;
    float videoLength = 5.0f;

    void initialize(std::function<void(const AdInitStatus&)> onStatus) override;
    std::unique_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size,
                                             BannerPosition position) override;
    std::unique_ptr<RewardedAd> createRewardedAd(const std::string& unitId) override;

    // For tests and the automation protocol.
    void failNextLoad() { failNextLoad_ = true; }
    void failNextShow() { failNextShow_ = true; }
    // Closes the video on screen, as its close button does; false if none.
    bool tapClose();
    // Runs the video on screen to the end of its countdown; false if none.
    bool finishVideo();
    bool showing() const;
    bool anyLoaded() const;
    bool bannerShown() const;
    // What the client was asked, in order: "initialize", "createBanner
    // <unit>", "loadBanner <unit>", "createRewarded <unit>", "loadRewarded
    // <unit>", "showRewarded <unit>".
    const std::vector<std::string>& calls() const { return calls_; }
    nlohmann::json state() const;

    struct Banner;
    struct Video;

  private:
    void frameStart();
    bool capture(const Input::Event& e);
    void closeVideo(Video& v);
    void spawnLook(const char* templ, std::uint64_t& id);
    void removeLook(std::uint64_t& id);
    void updateLook();
    bool overClose(Vec2 p) const;

    Engine& engine_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initialized_ = false;
    std::function<void(const AdInitStatus&)> pendingInit_;
    std::vector<std::shared_ptr<Banner>> banners_;
    std::vector<std::shared_ptr<Video>> videos_;
    std::vector<std::string> calls_;
    bool failNextLoad_ = false;
    bool failNextShow_ = false;
    bool closePressed_ = false;
    bool closeRequested_ = false;
    std::uint64_t bannerLook_ = 0;
    std::uint64_t videoLook_ = 0;
};

} // namespace roadside
