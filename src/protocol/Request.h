#pragma once
// One parsed request line. The readers check a field's presence and type and
// return "" or a message that names the field and says what it must be; the
// optional readers leave `out` alone when the field is absent.
#include <nlohmann/json.hpp>

#include <string>

namespace roadside::protocol {

class Request {
  public:
    explicit Request(const nlohmann::json& body) : body_(body) {}

    const nlohmann::json& body() const { return body_; }
    std::string op() const { return body_.value("op", std::string()); }
    bool has(const char* key) const { return body_.contains(key); }

    std::string integer(const char* key, long long& out, long long min, long long max) const;
    std::string number(const char* key, float& out) const;
    std::string text(const char* key, std::string& out) const;

    std::string optionalInteger(const char* key, long long& out, long long min, long long max) const {
        return has(key) ? integer(key, out, min, max) : "";
    }
    std::string optionalText(const char* key, std::string& out) const {
        return has(key) ? text(key, out) : "";
    }

  private:
    const nlohmann::json& body_;
};

} // namespace roadside::protocol
