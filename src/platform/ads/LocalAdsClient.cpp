/*
 * Plays the part of an ad network using the game clock and the scene's own templates. The handles
 * given to the game share a record with the client; their load and show calls only change that
 * record and queue events. frameStart does the rest in a fixed order: it drops records whose
 * handle is gone, completes loads, grants rewards and closes, updates what is on screen, and
 * raises the queued events last. Pointer input reaches it through a capture chained into the
 * engine, which sets a close request for the next frame start.
 */
#include "platform/ads/LocalAdsClient.h"

#include "platform/Engine.h"
#include "platform/FindDescendant.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace roadside {

// Shared by the client's list and the game's handle. The handle clears alive when it is destroyed,
// and the next frame start drops the record.
struct LocalAdsClient::Banner {
    std::string unit;
    bool alive = true;
    bool loading = false;
    bool failLoad = false;
    bool shown = false;
    double readyAt = 0;
};

// Goes from Idle through Loading, Loaded and Showing to Used. A failed load returns to Idle and
// may be tried again; Used is final. owner is null once the game has destroyed its handle, and
// pending holds events not yet raised.
struct LocalAdsClient::Video {
    enum class State { Idle, Loading, Loaded, Showing, Used };
    std::string unit;
    RewardedAd* owner = nullptr;
    State state = State::Idle;
    bool failLoad = false;
    bool earned = false;
    double readyAt = 0;
    double endsAt = 0;
    std::vector<std::function<void(RewardedAdEvents&)>> pending;
};

namespace {

const char* stateName(LocalAdsClient::Video::State s) {
    using S = LocalAdsClient::Video::State;
    switch (s) {
    case S::Idle:
        return "idle";
    case S::Loading:
        return "loading";
    case S::Loaded:
        return "loaded";
    case S::Showing:
        return "showing";
    case S::Used:
        return "used";
    }
    return "?";
}

class LocalBanner final : public BannerView {
  public:
    LocalBanner(std::shared_ptr<LocalAdsClient::Banner> b, std::function<void(LocalAdsClient::Banner&)> load)
        : banner_(std::move(b)), load_(std::move(load)) {}
    ~LocalBanner() override { banner_->alive = false; }
    void load(const AdRequest&) override { load_(*banner_); }

  private:
    std::shared_ptr<LocalAdsClient::Banner> banner_;
    std::function<void(LocalAdsClient::Banner&)> load_;
};

class LocalRewarded final : public RewardedAd {
  public:
    using Action = std::function<void(LocalAdsClient::Video&)>;
    LocalRewarded(std::shared_ptr<LocalAdsClient::Video> v, Action load, Action show)
        : video_(std::move(v)), load_(std::move(load)), show_(std::move(show)) {
        video_->owner = this;
    }
    // Without an owner the video stops counting as shown or loaded at once, and its queued events
    // are never raised.
    ~LocalRewarded() override { video_->owner = nullptr; }
    void load(const AdRequest&) override { load_(*video_); }
    bool isLoaded() const override { return video_->state == LocalAdsClient::Video::State::Loaded; }
    void show() override { show_(*video_); }

  private:
    std::shared_ptr<LocalAdsClient::Video> video_;
    Action load_, show_;
};

} // namespace

LocalAdsClient::LocalAdsClient(Engine& engine) : engine_(engine) {
    // The engine keeps the hooks after this client is gone. Each locks this weak pointer before
    // using the captured this, and does nothing once it has expired.
    std::weak_ptr<bool> alive = alive_;
    engine_.addFrameStartHook([this, alive] {
        if (alive.lock()) frameStart();
    });
    engine_.addReloadHook([this, alive] {
        // The looks went with the old scene.
        if (alive.lock()) bannerLook_ = videoLook_ = 0;
    });
    // Chained to whatever took the pointer before: each layer takes only
    // what falls on its own full-screen content.
    engine_.input().capture = [this, alive,
                               before = std::move(engine_.input().capture)](const Input::Event& e) {
        if (alive.lock() && capture(e)) return true;
        return before ? before(e) : false;
    };
}

// The hooks and the capture in the engine see alive_ expire; the engine may
// already be gone, so it is not touched here.
LocalAdsClient::~LocalAdsClient() = default;

void LocalAdsClient::initialize(std::function<void(const AdInitStatus&)> onStatus) {
    calls_.push_back("initialize");
    // An empty handler is replaced by one that does nothing, because frameStart takes a non-empty
    // pendingInit_ as the sign that initialisation was asked for.
    pendingInit_ = onStatus ? std::move(onStatus) : [](const AdInitStatus&) {};
}

std::unique_ptr<BannerView> LocalAdsClient::createBanner(const std::string& unitId, BannerSize,
                                                         BannerPosition) {
    calls_.push_back("createBanner " + unitId);
    auto b = std::make_shared<Banner>();
    b->unit = unitId;
    banners_.push_back(b);
    // The handle's load works through this, so it needs a living client; destroying the handle
    // touches only the shared record.
    return std::make_unique<LocalBanner>(b, [this](Banner& banner) {
        calls_.push_back("loadBanner " + banner.unit);
        banner.loading = true;
        // The flag is used up by the next load that starts, whether for a banner or a video.
        banner.failLoad = std::exchange(failNextLoad_, false);
        banner.readyAt = engine_.clock().preciseTime() + loadDelay;
    });
}

std::unique_ptr<RewardedAd> LocalAdsClient::createRewardedAd(const std::string& unitId) {
    calls_.push_back("createRewarded " + unitId);
    auto v = std::make_shared<Video>();
    v->unit = unitId;
    videos_.push_back(v);
    auto load = [this](Video& video) {
        calls_.push_back("loadRewarded " + video.unit);
        // Returning here leaves failNextLoad_ set, so an ignored call does not use up the forced
        // failure.
        if (video.state != Video::State::Idle) return; // loading, loaded, on screen or used
        video.state = Video::State::Loading;
        video.failLoad = std::exchange(failNextLoad_, false);
        video.readyAt = engine_.clock().preciseTime() + loadDelay;
    };
    auto show = [this](Video& video) {
        calls_.push_back("showRewarded " + video.unit);
        // Refusals are queued like other events, so failedToShow is never raised from inside
        // show().
        auto fail = [&video](const char* message) {
            video.pending.push_back([m = std::string(message)](RewardedAdEvents& e) {
                if (e.failedToShow) e.failedToShow(AdError{m});
            });
        };
        if (showing()) return fail(kBusyMessage);
        if (video.state != Video::State::Loaded) return fail(kNotReadyMessage);
        // Tested last, so the forced failure is used up only by a show that would have worked. The
        // video stays Loaded and can be shown again.
        if (std::exchange(failNextShow_, false)) return fail(kFailedShowMessage);
        video.state = Video::State::Showing;
        video.earned = false;
        video.endsAt = engine_.clock().preciseTime() + videoLength;
        // Forgets presses and requests from before, which would otherwise close the new video at
        // the next frame start.
        closeRequested_ = closePressed_ = false;
        video.pending.push_back([](RewardedAdEvents& e) {
            if (e.opening) e.opening();
        });
    };
    return std::make_unique<LocalRewarded>(v, load, show);
}

bool LocalAdsClient::showing() const {
    return std::any_of(videos_.begin(), videos_.end(),
                       [](const auto& v) { return v->owner && v->state == Video::State::Showing; });
}

bool LocalAdsClient::anyLoaded() const {
    return std::any_of(videos_.begin(), videos_.end(),
                       [](const auto& v) { return v->owner && v->state == Video::State::Loaded; });
}

bool LocalAdsClient::bannerShown() const {
    return std::any_of(banners_.begin(), banners_.end(), [](const auto& b) { return b->alive && b->shown; });
}

bool LocalAdsClient::tapClose() {
    if (!showing()) return false;
    closeRequested_ = true;
    return true;
}

// Only moves the end to now, and never later if it has already passed. The reward follows at the
// next frame start, and the video stays up until it is closed.
bool LocalAdsClient::finishVideo() {
    for (auto& v : videos_)
        if (v->owner && v->state == Video::State::Showing) {
            v->endsAt = std::min(v->endsAt, engine_.clock().preciseTime());
            return true;
        }
    return false;
}

bool LocalAdsClient::capture(const Input::Event& e) {
    if (!showing()) return false;
    // The video covers the screen: every pointer event is its own.
    if (e.kind == Input::Event::Kind::Down) {
        // A close needs both press and release over the button; sliding off before the release
        // cancels it.
        closePressed_ = overClose(e.position);
    } else if (e.kind == Input::Event::Kind::Up) {
        if (closePressed_ && overClose(e.position)) closeRequested_ = true;
        closePressed_ = false;
    }
    return true;
}

// Without a spawned look or a "Close" object in it this is false, which leaves tapClose() as the
// way out of the video.
bool LocalAdsClient::overClose(Vec2 p) const {
    Scene& scene = engine_.scene();
    GameObject* close = findDescendant(videoLook_ ? scene.byId(videoLook_) : nullptr, "Close");
    if (!close) return false;
    // Walks up from the object that was hit, so a press on a child of "Close", such as its label,
    // counts too.
    for (GameObject* o = engine_.pointer().hit(scene, engine_.input().screenSize(), p); o; o = o->parent())
        if (o == close) return true;
    return false;
}

void LocalAdsClient::frameStart() {
    double now = engine_.clock().preciseTime();
    if (pendingInit_) {
        // Moved out and cleared before the call, so that a handler calling initialize again sets a
        // new request for the next frame instead of having it wiped.
        auto init = std::move(pendingInit_);
        pendingInit_ = nullptr;
        initialized_ = true;
        init(AdInitStatus{true});
    }

    std::erase_if(banners_, [](const auto& b) { return !b->alive; });
    for (auto& b : banners_)
        if (b->loading && now >= b->readyAt) {
            b->loading = false;
            // The old value of shown holds while a reload is under way, so a banner on screen
            // disappears only if the reload fails.
            b->shown = !b->failLoad; // a failed banner is not reported: nobody listens
        }

    std::erase_if(videos_, [](const auto& v) { return !v->owner; });
    for (auto& v : videos_) {
        if (v->state == Video::State::Loading && now >= v->readyAt) {
            if (v->failLoad) {
                v->state = Video::State::Idle;
                v->pending.push_back([](RewardedAdEvents& e) {
                    if (e.failedToLoad) e.failedToLoad(AdError{kFailedLoadMessage});
                });
            } else {
                v->state = Video::State::Loaded;
                v->pending.push_back([](RewardedAdEvents& e) {
                    if (e.loaded) e.loaded();
                });
            }
        }
        if (v->state == Video::State::Showing) {
            // Comes before the close test: if countdown and close fall in the same frame, the
            // reward is queued first and closed after it. A video shown at 10.0 with a length of 5
            // earns at the first frame start at or after 15.0.
            if (!v->earned && now >= v->endsAt) {
                v->earned = true;
                v->pending.push_back([](RewardedAdEvents& e) {
                    if (e.userEarnedReward) e.userEarnedReward(AdReward{1.0, "bonus"});
                });
            }
            if (closeRequested_) closeVideo(*v);
        }
    }
    // A request lasts for one frame start, used or not, so it cannot reach a later video.
    closeRequested_ = false;

    updateLook();

    // Handlers may call back into the client; whatever they start is raised
    // at a later frame start.
    std::vector<std::pair<std::shared_ptr<Video>, std::function<void(RewardedAdEvents&)>>> due;
    // Events are moved to a separate list first, since a handler may create ads and so grow
    // videos_ during the loop.
    for (auto& v : videos_) {
        for (auto& f : v->pending)
            due.emplace_back(v, std::move(f));
        v->pending.clear();
    }
    for (auto& [v, f] : due)
        if (v->owner) f(v->owner->events);
}

void LocalAdsClient::closeVideo(Video& v) {
    v.state = Video::State::Used;
    closePressed_ = false;
    v.pending.push_back([](RewardedAdEvents& e) {
        if (e.closed) e.closed();
    });
}

// An id of 0 means no look. The id is looked up each time, so a look destroyed by someone else is
// spawned again; if the template is missing, id stays 0 and the next frame tries again.
void LocalAdsClient::spawnLook(const char* templ, std::uint64_t& id) {
    Scene& scene = engine_.scene();
    if (id && scene.byId(id)) return;
    id = 0;
    if (const Template* t = scene.templ(templ))
        if (GameObject* o = scene.spawn(*t, {})) id = o->id();
}

void LocalAdsClient::removeLook(std::uint64_t& id) {
    if (!id) return;
    if (GameObject* o = engine_.scene().byId(id)) engine_.scene().destroy(*o);
    id = 0;
}

void LocalAdsClient::updateLook() {
    if (bannerShown())
        spawnLook(kBannerTemplate, bannerLook_);
    else
        removeLook(bannerLook_);

    // At most one video can match: show refuses while another is on screen, and frameStart has
    // already dropped those without an owner.
    const Video* on = nullptr;
    for (auto& v : videos_)
        if (v->state == Video::State::Showing) on = v.get();
    if (!on) return removeLook(videoLook_);
    spawnLook(kVideoTemplate, videoLook_);
    GameObject* countdown =
        findDescendant(videoLook_ ? engine_.scene().byId(videoLook_) : nullptr, "Countdown");
    if (auto* label = countdown ? countdown->get<TextLabel>() : nullptr) {
        double left = on->endsAt - engine_.clock().preciseTime();
        // Rounds up, so 4.2 seconds left reads "5" and the last second reads "1"; max keeps the
        // number from going below zero.
        label->text =
            on->earned ? "Reward earned" : std::to_string(static_cast<int>(std::ceil(std::max(0.0, left))));
    }
}

// A snapshot for tests and automation. Videos whose handle is destroyed are left out, while calls
// covers the client's whole life.
nlohmann::json LocalAdsClient::state() const {
    nlohmann::json videos = nlohmann::json::array();
    for (auto& v : videos_)
        if (v->owner)
            videos.push_back({{"unit", v->unit}, {"state", stateName(v->state)}, {"earned", v->earned}});
    return {{"initialized", initialized_},  {"loaded", anyLoaded()}, {"showing", showing()},
            {"bannerShown", bannerShown()}, {"videos", videos},      {"calls", calls_}};
}

} // namespace roadside
