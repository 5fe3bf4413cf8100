/*
 * Turns save records into JSON text and back, and picks between the two slots by generation.
 * Reading goes through readSlot for each slot, then newestWholeSlot; its result feeds slotToWrite,
 * so with the newest in slot 0 the next save goes to slot 1. Nothing here keeps state or touches
 * storage: the caller carries the slot and generation from load to save.
 */
#include "front/web/SaveSlots.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace roadside::web {

namespace {

std::optional<StoreValue> fromJson(const nlohmann::json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        // An unsigned 2^64-1 converts to -1 and would pass the range test below, so such values
        // are turned away first.
        if (j.is_number_unsigned() &&
            j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

nlohmann::json toJson(const StoreValue& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    return std::get<std::string>(v);
}

} // namespace

int slotOf(std::string_view key) {
    for (int i = 0; i < 2; ++i)
        if (key == kSlotNames[static_cast<std::size_t>(i)]) return i;
    return -1;
}

SlotRecord readSlot(const std::string& text, const KeyCheck& check) {
    SlotRecord r;
    // With exceptions off, bad text parses to a discarded value, which is no object and so leaves
    // the record not whole.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("generation") || !j["generation"].is_number_integer() ||
        !j.contains("values") || !j["values"].is_object())
        return r;
    // Whole speaks of the record's frame only; single values may still land in `damaged`.
    r.whole = true;
    r.generation = j["generation"].get<std::int64_t>();
    for (auto& [key, item] : j["values"].items()) {
        auto value = fromJson(item);
        switch (check(key, value)) {
        case savedKeys::Verdict::Sound:
            // Dereferencing relies on the check never calling an empty value Sound.
            r.values.emplace(key, std::move(*value));
            break;
        case savedKeys::Verdict::Damaged:
            r.damaged.push_back(key);
            break;
        case savedKeys::Verdict::Unknown:
            break;
        }
    }
    return r;
}

int newestWholeSlot(const std::array<SlotRecord, 2>& slots) {
    int newest = -1;
    for (int s = 0; s < 2; ++s) {
        const SlotRecord& r = slots[static_cast<std::size_t>(s)];
        if (r.whole && (newest < 0 || r.generation > slots[static_cast<std::size_t>(newest)].generation))
            newest = s;
    }
    return newest;
}

int slotToWrite(int newestSlot) {
    return newestSlot == 0 ? 1 : 0;
}

std::string recordText(std::int64_t generation, const ChangeSet::Values& values) {
    nlohmann::json all = nlohmann::json::object();
    for (const auto& [key, value] : values)
        all[key] = toJson(value);
    nlohmann::json record = {{"generation", generation}, {"values", std::move(all)}};
    // Invalid UTF-8 in a string becomes U+FFFD; the default handler would throw and lose the save.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace roadside::web
