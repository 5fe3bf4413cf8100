#pragma once
// What an op answers: {"ok":true, ...fields} or {"ok":false,"error":"..."},
// with "ok" first and the other fields in the order the op gave them.
#include <nlohmann/json.hpp>

#include <string>

namespace roadside::protocol {

struct Reply {
    nlohmann::ordered_json body;

    static Reply ok(const nlohmann::ordered_json& fields = nlohmann::ordered_json::object()) {
        Reply r;
        r.body["ok"] = true;
        if (fields.is_object())
            for (auto& [k, v] : fields.items())
                r.body[k] = v;
        return r;
    }
    static Reply error(std::string message) {
        Reply r;
        r.body["ok"] = false;
        r.body["error"] = std::move(message);
        return r;
    }

    bool isOk() const { return body.value("ok", false); }
    // One line of output: no newline inside, bytes that are not UTF-8
    // (echoed from a bad request) replaced rather than thrown on.
    std::string line() const { return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }
};

} // namespace roadside::protocol
