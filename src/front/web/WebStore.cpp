#include "front/web/WebStore.h"

#include "front/web/SaveSlots.h"
#include "platform/store/UtcStamp.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <limits>

namespace roadside::web {

namespace {

// Every item under the prefix as JSON {"ok":true,"items":{key:text},
// "unreadable":[key...]} or {"ok":false,"error":"..."}: an item whose text
// is not well-formed UTF-16 cannot travel as JSON, so only its key comes
// (an item whose key is not is no item of ours). The caller frees the text.
// JavaScript inside: clang-format would break its operators.
// clang-format off
EM_JS(char*, roadside_storage_load, (const char* prefixText), {
    const prefix = UTF8ToString(prefixText);
    const wellFormed = function(s) {
        if (s.isWellFormed) return s.isWellFormed();
        // Without the built-in test, a high surrogate must be followed by a low one. Past the end
        // of the text charCodeAt gives NaN, both comparisons fail, and a lone high surrogate there
        // is caught too.
        for (let i = 0; i < s.length; ++i) {
            const c = s.charCodeAt(i);
            if (c >= 0xd800 && c <= 0xdbff) {
                const d = s.charCodeAt(i + 1);
                if (!(d >= 0xdc00 && d <= 0xdfff)) return false;
                ++i;
            } else if (c >= 0xdc00 && c <= 0xdfff) {
                return false;
            }
        }
        return true;
    };
    let out;
    try {
        const items = {};
        const unreadable = [];
        // Reading localStorage can itself throw when the browser blocks storage, so it sits inside
        // the try.
        const ls = window.localStorage;
        for (let i = 0; i < ls.length; ++i) {
            const k = ls.key(i);
            if (!k || !k.startsWith(prefix) || !wellFormed(k)) continue;
            const v = ls.getItem(k);
            if (v === null) continue;
            if (wellFormed(v)) items[k.slice(prefix.length)] = v;
            else unreadable.push(k.slice(prefix.length));
        }
        out = JSON.stringify({ok : true, items : items, unreadable : unreadable});
    } catch (e) {
        out = JSON.stringify({ok : false, error : String(e && e.name ? e.name + ": " + e.message : e)});
    }
    return allocateUTF8(out);
});

// Carries out a save, given as {"copies":[[from,to]...],"key","record",
// "remove":[...]} of full item names: copies damaged items aside (one with
// no room left stays where it is), writes the record, then removes the
// items it replaces. Returns null, or the browser's reason the record was
// not written (nothing was removed then).
EM_JS(char*, roadside_storage_commit, (const char* planText), {
    try {
        const plan = JSON.parse(UTF8ToString(planText));
        const ls = window.localStorage;
        const stay = new Set();
        for (let i = 0; i < plan.copies.length; ++i) {
            const from = plan.copies[i][0];
            // Caught for each item: a failed copy must not keep the record from being written.
            try {
                const v = ls.getItem(from);
                if (v !== null) ls.setItem(plan.copies[i][1], v);
            } catch (e) {
                stay.add(from);
            }
        }
        ls.setItem(plan.key, plan.record);
        for (let i = 0; i < plan.remove.length; ++i)
            if (!stay.has(plan.remove[i])) ls.removeItem(plan.remove[i]);
        // 0 is the null pointer, which take turns into an empty string, meaning no failure.
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.name ? e.name + ": " + e.message : e));
    }
});
// clang-format on

std::string take(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

// An item of the earlier format: "i:<int32>" in plain decimal, or "s:<text>".
std::optional<StoreValue> decodeItem(const std::string& text) {
    if (text.rfind("s:", 0) == 0) return text.substr(2);
    if (text.rfind("i:", 0) != 0) return std::nullopt;
    std::int32_t v = 0;
    const char* first = text.data() + 2;
    const char* last = text.data() + text.size();
    // The whole rest must be one number in range: "i:42" gives 42, while "i:", "i:7x" and
    // "i:3000000000" give nothing.
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return v;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// What the game loaded despite the damage, as the player is told it.
enum class Loaded { Nothing, NewestWholeRecord, TheRest };

std::string damageReport(const std::string& what, const std::vector<std::string>& damaged, Loaded loaded,
                         bool valuesToo, const std::string& keptUnder) {
    const std::string kept = "; the damaged values are kept in this browser's storage (" + keptUnder + ").";
    switch (loaded) {
    case Loaded::Nothing:
        return "The " + what + " was damaged (" + joined(damaged) + ") and none of it could be loaded, so " +
               (what == "saved game" ? "a new game has started" : "it starts empty") + kept;
    case Loaded::NewestWholeRecord:
        return "Part of the " + what + " was damaged: " + joined(damaged) +
               ". The newest whole save record was loaded" +
               (valuesToo ? ", its damaged values back to their starting values" : "") + kept;
    case Loaded::TheRest:
        break;
    }
    return "Part of the " + what + " was damaged: " + joined(damaged) +
           ". That part starts afresh and the rest was loaded" + kept;
}

} // namespace

WebStore::WebStore(std::string prefix, std::string what, Check check, const SaveLock& lock)
    : prefix_(std::move(prefix)), what_(std::move(what)), check_(std::move(check)), lock_(lock) {
    reload();
}

// The save records, the earlier format's sound and damaged items, and the
// names of what was torn, in the order storage listed them.
struct WebStore::StoredItems {
    std::array<SlotRecord, 2> slots;
    ChangeSet::Values earlier;
    std::vector<std::string> earlierKeys;
    std::vector<std::string> earlierDamaged;
    // Keys of torn records, and the damage as the player is told it.
    std::vector<std::string> tornSlots;
    std::vector<std::string> damaged;
};

namespace {

void tornRecord(WebStore::StoredItems& items, int slot, const std::string& key) {
    items.damaged.push_back("save record " + std::to_string(slot));
    items.tornSlots.push_back(key);
}

// Sorts the reply's items: records into their slots (a torn one noted),
// the earlier format's by the check's verdict; unreadable items count as
// torn records or damaged values.
WebStore::StoredItems sortItems(const nlohmann::json& reply, const WebStore::Check& check) {
    static const nlohmann::json kNone = nlohmann::json::object();
    WebStore::StoredItems items;
    for (const auto& [key, item] : (reply.contains("items") ? reply["items"] : kNone).items()) {
        const std::string text = item.is_string() ? item.get<std::string>() : std::string();
        if (int s = slotOf(key); s >= 0) {
            auto& slot = items.slots[static_cast<std::size_t>(s)];
            slot = readSlot(text, check);
            if (!slot.whole) tornRecord(items, s, key);
            continue;
        }
        auto value = decodeItem(text);
        switch (check(key, value)) {
        case savedKeys::Verdict::Sound:
            items.earlier.emplace(key, std::move(*value));
            items.earlierKeys.push_back(key);
            break;
        case savedKeys::Verdict::Damaged:
            items.earlierDamaged.push_back(key);
            break;
        case savedKeys::Verdict::Unknown:
            break;
        }
    }
    for (const auto& key : reply.value("unreadable", nlohmann::json::array())) {
        if (!key.is_string()) continue;
        const std::string k = key.get<std::string>();
        if (int s = slotOf(k); s >= 0)
            tornRecord(items, s, k);
        else if (check(k, std::nullopt) == savedKeys::Verdict::Damaged)
            items.earlierDamaged.push_back(k);
    }
    return items;
}

} // namespace

void WebStore::reload() {
    forgetLoaded();
    const auto reply = nlohmann::json::parse(take(roadside_storage_load(prefix_.c_str())), nullptr, false);
    if (!reply.is_object() || !reply.value("ok", false)) {
        refuseStorage(reply.is_object() ? reply.value("error", "unknown") : "unknown");
        return;
    }
    readable_ = true;
    notice_.clear();
    error_.clear();

    // Damaged items go aside under one stamp, beside the prefix.
    const std::string aside =
        prefix_.substr(0, prefix_.size() - (prefix_.ends_with(':') ? 1 : 0)) + "-corrupt:" + utcStamp() + ":";
    StoredItems items = sortItems(reply, check_);
    std::vector<std::string> damaged = items.damaged;
    for (const auto& key : items.tornSlots)
        keepAside(key, true, aside);
    loadNewestOrEarlier(items, damaged, aside);
    dropEarlierFormat(items, aside);

    if (!damaged.empty()) {
        const bool recordTorn = !items.tornSlots.empty();
        const Loaded loaded = newestSlot_ >= 0 ? recordTorn ? Loaded::NewestWholeRecord : Loaded::TheRest
                              : items.earlierKeys.empty() ? Loaded::Nothing
                                                          : Loaded::TheRest;
        const bool valuesToo = newestSlot_ >= 0 && !items.slots[newestSlot_].damaged.empty();
        damage_ = damageReport(what_, damaged, loaded, valuesToo, aside.substr(0, aside.size() - 1));
    }
    writable_ = lock_.mayWrite();
}

void WebStore::forgetLoaded() {
    values().clear();
    copies_.clear();
    removals_.clear();
    damage_.clear();
    newestSlot_ = -1;
    generation_ = 0;
}

void WebStore::refuseStorage(const std::string& why) {
    notice_ = "This browser does not let the game save (" + why +
              "). You can play, but progress is lost when the page closes.";
    error_ = notice_;
    readable_ = writable_ = false;
}

void WebStore::keepAside(const std::string& key, bool remove, const std::string& aside) {
    copies_.emplace_back(prefix_ + key, aside + key);
    if (remove) removals_.push_back(prefix_ + key);
}

// The newest whole record holds the game; without one, the earlier format's
// sound items do.
void WebStore::loadNewestOrEarlier(StoredItems& items, std::vector<std::string>& damaged,
                                   const std::string& aside) {
    newestSlot_ = newestWholeSlot(items.slots);
    if (newestSlot_ >= 0) {
        SlotRecord& newest = items.slots[static_cast<std::size_t>(newestSlot_)];
        generation_ = newest.generation;
        if (!newest.damaged.empty()) {
            for (const auto& key : newest.damaged)
                damaged.push_back(key);
            keepAside(kSlotNames[static_cast<std::size_t>(newestSlot_)], false, aside);
        }
        values().loadCommitted(std::move(newest.values));
    } else {
        values().loadCommitted(std::move(items.earlier));
        damaged.insert(damaged.end(), items.earlierDamaged.begin(), items.earlierDamaged.end());
    }
}

void WebStore::dropEarlierFormat(const StoredItems& items, const std::string& aside) {
    // A damaged earlier-format item goes aside in any case; beside a record,
    // which holds the game, it is a leftover and not worth a word.
    for (const auto& key : items.earlierDamaged)
        keepAside(key, true, aside);
    // Earlier-format items go once a record holds the game (or already does).
    for (const auto& key : items.earlierKeys)
        removals_.push_back(prefix_ + key);
}

void WebStore::commit() {
    if (!readable_) {
        error_ = notice_;
        return;
    }
    const auto& pending = values().pending();
    if (pending.empty() && copies_.empty() && removals_.empty()) {
        error_.clear();
        return;
    }
    // A tab that was not the owner when it read the save never writes it:
    // only a fresh read (reload) after taking over may.
    if (!writable_ || !lock_.mayWrite()) {
        writable_ = false;
        error_.clear();
        return;
    }
    ChangeSet::Values all = values().committed();
    for (const auto& [key, value] : pending)
        all.insert_or_assign(key, value);
    const int target = slotToWrite(newestSlot_);
    nlohmann::json copies = nlohmann::json::array();
    for (const auto& [from, to] : copies_)
        copies.push_back({from, to});
    nlohmann::json remove = nlohmann::json::array();
    const std::string targetKey = prefix_ + kSlotNames[static_cast<std::size_t>(target)];
    for (const auto& key : removals_)
        if (key != targetKey) remove.push_back(key);
    const auto replace = nlohmann::json::error_handler_t::replace;
    nlohmann::json plan = {{"copies", std::move(copies)},
                           {"key", targetKey},
                           {"record", recordText(generation_ + 1, all)},
                           {"remove", std::move(remove)}};
    std::string failure = take(roadside_storage_commit(plan.dump(-1, ' ', false, replace).c_str()));
    if (!failure.empty()) {
        error_ = "Your progress could not be saved (" + failure + "). The game keeps trying.";
        return;
    }
    values().markCommitted();
    newestSlot_ = target;
    ++generation_;
    copies_.clear();
    removals_.clear();
    error_.clear();
}

} // namespace roadside::web
