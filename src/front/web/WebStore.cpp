#include "front/web/WebStore.h"

#include "front/web/SaveSlots.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <ctime>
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
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return v;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &t);
    return text;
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

void WebStore::reload() {
    values().clear();
    copies_.clear();
    removals_.clear();
    damage_.clear();
    newestSlot_ = -1;
    generation_ = 0;
    auto reply = nlohmann::json::parse(take(roadside_storage_load(prefix_.c_str())), nullptr, false);
    if (!reply.is_object() || !reply.value("ok", false)) {
        std::string why = reply.is_object() ? reply.value("error", "unknown") : "unknown";
        notice_ = "This browser does not let the game save (" + why +
                  "). You can play, but progress is lost when the page closes.";
        error_ = notice_;
        readable_ = writable_ = false;
        return;
    }
    readable_ = true;
    notice_.clear();
    error_.clear();

    // Damaged items go aside under one stamp, beside the prefix.
    const std::string aside =
        prefix_.substr(0, prefix_.size() - (prefix_.ends_with(':') ? 1 : 0)) + "-corrupt:" + utcStamp() + ":";
    std::vector<std::string> damaged;
    bool recordTorn = false;
    auto keepAside = [&](const std::string& key, bool remove) {
        copies_.emplace_back(prefix_ + key, aside + key);
        if (remove) removals_.push_back(prefix_ + key);
    };

    std::array<SlotRecord, 2> slots;
    ChangeSet::Values earlier;
    std::vector<std::string> earlierKeys;
    std::vector<std::string> earlierDamaged;
    for (auto& [key, item] : reply["items"].items()) {
        const std::string text = item.is_string() ? item.get<std::string>() : std::string();
        if (int s = slotOf(key); s >= 0) {
            auto& slot = slots[static_cast<std::size_t>(s)];
            slot = readSlot(text, check_);
            if (!slot.whole) {
                damaged.push_back("save record " + std::to_string(s));
                recordTorn = true;
                keepAside(key, true);
            }
            continue;
        }
        auto value = decodeItem(text);
        switch (check_(key, value)) {
        case savedKeys::Verdict::Sound:
            earlier.emplace(key, std::move(*value));
            earlierKeys.push_back(key);
            break;
        case savedKeys::Verdict::Damaged:
            earlierDamaged.push_back(key);
            break;
        case savedKeys::Verdict::Unknown:
            break;
        }
    }
    for (const auto& key : reply.value("unreadable", nlohmann::json::array())) {
        if (!key.is_string()) continue;
        const std::string k = key.get<std::string>();
        if (int s = slotOf(k); s >= 0) {
            damaged.push_back("save record " + std::to_string(s));
            recordTorn = true;
            keepAside(k, true);
        } else if (check_(k, std::nullopt) == savedKeys::Verdict::Damaged) {
            earlierDamaged.push_back(k);
        }
    }

    newestSlot_ = newestWholeSlot(slots);
    if (newestSlot_ >= 0) {
        SlotRecord& newest = slots[static_cast<std::size_t>(newestSlot_)];
        generation_ = newest.generation;
        if (!newest.damaged.empty()) {
            for (const auto& key : newest.damaged)
                damaged.push_back(key);
            keepAside(kSlotNames[static_cast<std::size_t>(newestSlot_)], false);
        }
        values().loadCommitted(std::move(newest.values));
    } else {
        values().loadCommitted(std::move(earlier));
        damaged.insert(damaged.end(), earlierDamaged.begin(), earlierDamaged.end());
    }
    // A damaged earlier-format item goes aside in any case; beside a record,
    // which holds the game, it is a leftover and not worth a word.
    for (const auto& key : earlierDamaged)
        keepAside(key, true);
    // Earlier-format items go once a record holds the game (or already does).
    for (const auto& key : earlierKeys)
        removals_.push_back(prefix_ + key);

    if (!damaged.empty()) {
        const Loaded loaded = newestSlot_ >= 0      ? recordTorn ? Loaded::NewestWholeRecord : Loaded::TheRest
                              : earlierKeys.empty() ? Loaded::Nothing
                                                    : Loaded::TheRest;
        const bool valuesToo = newestSlot_ >= 0 && !slots[newestSlot_].damaged.empty();
        damage_ = damageReport(what_, damaged, loaded, valuesToo, aside.substr(0, aside.size() - 1));
    }
    writable_ = lock_.mayWrite();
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
