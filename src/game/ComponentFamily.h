#pragma once
// Registers every member of a family of components: Member<I> for each row I
// of its member table, under the row's class name, with the fields that
// Member<I>::describe lists. The shop buttons and the bonus labels are such
// families.
#include "platform/Registry.h"

#include <cstddef>
#include <utility>

namespace roadside {

template <template <std::size_t> class Member, std::size_t... I>
bool registerFamily(std::index_sequence<I...>) {
    return (registerComponent<Member<I>>(Member<I>::member.className, &Member<I>::describe) && ...);
}

} // namespace roadside
