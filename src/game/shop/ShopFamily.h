#pragma once
// Registers every member of a family of shop buttons: Button<I> for each row
// I of its member table, under the row's class name, with the fields that
// Button<I>::describe lists.
#include "platform/Registry.h"

#include <cstddef>
#include <utility>

namespace roadside::shop {

template <template <std::size_t> class Button, std::size_t... I>
bool registerFamily(std::index_sequence<I...>) {
    return (registerComponent<Button<I>>(Button<I>::member.className, &Button<I>::describe) && ...);
}

} // namespace roadside::shop
