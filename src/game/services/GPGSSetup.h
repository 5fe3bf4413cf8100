#pragma once
// Game services: the 27 achievements earned at thresholds on the station's
// counters (flags "Achivment0".."Achivment26", reported to the client as
// 100 % and re-reported at every start), sign-in, and the leaderboard score,
// the whole fuel price as last saved.
#include "platform/Component.h"
#include "platform/games/GameServicesClient.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace roadside {

class Graphic;
class TextLabel;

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

    // Unlock operations, one per achievement, in index order.
    void RookieStationOperator() { unlock(0); }
    void AdvancedStationOperator() { unlock(1); }
    void AmazingStationOperator() { unlock(2); }
    void GreatStationOperator() { unlock(3); }
    void SupernaturalStationOperator() { unlock(4); }
    void ExpertStationOperator() { unlock(5); }
    void NoviceFingerOperator() { unlock(6); }
    void AdvancedFingerOperator() { unlock(7); }
    void IndestructibleFingerOperator() { unlock(8); }
    void SpiritedFingerOperator() { unlock(9); }
    void NoviceGasStationWorker() { unlock(10); }
    void GasStationWorkerAdvanced() { unlock(11); }
    void AmazingGasStationWorker() { unlock(12); }
    void SpaceGasStationWorker() { unlock(13); }
    void SuperhumanGasStationWorker() { unlock(14); }
    void NoviceBusinessman() { unlock(15); }
    void AdvancedBusinessman() { unlock(16); }
    void SharkBusinessman() { unlock(17); }
    void GlobalBusinessman() { unlock(18); }
    void GalacticBusinessman() { unlock(19); }
    void DivineBusinessman() { unlock(20); }
    void BartenderNovice() { unlock(21); }
    void AdvancedBartender() { unlock(22); }
    void ExpertBartender() { unlock(23); }
    void NoviceBuilder() { unlock(24); }
    void AdvancedBuilder() { unlock(25); }
    void ExpertBuilder() { unlock(26); }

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
    void ladders();
    void postScore();
    // Both lists hold one entry per achievement whatever the scene gave.
    void fitLists();

    // Lets the client's late answers see whether this component still lives.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace roadside
