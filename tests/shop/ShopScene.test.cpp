// The shipped scene's shop: every button on its page with what it needs, laid
// out inside the menu camera's view.
#include "platform/Projection.h"
#include "platform/ui/Camera.h"
#include "shop/ShopFixture.h"
#include "shop/ShopPages.h"
#include "support/ShippedScene.h"

#include <set>
#include <vector>

using namespace roadside;

using test::ShippedScene;

// Both tests walk the pages given by test::shopPages(), so a class added to a page there is
// checked here with no further edit.
TEST(ShopScene, EveryButtonSitsOnItsPageWithItsParts) {
    ShippedScene s;
    for (const test::ShopPage& page : test::shopPages()) {
        for (const std::string& cls : page.classes) {
            SCOPED_TRACE(cls);
            GameObject* o = s.carrierOf(cls);
            // The assertion ends the test at the first class without a carrier, since the checks
            // below dereference the object.
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->parent(), s.scene().findPath(page.path));
            EXPECT_TRUE(o->hitArea.has_value());
            EXPECT_EQ(o->layer, "menu");
            EXPECT_NE(o->get<Image>(), nullptr);
            EXPECT_NE(o->get<AudioSource>(), nullptr);
            EXPECT_NE(o->child("Icon"), nullptr);
            Component* c = o->get(cls);
            const ClassInfo& info = *c->classInfo();
            EXPECT_EQ(info.field("audioBuy")->get(*c), "purchase");
            EXPECT_EQ(info.field("soldOutTemplate")->get(*c), "SoldOut");
            // A class need not declare either field. An absent one is skipped, while a declared
            // one must refer to something.
            for (const char* ref : {"iconImage", "m_MyText"}) {
                if (const FieldInfo* f = info.field(ref)) {
                    EXPECT_FALSE(f->get(*c).is_null()) << ref;
                }
            }
        }
    }
}

TEST(ShopScene, ButtonsOfAPageFitBetweenTheTabsAndTheBarWithoutOverlapping) {
    ShippedScene s;
    GameObject* menu = s.scene().findPath("MenuCamera");
    // The x limits below are centred on this same 5.5, so the two must change together.
    menu->localPosition.x = 5.5f;
    const Camera& cam = *menu->get<Camera>();
    Vec2 half = projection::halfExtents(cam, s.engine.input().screenSize());
    GameObject* bar = s.scene().findPath("MenuCamera/Bar");
    // The bar's position is taken as the middle of its image, so adding half the height gives its
    // upper edge. The tab's hit area is an offset from its object, so adding its y gives the tab's
    // lower edge.
    const float bottom = bar->worldPosition().y + bar->get<Image>()->size.y / 2;
    GameObject* tab = s.scene().findPath("ShopPanel/TabLeft");
    const float top = tab->worldPosition().y + tab->hitArea->y;
    for (const test::ShopPage& page : test::shopPages()) {
        SCOPED_TRACE(page.path);
        std::vector<Rect> rects;
        std::set<float> rows;
        for (GameObject* o : s.scene().findPath(page.path)->children()) {
            if (!o->hitArea) continue;
            Vec3 p = o->worldPosition();
            Rect r{p.x + o->hitArea->x, p.y + o->hitArea->y, o->hitArea->w, o->hitArea->h};
            EXPECT_GE(r.x, 5.5f - half.x) << o->name();
            EXPECT_LE(r.x + r.w, 5.5f + half.x) << o->name();
            EXPECT_GE(r.y, bottom) << o->name();
            EXPECT_LE(r.y + r.h, top) << o->name();
            // The strict comparisons let buttons touch: spans 0 to 1 and 1 to 2 fail on 1 < 1 and
            // do not overlap.
            for (const Rect& q : rects)
                EXPECT_FALSE(r.x < q.x + q.w && q.x < r.x + r.w && r.y < q.y + q.h && q.y < r.y + r.h)
                    << o->name() << " overlaps another button";
            rects.push_back(r);
            rows.insert(p.y);
        }
        EXPECT_EQ(rects.size(), page.classes.size());
        // The set keeps distinct heights in rising order, so a and b are neighbouring rows.
        // Heights are compared exactly: two buttons a hair apart count as two rows and fail the
        // gap.
        for (auto a = rows.begin(), b = std::next(a); b != rows.end(); ++a, ++b)
            EXPECT_GE(*b - *a, 0.55f - 1e-4f) << "rows at " << *a << " and " << *b;
    }
}
