#pragma once
// The street character: every `frameRate` seconds he picks one of five
// actions on the animator's "Menel" parameter and returns to rest (0) 5.15 s
// later; actions 3 and 4 are walks at 0.1 units/s. Beyond x = +-1.72 he is
// turned back at his next action.
#include "platform/Component.h"

#include <cstdint>

namespace roadside {

class Animator;

class menelControl final : public Component {
  public:
    float frameRate = 20;
    float next = 0;
    std::int32_t los = 0;
    std::int32_t kierunek = 0; // 0 toward +x, 1 toward -x

    void onStart() override;
    void update() override;

    std::int32_t currentAnim = 0;

  private:
    void act();
    Animator* animator = nullptr;
};

} // namespace roadside
