/*
 * Checks JSON parsing, conversion and writing through tables of texts, a round trip of random
 * doubles and direct checks of shape, order and lifetime. The conversion tests hand check() a
 * table and a lambda that calls one accessor; each row must then give its value or raise a
 * GameError. Later tests use Json and JsonBuilder directly and compare dumped text character by
 * character. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>

#include "engine/core/Error.h"
#include "engine/json/Json.h"

namespace json_test {

using namespace engine;

namespace {

// One row per JSON text; `fails` rows must raise a GameError.
template <class T>
struct Case {
    const char* json;
    // Not looked at in a failing row, where bad() fills it with T{}.
    T expected;
    bool fails = false;
};
// T appears only in the result, so each call has to name it, as in bad<int>("null").
template <class T>
Case<T> bad(const char* json) {
    return {json, T{}, true};
}

// Parsing stands outside the expectation, so even a failing row must hold well-formed JSON: it is
// the conversion that has to refuse it, not the parser.
template <class T, class Read>
void check(const std::vector<Case<T>>& cases, Read read) {
    for (auto& c : cases) {
        // All rows share the same expectation lines, so the text is added to a failure message to
        // tell which row broke.
        SCOPED_TRACE(c.json);
        Json j = Json::parse(c.json);
        if (c.fails)
            EXPECT_THROW(read(j), GameError);
        else
            EXPECT_EQ(read(j), c.expected);
    }
}

TEST(Json, ConvertsToIntegersRoundingHalfToEven) {
    // Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4), while -3.7 is no tie and gives
    // -4. Quoted text is held to stricter rules: spaces around it and one sign are accepted, a
    // fraction is not. 2147483647.5 is refused because it would round to 2147483648, one above
    // INT_MAX.
    check<int>({{"2.5", 2},
                {"3.5", 4},
                {"-2.5", -2},
                {"-3.7", -4},
                {"\"12\"", 12},
                {"\" -7 \"", -7},
                {"\"+5\"", 5},
                {"true", 1},
                {"false", 0},
                {"2147483647", INT_MAX},
                {"-2147483648", INT_MIN},
                bad<int>("\"1.5\""),
                bad<int>("\"12abc\""),
                bad<int>("\"\""),
                bad<int>("\"+-1\""),
                bad<int>("null"),
                bad<int>("[1]"),
                bad<int>("{}"),
                bad<int>("2147483648"),
                bad<int>("2147483647.5"),
                bad<int>("\"99999999999\"")},
               [](const Json& j) { return j.asInt(); });

    // 9007199254740993 is 2^53 + 1, which no double can hold, so quoted integers must not pass
    // through a double on their way.
    check<int64_t>({{"9223372036854775807", INT64_MAX},
                    {"-9223372036854775808", INT64_MIN},
                    {"\"9007199254740993\"", 9007199254740993LL},
                    {"1e3", 1000},
                    {"0.5", 0},
                    {"1.5", 2},
                    bad<int64_t>("9223372036854775808"),
                    bad<int64_t>("9.3e18"),
                    bad<int64_t>("\"1.0\""),
                    bad<int64_t>("null")},
                   [](const Json& j) { return j.asInt64(); });
}

TEST(Json, ConvertsToFloatingPoint) {
    // 1e39 is a fine double but lies above the largest float, about 3.4e38, so the range has to be
    // checked for the target type.
    check<float>({{"0.1", 0.1f},
                  {"\"1.5\"", 1.5f},
                  {"\" 2.5e1 \"", 25.f},
                  {"3", 3.f},
                  {"true", 1.f},
                  {"\"0.1\"", 0.1f},
                  bad<float>("\"inf\""),
                  bad<float>("\"nan\""),
                  bad<float>("\"1,5\""),
                  bad<float>("\"+-1\""),
                  bad<float>("\"\""),
                  bad<float>("1e39"),
                  bad<float>("null"),
                  bad<float>("{}")},
                 [](const Json& j) { return j.asFloat(); });

    // Here 9007199254740993 is read as a double and lands on the even neighbour, 9007199254740992.
    check<double>({{"0.1", 0.1},
                   {"1.3927926388013963e-143", 1.3927926388013963e-143},
                   {"5.409760742964738e+124", 5.409760742964738e+124},
                   {"\"2.5e3\"", 2500.0},
                   {"9007199254740993", 9007199254740992.0},
                   bad<double>("\"1e999\""),
                   bad<double>("[]")},
                  [](const Json& j) { return j.asDouble(); });
}

TEST(Json, ReadsEveryWrittenDoubleExactly) {
    // The library's own fast reading is off in the last place for many long numbers; tables must not be.
    std::mt19937_64 random(7);
    // Random bit patterns spread over the whole range of exponents, and the fixed seed gives the
    // same numbers on each run.
    for (int i = 0; i < 20000; ++i) {
        double d;
        uint64_t bits = random();
        // Copying the bytes is the defined way to view the bits as a double; a pointer cast would
        // break the aliasing rules.
        std::memcpy(&d, &bits, sizeof d);
        // Infinities and NaN have no JSON spelling.
        if (!std::isfinite(d)) continue;
        // fmt writes the shortest digits that still identify the double, so a mismatch below
        // points at the reading.
        auto text = fmt::format("[{}]", d);
        ASSERT_EQ(Json::parse(text)[0].asDouble(), d) << text;
    }
}

TEST(Json, ConvertsToBooleansAndTexts) {
    // Numbers count as true when they are not zero, but text must spell true or false, in either
    // case: "1" is refused although 2 is accepted.
    check<bool>({{"true", true},
                 {"0", false},
                 {"2", true},
                 {"0.0", false},
                 {"\"TRUE\"", true},
                 {"\"False\"", false},
                 bad<bool>("\"yes\""),
                 bad<bool>("\"1\""),
                 bad<bool>("null"),
                 bad<bool>("[]")},
                [](const Json& j) { return j.asBool(); });

    // 18446744073709551615 is the largest unsigned 64-bit value, so its digits survive only if it
    // is kept neither as int64_t nor as a double.
    check<std::string>({{"\"abc\"", "abc"},
                        {"12", "12"},
                        {"-9223372036854775808", "-9223372036854775808"},
                        {"18446744073709551615", "18446744073709551615"},
                        {"2.5", "2.5"},
                        {"true", "True"},
                        {"false", "False"},
                        bad<std::string>("null"),
                        bad<std::string>("[]"),
                        bad<std::string>("{}")},
                       [](const Json& j) { return j.asText(); });

    // Null gives no text at all, which differs from an empty text. text() does not convert, so it
    // refuses the 5 that asText() would accept.
    EXPECT_EQ(Json::parse("null").asNullableText(), std::nullopt);
    EXPECT_EQ(Json::parse("\"\"").asNullableText(), std::string());
    EXPECT_THROW(Json::parse("5").text(), GameError);
}

TEST(Json, TellsAbsentFromNullAndRefusesWrongShapes) {
    Json j = Json::parse(R"({"n": null, "list": [10, 20], "num": 5})");
    EXPECT_TRUE(j["n"].isNull());
    EXPECT_TRUE(j["n"].exists());
    EXPECT_TRUE(j.contains("n"));
    EXPECT_TRUE(j["missing"].isAbsent());
    EXPECT_FALSE(j.contains("missing"));
    // Asking a number whether it contains a key answers false, while looking the key up in it,
    // further down, throws.
    EXPECT_FALSE(j["num"].contains("x"));
    EXPECT_EQ(j["list"][0].asInt(), 10);
    EXPECT_EQ(j["list"].at(1).asInt(), 20);

    // operator[] on an object returns an absent value for a missing key; at() throws at once.
    EXPECT_THROW(j.at("missing"), GameError);
    EXPECT_THROW(j["missing"]["x"], GameError);  // looking into an absent value
    EXPECT_THROW(j["n"]["x"], GameError);        // or into null
    EXPECT_THROW(j["num"]["x"], GameError);
    // The list has two elements, so 2 is the first index past the end. A bad index throws, unlike
    // a missing key.
    EXPECT_THROW(j["list"][2], GameError);
    EXPECT_THROW(j["list"][-1], GameError);
    EXPECT_THROW(j[0], GameError);
    EXPECT_THROW(j["num"].size(), GameError);
    EXPECT_THROW(j["missing"].asInt(), GameError);
}

TEST(Json, KeepsMemberOrderAndExactIntegersThroughDump) {
    // Written exactly as dump() must spell it: no spaces, keys out of alphabetical order, 2.0 with
    // its fraction. The large integer would change its last digit if it went through a double.
    const char* text = R"({"z":1,"a":[true,null,"x\"y\n\u0001"],"m":{"k":9223372036854775807},"d":2.0,"e":0.1})";
    Json j = Json::parse(text);
    std::vector<std::string> keys;
    for (auto [key, value] : j.members()) keys.emplace_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "d", "e"}));
    EXPECT_EQ(j.dump(), text);
    EXPECT_TRUE(Json::parse(j.dump())["d"].isDouble());

    std::vector<std::string> items;
    for (Json item : j["a"].elements()) items.push_back(item.dump());
    EXPECT_EQ(items, (std::vector<std::string>{"true", "null", "\"x\\\"y\\n\\u0001\""}));
}

TEST(Json, HandlesOutliveTheRootThatGaveThem) {
    Json deep;
    {
        // The root dies with this block, so the handle taken from it must keep the parsed data
        // alive by itself.
        Json root = Json::parse(R"({"a": {"b": [1, {"c": "kept"}]}})");
        deep = root["a"]["b"][1];
    }
    EXPECT_EQ(deep["c"].text(), "kept");
}

TEST(Json, ParseErrorsGiveLineColumnAndReason) {
    std::string error;
    // Lines and columns count from 1: on the second line two spaces, "b", the colon and a space
    // fill columns 1 to 7, so the stray brace is at 8.
    EXPECT_FALSE(Json::tryParse("{\"a\": 1,\n  \"b\": }", &error));
    EXPECT_NE(error.find("line 2, column 8"), std::string::npos) << error;
    EXPECT_FALSE(Json::tryParse("[1] 2", &error));
    EXPECT_NE(error.find("column 5"), std::string::npos) << error;
    EXPECT_THROW(Json::parse(""), GameError);
    EXPECT_THROW(Json::parse("{\"a\":1"), GameError);
}

TEST(Json, BuilderWritesInOrderAndReplacesInPlace) {
    auto nested = JsonBuilder::array({1, 2.5, "x", nullptr, false});
    // 0.1f must be written with a float's shortest digits; widened to double first it would come
    // out as 0.10000000149011612.
    auto body = JsonBuilder::object({{"hero_id", 12}, {"big", INT64_MAX}, {"ratio", 0.1f}});
    body.set("list", std::move(nested));
    // Replacing keeps the member's first position, so hero_id still leads the dump.
    body.set("hero_id", 13);
    body.set("copy", Json::parse(R"({"q":[1]})"));
    // A null character pointer is written as JSON null.
    const char* noText = nullptr;
    body.set("none", noText);
    EXPECT_EQ(
        body.dump(),
        R"({"hero_id":13,"big":9223372036854775807,"ratio":0.1,"list":[1,2.5,"x",null,false],"copy":{"q":[1]},"none":null})");
    Json built = body.build();
    EXPECT_EQ(built, Json::parse(body.dump()));
    EXPECT_EQ(built["big"].asInt64(), INT64_MAX);
    // push() belongs to arrays and set() with a key to objects; the wrong one throws.
    EXPECT_THROW(body.push(1), GameError);
    EXPECT_THROW(JsonBuilder::array().set("k", 1), GameError);
}

}  // namespace

}  // namespace json_test
