// Random, truncated and mutated lines: the protocol answers every one with
// one JSON object and goes on.
#include "ProtoProbe.h"
#include "support/ProtocolSession.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace roadside;
using nlohmann::json;

namespace {

// Valid requests of every op, the seeds of the mutations.
const char* kCorpus[] = {
    R"({"op":"frames","n":3})",
    R"({"op":"seconds","s":0.05})",
    R"({"op":"pointer","x":540,"y":960})",
    R"({"op":"down","x":540,"y":960})",
    R"({"op":"up"})",
    R"({"op":"tap","x":100,"y":1800})",
    R"({"op":"touches","n":2})",
    R"({"op":"event","object":"Box","event":"press"})",
    R"({"op":"event","component":"ProtoProbe","event":"exit"})",
    R"({"op":"click","object":"Pad","component":"ProtoProbe"})",
    R"({"op":"call","object":"Pad","operation":"Bump"})",
    R"({"op":"call","component":"ProtoProbe","operation":"Say"})",
    R"({"op":"get","object":"Box","component":"ProtoProbe","field":"money"})",
    R"({"op":"get","object":"Box","index":1,"field":"where"})",
    R"({"op":"set","object":"Box","field":"count","value":12})",
    R"({"op":"set","object":"Box","field":"where","value":[1,2,3]})",
    R"({"op":"set","object":"Box","field":"other","value":"Box/Lid"})",
    R"({"op":"set","object":"Main Camera","field":"orthographicSize","value":4})",
    R"({"op":"set","object":"Pad","component":"TextLabel","field":"enabled","value":false})",
    R"({"op":"object","object":"Box/Lid"})",
    R"({"op":"object","component":"SpriteRenderer","index":0})",
    R"({"op":"count","object":"Box"})",
    R"({"op":"store","key":"priceGas"})",
    R"({"op":"log"})",
};

// Values that stress the readers: wrong types, edges, odd text, nesting.
const char* kValues[] = {
    "0",
    "-1",
    "1e308",
    "-1e308",
    "1e-320",
    "2147483648",
    "-9223372036854775809",
    "18446744073709551616",
    "0.5",
    "true",
    "null",
    "\"\"",
    "\"\\u0000\"",
    "\"\\ud800\"",
    "[]",
    "{}",
    "[1,\"a\",null]",
    "[[[[[[1]]]]]]",
    "\"Box/Lid/Nothing\"",
    "\"./Lid\"",
    "\"Pad#TextLabel\"",
    "\"press\"",
    "\"enabled\"",
    "\"quit\"",
};

// Names for the key that mutate adds. A name already in the request overwrites its value, and the
// empty name is legal JSON.
const char* kKeys[] = {"op",    "n",     "s",     "x",         "y",   "object", "component", "index",
                       "event", "field", "value", "operation", "key", "",       "op\u00e9"};

// Applies one of eight mutations. The test stacks up to three on a line, so the input may already
// be empty or broken JSON, and the cases guard for that.
std::string mutate(std::mt19937& rng, std::string line) {
    // Draws from 0 to n - 1, so n must be at least 1: a zero would wrap to the largest size_t.
    // Callers pass size() + 1 or check for empty first.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    switch (pick(8)) {
    case 0: // truncated
        return line.substr(0, pick(line.size() + 1));
    case 1: // a byte changed, any byte (not a newline: lines are split on them)
        if (!line.empty()) {
            char b = static_cast<char>(pick(256));
            line[pick(line.size())] = b == '\n' ? ' ' : b;
        }
        return line;
    case 2: // a byte inserted or deleted
        // An empty line has nothing to erase, so it goes to the insertion. The literal there holds
        // twelve characters, so index 12 is its closing null and a zero byte can be inserted too.
        if (!line.empty() && pick(2))
            line.erase(pick(line.size()), 1);
        else
            line.insert(pick(line.size() + 1), 1, "{}[]\",:\\0-e."[pick(13)]);
        return line;
    case 3: { // a value replaced as text (so broken values get through too)
        std::size_t colon = line.find(':', pick(line.size() + 1));
        if (colon == std::string::npos) return line;
        // The value is taken to end at the first comma or closing brace, even inside an array or
        // string. With null put in for [1,2,3], the text becomes null,2,3]} and no longer parses.
        std::size_t end = line.find_first_of(",}", colon);
        return line.substr(0, colon + 1) + kValues[pick(std::size(kValues))] +
               (end == std::string::npos ? "" : line.substr(end));
    }
    case 4: { // a value replaced in the parsed request
        // With exceptions off, a line broken by an earlier round parses to a discarded value,
        // which is not an object, so it goes back as it came.
        json j = json::parse(line, nullptr, false);
        json v = json::parse(kValues[pick(std::size(kValues))], nullptr, false);
        if (!j.is_object() || j.empty() || v.is_discarded()) return line;
        auto it = j.begin();
        std::advance(it, static_cast<long>(pick(j.size())));
        it.value() = v;
        return j.dump();
    }
    case 5: { // a key dropped or an odd one added
        json j = json::parse(line, nullptr, false);
        if (!j.is_object()) return line;
        json v = json::parse(kValues[pick(std::size(kValues))], nullptr, false);
        // The default json object keeps its keys sorted, so begin() is the first by name: the
        // frames request loses n, while the up request loses op. An empty object takes the adding
        // branch.
        if (pick(2) && !j.empty())
            j.erase(j.begin());
        else if (!v.is_discarded())
            j[kKeys[pick(std::size(kKeys))]] = v;
        return j.dump();
    }
    case 6: { // random bytes
        std::string r(pick(40), ' ');
        for (char& c : r) {
            c = static_cast<char>(pick(256));
            if (c == '\n') c = '{';
        }
        return r;
    }
    default: // nesting
        // The two counts are drawn separately, 0 to 299, so the brackets seldom match. When they
        // do, above zero, the request sits inside an array instead of being the top-level object.
        return std::string(pick(300), '[') + line + std::string(pick(300), ']');
    }
}

} // namespace

TEST(ProtocolFuzz, EveryLineGetsOneJsonObjectReplyAndTheSessionGoesOn) {
    const unsigned seeds[] = {1, 2, 3, 42, 2024, 77777};
    // A seed gets a fresh session, but its 700 lines share it and may change the scene, so
    // replaying a failure at line i needs the lines before it too.
    for (unsigned seed : seeds) {
        protocol::Options options;
        options.maxFramesPerOp = 120; // mutated counts stay quick
        auto s = test::ProtocolSession::fixture(test::kProbeScene, options);
        std::mt19937 rng(seed);
        int refused = 0;
        for (int i = 0; i < 700; ++i) {
            std::string line = kCorpus[rng() % std::size(kCorpus)];
            for (int m = 0, rounds = 1 + static_cast<int>(rng() % 3); m < rounds; ++m)
                line = mutate(rng, line);
            std::string reply = s.session().answer(line);
            json r = json::parse(reply, nullptr, false);
            ASSERT_TRUE(r.is_object()) << "seed " << seed << " line " << i << ": " << line << " -> " << reply;
            // The type check has to come first, because the plain test of ok below converts it to
            // bool, which throws for another type.
            ASSERT_TRUE(r.contains("ok") && r["ok"].is_boolean()) << line << " -> " << reply;
            if (!r["ok"]) {
                ++refused;
                // Indexing a missing error adds a null, which fails is_string before get could
                // throw.
                ASSERT_TRUE(r["error"].is_string() && !r["error"].get<std::string>().empty()) << reply;
            }
            ASSERT_EQ(reply.find('\n'), std::string::npos) << reply;
        }
        EXPECT_GT(refused, 100) << "the mutations should break most lines";
        EXPECT_LT(refused, 700) << "and leave some valid";
        // Still the same session, still answering.
        EXPECT_EQ(s.send(R"({"op":"count","object":"Pad"})")["ok"], true);
        EXPECT_EQ(s.send(R"({"op":"frames","n":1})")["ok"], true);
    }
}

TEST(ProtocolFuzz, DeeplyNestedLinesAreRefusedNotOverflowed) {
    auto s = test::ProtocolSession::fixture(test::kProbeScene);
    const std::size_t depth = 100000;
    // A bare array, a deep value inside an otherwise well-formed set request, and braces that
    // break the grammar at the second character, where a key must stand.
    for (const std::string& line : {std::string(depth, '[') + std::string(depth, ']'),
                                    R"({"op":"set","object":"Box","field":"where","value":)" +
                                        std::string(depth, '[') + std::string(depth, ']') + "}",
                                    std::string(depth, '{')}) {
        // The default of true makes a reply without ok fail as well.
        json r = s.send(line);
        EXPECT_EQ(r.value("ok", true), false) << r.dump().substr(0, 200);
    }
}
