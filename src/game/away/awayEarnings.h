#pragma once
// The time away: the game notes when it was last seen ("lastSeenUtc", with
// every fixed step's save, at quit and when the page is hidden). At start,
// and when the wall clock jumped ahead under a running game (a page hidden
// for a while and shown again), an absence of 60 s or more is run by the
// station's rules (AwayRules.h) up to the cap, added to the station and
// shown in a welcome-back summary. The "EARN WHILE AWAY" lever switches it
// off: then nothing is counted or shown.
//
// The new last-seen time goes to the store in the same commit as the
// money it brought (the next fixed step's save), so an absence is never
// counted twice, even by a game killed right after it started.
#include "game/away/AwayRules.h"
#include "platform/Component.h"
#include "platform/Template.h"

#include <cstdint>

namespace roadside {

class awayEarnings final : public Component {
  public:
    // The car spawner whose traffic runs while away.
    ObjectRef<GameObject> spawner;
    // The welcome-back summary, spawned over the station.
    const Template* summaryTemplate = nullptr;
    // The most of an absence that counts, seconds.
    std::int32_t capSeconds = static_cast<std::int32_t>(away::kDefaultCapSeconds);
    // The last absence counted: seconds, money and cars (0 before any).
    std::int32_t lastSeconds = 0;
    std::int64_t lastMoney = 0;
    std::int64_t lastCars = 0;
    // An absence to run at the next frame, seconds (tools and screenshots
    // set it); 0 once run.
    std::int32_t runSeconds = 0;

    void onStart() override;
    void update() override;
    void fixedUpdate() override;

    // Runs an absence of `seconds` now, as a start after it would (the
    // threshold, the cap and the lever apply). Returns what counted.
    away::Earnings runAbsence(std::int64_t seconds, std::int64_t* counted = nullptr);
    // Writes the last-seen time now (a page about to be hidden).
    void noteSeen();
    bool leverOn() const;

  private:
    away::Earnings run(const away::Absence& a);
    void showSummary(const away::Absence& a, const away::Earnings& e);
    void look();

    std::int64_t seen_ = 0;     // the wall clock at the last look
    std::int64_t written_ = -1; // the last-seen time last written
};

// The welcome-back summary's close button: removes the summary.
class awayClose final : public Component {
  public:
    void onClick() override;
};

} // namespace roadside
