#pragma once
// What an op answers: {"ok":true, ...fields} or {"ok":false,"error":"..."}.
#include <nlohmann/json.hpp>

#include <string>

namespace roadside::headless {

struct Reply {
    nlohmann::json body;

    static Reply ok(nlohmann::json fields = nlohmann::json::object()) {
        Reply r{std::move(fields)};
        if (!r.body.is_object()) r.body = nlohmann::json::object();
        r.body["ok"] = true;
        return r;
    }
    static Reply error(std::string message) {
        Reply r;
        r.body = nlohmann::json::object();
        r.body["ok"] = false;
        r.body["error"] = std::move(message);
        return r;
    }

    bool isOk() const { return body.value("ok", false); }
    // One line of output: no newline inside, bytes that are not UTF-8
    // (echoed from a bad request) replaced rather than thrown on.
    std::string line() const { return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }
};

} // namespace roadside::headless
