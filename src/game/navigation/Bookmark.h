#pragma once
// The three shop tabs `bookmarkLeft`, `bookmarkCenter`, `bookmarkRight`: one
// logic, three classes. All three refer to the same three pages; entering a
// tab hides the other two pages, then shows its own.
#include "game/navigation/MenuFeedback.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace roadside {

enum class TabPage { Left, Center, Right };

template <TabPage Shown> class Bookmark final : public Component {
  public:
    ObjectRef<GameObject> keyLeft;
    ObjectRef<GameObject> keyCenter;
    ObjectRef<GameObject> keyRight;

    void onStart() override { rend = gameObject().template get<Graphic>(); }
    void onPointerEnter() override {
        GameObject* pages[] = {keyLeft, keyCenter, keyRight};
        const int shown = static_cast<int>(Shown);
        for (int i = 0; i < 3; ++i)
            if (i != shown && pages[i]) pages[i]->setActive(false);
        if (pages[shown]) pages[shown]->setActive(true);
        tint(rend, kMenuGrey);
    }
    void onPointerOver() override;
    void onPointerExit() override { tint(rend, kWhite); }

  private:
    Graphic* rend = nullptr;
};

using bookmarkLeft = Bookmark<TabPage::Left>;
using bookmarkCenter = Bookmark<TabPage::Center>;
using bookmarkRight = Bookmark<TabPage::Right>;

} // namespace roadside
