#pragma once
// The station state on "PriceUI": fuel price, money, lifetime earnings, cars
// served, business levels, upgrade counters and the three bonus sums, one
// field per row of ROADSIDE_STATION_FIELDS. Other components find "PriceUI"
// by name and read or write these fields directly.
// It also counts taps on the main station screen and turns a rewarded-video
// grant into a bonus overlay.
#include "game/station/StationTable.h"
#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/ui/Animator.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>
#include <string>

namespace roadside {

class priceUp final : public Component {
  public:
#define ROADSIDE_DECLARE_SAVED(field, key, type, initial, wipe, bonus) type field = initial;
#define ROADSIDE_DECLARE_LIVE(field, type, initial) type field = initial;
    ROADSIDE_STATION_FIELDS(ROADSIDE_DECLARE_SAVED, ROADSIDE_DECLARE_LIVE)
#undef ROADSIDE_DECLARE_SAVED
#undef ROADSIDE_DECLARE_LIVE

    void onCreate() override;
    void update() override;

    // The board's text: " 12.05", " 12.50", " 1.00".
    static std::string priceText(std::int32_t whole, std::int32_t cents);

  private:
    void load();
    void recomputeBonuses();
    void grantReward();
    void readScreenIndex();
    void countTap();
};

namespace detail {
// The station found last, kept per thread (the balance lab plays games on
// several); plain values, so reading it needs no guard of a thread-local
// constructor.
struct KeptStation {
    const Scene* scene;
    std::uint64_t epoch;
    priceUp* station;
};
extern thread_local constinit KeptStation keptStation;
// Finds the station of `scene` and keeps it.
priceUp* findStationIn(const Scene& scene);
} // namespace detail

// The station state of the running scene: "PriceUI"'s priceUp, or nullptr.
// Looked up again only when the scene or its tree changed; the kept answer
// is read inline, as dozens of components ask every frame.
inline priceUp* findPriceUp(const Component& from) {
    const Scene& scene = from.scene();
    const detail::KeptStation& kept = detail::keptStation;
    if (kept.scene == &scene && kept.epoch == scene.treeEpoch()) return kept.station;
    return detail::findStationIn(scene);
}

} // namespace roadside
