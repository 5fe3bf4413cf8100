#pragma once
// Game services: the 27 achievements earned at thresholds on the station's
// counters (flags "Achivment0".."Achivment26", reported to the client as
// 100 % and re-reported at every start), sign-in, and the leaderboard score,
// the whole fuel price as last saved.
#include "platform/Component.h"
#include "platform/games/GameServicesClient.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace roadside {

class Graphic;
class TextLabel;
class dystrybutors;
class priceUp;

class GPGSSetup final : public Component {
  public:
    ObjectRef<TextLabel> statusTxt;
    std::int32_t priceGas = 1;
    std::int32_t priceGasCent = 0;
    float wynik = 0;
    std::int64_t m_wynik = 0;
    std::vector<ObjectRef<Graphic>> achivmentImage = std::vector<ObjectRef<Graphic>>(27);
    std::vector<std::int32_t> arcivmentSuccess = std::vector<std::int32_t>(27, 0);

    void onStart() override;
    void update() override;

    // The unlock operation of achievement I, registered under the
    // operation name of its row in the achievement table.
    template <std::size_t I> void unlockAt() { unlock(static_cast<int>(I)); }

    void PobierzDane();
    void OdkryjKarty();
    void TestDane();
    void ShowAchievements();
    void ProcessAuthentication(SignInStatus status);
    void SaveResult();
    void ShowLeaderboard();

  private:
    void unlock(int index);
    void scoreStep();
    // The ladders on the quantities now, unless neither they nor the flags
    // changed since the last time (a settled frame pays two compares of
    // what they read, from update() and after the frame's steps).
    void ladders();
    // What the ladders read: the station and the dispenser row found, and
    // the seven station quantities and the dispenser count.
    struct LadderInputs {
        const priceUp* station = nullptr;
        const dystrybutors* row = nullptr;
        std::array<std::int32_t, 8> quantities{};
        bool operator==(const LadderInputs&) const = default;
    };
    LadderInputs ladderInputs() const;
    void postScore();
    // Both lists hold one entry per achievement whatever the scene gave.
    void fitLists();

    LadderInputs seenInputs_;
    std::vector<std::int32_t> seenFlags_; // empty: the ladders have not run yet
    // Lets the client's late answers see whether this component still lives.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace roadside
