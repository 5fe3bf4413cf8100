#pragma once
// One shop button of a given class beside a "PriceUI" station, on a page
// that is offset from the origin so world and local positions differ. The
// button has an image, an audio source, a dim icon child and a text child,
// and the scene gives it the sold-out template and the purchase clip.
#include "game/station/priceUp.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "support/TestGame.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace roadside {
inline void PrintTo(Color c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
} // namespace roadside

namespace roadside::test {

inline constexpr Color kDimIcon{0.3f, 0.3f, 0.3f, 1};
inline constexpr std::int64_t kPlenty = 10'000'000;

// The two money bounds every shop button keeps: green from price + 2, a
// press buys from the price.
struct MoneyBound {
    std::int64_t money;
    bool green, buys;
};
inline std::vector<MoneyBound> moneyBounds(std::int32_t price) {
    return {
        {price - 1, false, false}, {price, false, true}, {price + 1, false, true}, {price + 2, true, true}};
}

class ShopButtonFixture {
  public:
    TestGame game;
    Component* button = nullptr;
    priceUp* station = nullptr;

    // Loads the scene; values already in game.store are what the station and
    // the button read. `fields` are scene-set values of the button.
    void load(const std::string& className, nlohmann::json fields = nlohmann::json::object()) {
        const ClassInfo* info = Registry::instance().find(className);
        ASSERT_NE(info, nullptr) << className;
        fields["type"] = className;
        fields["soldOutTemplate"] = "SoldOut";
        fields["audioBuy"] = "purchase";
        if (info->field("iconImage")) fields["iconImage"] = "Page/Button/Icon#Image";
        if (info->field("m_MyText")) fields["m_MyText"] = "Page/Button/Count#TextLabel";
        nlohmann::json buttonObject = {
            {"name", "Button"},
            {"position", {1, 0.5, 3}},
            {"hit", {-1.5, -0.25, 1.7, 0.5}},
            {"components", {{{"type", "Image"}}, {{"type", "AudioSource"}}, fields}},
            {"children",
             {{{"name", "Icon"}, {"components", {{{"type", "Image"}, {"color", {0.3, 0.3, 0.3, 1}}}}}},
              {{"name", "Count"}, {"components", {{{"type", "TextLabel"}}}}}}}};
        nlohmann::json scene = {
            {"objects",
             {{{"name", "PriceUI"}, {"components", {{{"type", "TextLabel"}}, {{"type", "priceUp"}}}}},
              {{"name", "Page"}, {"position", {5.5, -100, 0}}, {"children", {buttonObject}}}}},
            {"templates", {{"SoldOut", {{"components", {{{"type", "Image"}, {"sprite", "sold_out"}}}}}}}},
            {"clips", {{"purchase", {{"length", 0.3}}}}}};
        game.load(scene.dump());
        GameObject* o = game.scene().findPath("Page/Button");
        ASSERT_NE(o, nullptr);
        button = o->get(className);
        station = game.scene().find("PriceUI")->get<priceUp>();
    }

    GameObject& object() const { return button->gameObject(); }
    nlohmann::json field(const std::string& name) const {
        const FieldInfo* f = button->classInfo()->field(name);
        return f ? f->get(*button) : nlohmann::json();
    }
    Color tint() const { return object().get<Image>()->color; }
    Color iconTint() const { return object().child("Icon")->get<Image>()->color; }
    std::string text() const { return object().child("Count")->get<TextLabel>()->text; }
    AudioSource& audio() const { return *object().get<AudioSource>(); }
    int markers() const {
        int n = 0;
        for (GameObject* c : object().children())
            n += c->name() == "SoldOut(Clone)";
        return n;
    }
    // Hides the station from lookups by name, or brings it back.
    void hideStation(bool hidden) { station->gameObject().setName(hidden ? "PriceUI-away" : "PriceUI"); }

    void frame() { game.step(); }
    void press() { button->onPress(); }
    void release() { button->onRelease(); }
    // A full tap: press, release, and the frame after it.
    void tap() {
        press();
        release();
        frame();
    }
};

} // namespace roadside::test
