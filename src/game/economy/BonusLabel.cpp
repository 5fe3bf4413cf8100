/*
 * Implements the label logic once as a template and registers one component per row of
 * kBonusLabels, the row index choosing the sum and the prefix.
 */
#include "game/economy/BonusLabel.h"

#include "game/ComponentFamily.h"
#include "platform/GameObject.h"

#include <string>

namespace roadside {

template <std::size_t I> void BonusLabel<I>::describe(ClassBuilder<BonusLabel>& c) {
    c.field("m_MyText", &BonusLabel::m_MyText);
}

template <std::size_t I> void BonusLabel<I>::onStart() {
    m_MyText = gameObject().template get<TextLabel>();
}

template <std::size_t I> void BonusLabel<I>::update() {
    priceUp* p = findPriceUp(*this);
    if (p && m_MyText)
        shown_.show(*m_MyText, p->*member.sum,
                    [](std::int32_t v) { return member.prefix + std::to_string(v) + " point"; });
}

namespace {
// The table size yields the indices 0, 1 and 2, so a new row is registered without a change here.
[[maybe_unused]] const bool registered =
    registerFamily<BonusLabel>(std::make_index_sequence<kBonusLabels.size()>{});
} // namespace
} // namespace roadside
