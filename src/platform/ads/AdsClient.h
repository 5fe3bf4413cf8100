#pragma once
// The advertising client as the game sees it: initialise, a banner for a
// unit, a size and a screen position, and rewarded videos with six events.
// Every event is raised on the game thread at the start of a frame, never
// from inside a call into the client.
#include <functional>
#include <memory>
#include <string>

namespace roadside {

// A request with no targeting options; kept as a type so call sites read as
// "load with a request".
struct AdRequest {};

struct AdError {
    std::string message;
};

struct AdReward {
    double amount = 0;
    std::string type;
};

struct AdInitStatus {
    bool ready = false;
};

enum class BannerSize { Standard };
enum class BannerPosition { Bottom, Top };

// The handlers of a rewarded video. Unset ones are skipped.
struct RewardedAdEvents {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const AdError&)> failedToShow;
    std::function<void(const AdReward&)> userEarnedReward;
    std::function<void()> closed;
};

// One rewarded video for one unit; single use: after it was shown it no
// longer reports loaded. Destroying it detaches its handlers.
class RewardedAd {
  public:
    virtual ~RewardedAd() = default;
    RewardedAdEvents events;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

// A banner; destroying it takes it off the screen.
class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void load(const AdRequest& request) = 0;
};

class AdsClient {
  public:
    virtual ~AdsClient() = default;
    virtual void initialize(std::function<void(const AdInitStatus&)> onStatus) = 0;
    virtual std::unique_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size,
                                                     BannerPosition position) = 0;
    virtual std::unique_ptr<RewardedAd> createRewardedAd(const std::string& unitId) = 0;
};

} // namespace roadside
