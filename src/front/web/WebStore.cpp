#include "front/web/WebStore.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <limits>

namespace roadside::web {

namespace {

// Every item under the prefix as JSON {"ok":true,"items":{key:encoded}} or
// {"ok":false,"error":"..."}. The caller frees the text.
// JavaScript inside: clang-format would break its operators.
// clang-format off
EM_JS(char*, roadside_storage_load, (const char* prefixText), {
    const prefix = UTF8ToString(prefixText);
    let out;
    try {
        const items = {};
        const ls = window.localStorage;
        for (let i = 0; i < ls.length; ++i) {
            const k = ls.key(i);
            if (k && k.startsWith(prefix)) items[k.slice(prefix.length)] = ls.getItem(k);
        }
        out = JSON.stringify({ok : true, items : items});
    } catch (e) {
        out = JSON.stringify({ok : false, error : String(e && e.name ? e.name + ": " + e.message : e)});
    }
    return allocateUTF8(out);
});

// Writes {key: encoded} items; returns null, or the browser's reason.
EM_JS(char*, roadside_storage_write, (const char* prefixText, const char* json), {
    const prefix = UTF8ToString(prefixText);
    try {
        const items = JSON.parse(UTF8ToString(json));
        const ls = window.localStorage;
        for (const k in items)
            ls.setItem(prefix + k, items[k]);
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

std::optional<StoreValue> decode(const std::string& encoded) {
    if (encoded.rfind("s:", 0) == 0) return encoded.substr(2);
    if (encoded.rfind("i:", 0) == 0) {
        char* end = nullptr;
        long long v = std::strtoll(encoded.c_str() + 2, &end, 10);
        if (end != encoded.c_str() + 2 && *end == '\0' && v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

std::string encode(const StoreValue& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return "i:" + std::to_string(*i);
    return "s:" + std::get<std::string>(v);
}

} // namespace

WebStore::WebStore(std::string prefix) : prefix_(std::move(prefix)) {
    auto reply = nlohmann::json::parse(take(roadside_storage_load(prefix_.c_str())), nullptr, false);
    if (!reply.is_object() || !reply.value("ok", false)) {
        std::string why = reply.is_object() ? reply.value("error", "unknown") : "unknown";
        notice_ = "This browser does not let the game save (" + why +
                  "). You can play, but progress is lost when the page closes.";
        error_ = notice_;
        return;
    }
    ChangeSet::Values saved;
    for (auto& [key, item] : reply["items"].items()) {
        if (!item.is_string()) continue;
        if (auto v = decode(item.get<std::string>())) saved.emplace(key, std::move(*v));
    }
    values().loadCommitted(std::move(saved));
    readable_ = true;
}

void WebStore::commit() {
    const auto& pending = values().pending();
    if (pending.empty()) {
        if (readable_) error_.clear();
        return;
    }
    if (!readable_) {
        error_ = notice_;
        return;
    }
    nlohmann::json items = nlohmann::json::object();
    for (const auto& [key, value] : pending)
        items[key] = encode(value);
    std::string failure = take(roadside_storage_write(
        prefix_.c_str(), items.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str()));
    if (!failure.empty()) {
        error_ = "Your progress could not be saved (" + failure + "). The game keeps trying.";
        return;
    }
    values().markCommitted();
    error_.clear();
}

} // namespace roadside::web
