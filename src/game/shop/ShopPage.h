#pragma once
// The shop's three tab pages: where each shop button sits in the scene and
// the tab that shows its page.
namespace roadside::shop {

enum class ShopPage { Left, Center, Right };

constexpr const char* pagePath(ShopPage p) {
    switch (p) {
    case ShopPage::Left:
        return "ShopPanel/PageLeft";
    case ShopPage::Center:
        return "ShopPanel/PageCenter";
    case ShopPage::Right:
        return "ShopPanel/PageRight";
    }
    return "";
}

constexpr const char* tabPath(ShopPage p) {
    switch (p) {
    case ShopPage::Left:
        return "ShopPanel/TabLeft";
    case ShopPage::Center:
        return "ShopPanel/TabCenter";
    case ShopPage::Right:
        return "ShopPanel/TabRight";
    }
    return "";
}

} // namespace roadside::shop
