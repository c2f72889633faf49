#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

using namespace foundation;
using engine::Json;

namespace {

struct SampleModel : Bean {
    int id = 7;
    int64_t start_at = 0;
    float rate = 0;
    bool active = false;
    std::string name = "unset";
    std::optional<std::string> title = "unset";
    Attribute attribute = Attribute::NONE;
    BBNumber power;
    BEAN_FIELDS(id, start_at, rate, active, name, title, attribute, power)
};

struct DerivedModel : SampleModel {
    int extra = 0;
    BEAN_FIELDS_EXTEND(SampleModel, extra, id)
};

TEST(Bean, ConvertsEachKeyIntoItsField) {
    struct Case {
        const char* json;
        int id;
        int64_t start;
        float rate;
        bool active;
        const char* name;
        std::optional<std::string> title;
    } cases[] = {
        {R"({})", 7, 0, 0, false, "unset", "unset"},
        {R"({"id":2.5,"start_at":"9000000000","rate":"1.5","active":1,"name":12,"title":null})", 2, 9000000000, 1.5f,
         true, "12", std::nullopt},
        {R"({"id":3.5,"start_at":12,"rate":2,"active":"TRUE","name":true,"title":""})", 4, 12, 2, true, "True", ""},
        {R"({"id":"12","active":false,"ID":99,"Name":"case counts"})", 12, 0, 0, false, "unset", "unset"},
    };
    for (const auto& c : cases) {
        auto b = Bean::makeBean<SampleModel>(Json::parse(c.json));
        EXPECT_EQ(b->id, c.id) << c.json;
        EXPECT_EQ(b->start_at, c.start) << c.json;
        EXPECT_EQ(b->rate, c.rate) << c.json;
        EXPECT_EQ(b->active, c.active) << c.json;
        EXPECT_EQ(b->name, c.name) << c.json;
        EXPECT_EQ(b->title, c.title) << c.json;
    }
}

TEST(Bean, EnumerationsAndBigNumbers) {
    auto b = Bean::makeBean<SampleModel>(Json::parse(R"({"attribute":"wind","power":"1.5E+20"})"));
    EXPECT_EQ(b->attribute, Attribute::Wind);
    EXPECT_EQ(b->power, BBNumber::raw(1.5, 20));
    b->setdata(Json::parse(R"({"attribute":"Unknown","power":1500})"));
    EXPECT_EQ(b->attribute, Attribute::Wind);  // an unknown name keeps what was there
    EXPECT_EQ(b->power, BBNumber(1500));
    EXPECT_EQ(Bean::makeBean<SampleModel>(Json::parse(R"({"attribute":2})"))->attribute, Attribute::Earth);
}

bool sameBits(const BBNumber& a, const BBNumber& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Bean, BigNumbersGivenAsNumbersReadAsTheirTexts) {
    // A number is read without writing its text, to the very bits the text gives.
    auto values = Json::parse(R"([0, -0.0, 1, 7, 1500, -42, 123456789012345678, 9007199254740993, 18446744073709551615,
        0.1, 0.001, 2.5e10, -3.75e-7, 1e300, 1.7976931348623157e308, 5e-324, 123.456, 99999999999999.9, 1e22,
        "1.5E+20", "1,5", " 12 ", "-5E3"])");
    for (Json v : values.elements()) EXPECT_TRUE(sameBits(Bean::GetJsonBigNumber(v), BBNumber(v.asText()))) << v.dump();
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> significand(-10, 10);
    std::uniform_int_distribution<int> exponent(-320, 306);
    for (int i = 0; i < 20000; ++i) {
        double d = significand(random) * std::pow(10.0, exponent(random));
        if (i % 4 == 0) d = std::round(significand(random) * 1e6) / 1e3;  // as tables write them, a few decimals
        EXPECT_TRUE(sameBits(BBNumber::fromWritten(d), BBNumber(fmt::format("{}", d)))) << fmt::format("{}", d);
    }
    for (const char* bad : {"null", "true", "\"1.5x\""})
        EXPECT_ANY_THROW(Bean::GetJsonBigNumber(Json::parse(bad))) << bad;
}

// A big number kept as its two fields reads them as they stand, unnormalised; anything but two numbers fails.
TEST(Bean, BigNumbersWrittenAsTheirTwoFields) {
    EXPECT_TRUE(sameBits(Bean::GetJsonBigNumberRecord(Json::parse(R"({"significand":1.5,"exponent":3})")),
                         BBNumber::raw(1.5, 3)));
    EXPECT_TRUE(sameBits(Bean::GetJsonBigNumberRecord(Json::parse(R"({"exponent":"2","significand":15})")),
                         BBNumber::raw(15, 2)));
    for (const char* bad : {R"({"significand":1.5})", R"({"significand":null,"exponent":3})",
                            R"({"significand":"x","exponent":3})", R"({"significand":[1],"exponent":3})", "[]"})
        EXPECT_THROW(Bean::GetJsonBigNumberRecord(Json::parse(bad)), engine::GameError) << bad;
}

TEST(Bean, BadValuesFailAndKeepWhatCameBefore) {
    SampleModel b;
    EXPECT_THROW(b.setdata(Json::parse(R"({"id":5,"start_at":null,"rate":3})")), engine::GameError);
    EXPECT_EQ(b.id, 5);
    EXPECT_EQ(b.rate, 0);
    for (const char* bad : {R"({"id":"1.5"})", R"({"id":[1]})", R"({"name":{}})", R"({"power":null})"})
        EXPECT_THROW(SampleModel().setdata(Json::parse(bad)), engine::GameError) << bad;
    EXPECT_THROW(SampleModel().setdata(Json()), engine::GameError);
    EXPECT_NO_THROW(Bean().setdata(Json()));
}

// A fill goes through the fields in the order the class lists them, whatever order the record writes its keys in: a
// bad value stops it there, the fields listed before it keep their new values, those after it are not touched, and
// of two bad values the one listed first is the one told.
TEST(Bean, AFailedFillStopsAtTheFirstBadFieldOfTheList) {
    struct Case {
        const char* json;
        const char* told;
        int id;
        int64_t start;
        float rate;
        const char* name;
    } cases[] = {
        {R"({"name":"n","rate":3,"start_at":null,"id":5})", "\"start_at\"", 5, 0, 0, "unset"},
        {R"({"rate":"x","id":"y","name":"n"})", "\"id\"", 7, 0, 0, "unset"},
        {R"({"name":{},"start_at":9,"rate":[1],"id":2})", "\"rate\"", 2, 9, 0, "unset"},
    };
    for (const auto& c : cases) {
        SampleModel b;
        try {
            b.setdata(Json::parse(c.json));
            ADD_FAILURE() << c.json << " filled";
        } catch (const engine::GameError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.told, 0), 0u) << c.json << ": " << e.what();
        }
        EXPECT_EQ(b.id, c.id) << c.json;
        EXPECT_EQ(b.start_at, c.start) << c.json;
        EXPECT_EQ(b.rate, c.rate) << c.json;
        EXPECT_EQ(b.name, c.name) << c.json;
    }
}

TEST(Bean, ListsAndDerivedBeans) {
    EXPECT_TRUE(Bean::makeBeanList<SampleModel>(Json::parse("[]")).empty());
    auto list = Bean::makeBeanList<SampleModel>(Json::parse(R"([{"id":1},{"id":2}])"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->id, 2);
    EXPECT_THROW(Bean::makeBeanList<SampleModel>(Json::parse(R"([{"id":1},3])")), engine::GameError);
    auto d = Bean::makeBean<DerivedModel>(Json::parse(R"({"id":4,"extra":5,"name":"x"})"));
    EXPECT_EQ(d->id, 4);
    EXPECT_EQ(d->extra, 5);
    EXPECT_EQ(d->name, "x");
    EXPECT_EQ(d->beanFields().size(), 9u);  // the repeated id is listed once
}

// Each field's key is first looked for where the row before had it: rows whose keys move, go missing, come back or
// sit among others must still fill each field from its own key, and a derived list keeps places of its own.
TEST(Bean, RowsWhoseKeysMoveOrGoMissingFillEachFieldFromItsOwnKey) {
    auto rows = Bean::makeBeanList<SampleModel>(Json::parse(R"([
        {"id":1,"start_at":10,"rate":0.5,"active":true,"name":"a","title":"t","attribute":"wind","power":"1E3"},
        {"id":2,"start_at":20,"rate":1.5,"active":false,"name":"b","title":"u","attribute":"fire","power":"2E3"},
        {"power":"3E3","attribute":"earth","title":"v","name":"c","active":true,"rate":2.5,"start_at":30,"id":3},
        {"name":"d","id":4},
        {"extra":1,"id":5,"other":2,"rate":3.5,"name":"e","start_at":50},
        {"id":6,"start_at":60,"rate":4.5,"active":true,"name":"f","title":null,"attribute":"wind","power":"6E3"}
    ])"));
    struct Expected {
        int id;
        int64_t start;
        float rate;
        bool active;
        const char* name;
        std::optional<std::string> title;
        Attribute attribute;
        BBNumber power;
    } expected[] = {
        {1, 10, 0.5f, true, "a", "t", Attribute::Wind, BBNumber(1000)},
        {2, 20, 1.5f, false, "b", "u", Attribute::Fire, BBNumber(2000)},
        {3, 30, 2.5f, true, "c", "v", Attribute::Earth, BBNumber(3000)},
        {4, 0, 0, false, "d", "unset", Attribute::NONE, BBNumber()},
        {5, 50, 3.5f, false, "e", "unset", Attribute::NONE, BBNumber()},
        {6, 60, 4.5f, true, "f", std::nullopt, Attribute::Wind, BBNumber(6000)},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& b = *rows[i];
        const auto& e = expected[i];
        EXPECT_EQ(b.id, e.id) << i;
        EXPECT_EQ(b.start_at, e.start) << i;
        EXPECT_EQ(b.rate, e.rate) << i;
        EXPECT_EQ(b.active, e.active) << i;
        EXPECT_EQ(b.name, e.name) << i;
        EXPECT_EQ(b.title, e.title) << i;
        EXPECT_EQ(b.attribute, e.attribute) << i;
        EXPECT_EQ(b.power, e.power) << i;
    }
    // A derived bean lists the same keys in other places: reading it between the rows leaves theirs right.
    auto derived = Bean::makeBean<DerivedModel>(Json::parse(R"({"extra":7,"name":"x","id":8})"));
    EXPECT_EQ(derived->extra, 7);
    EXPECT_EQ(derived->id, 8);
    EXPECT_EQ(derived->name, "x");
    auto again = Bean::makeBean<SampleModel>(Json::parse(R"({"id":9,"start_at":90,"name":"g"})"));
    EXPECT_EQ(again->id, 9);
    EXPECT_EQ(again->start_at, 90);
    EXPECT_EQ(again->name, "g");
}

}  // namespace

namespace bean_test {
ENUM(SmallKind, uint8_t, Low, Mid = 200, High)
ENUM(WideKind, int64_t, Far = -5000000000, Near = 1)
}  // namespace bean_test

namespace {

using bean_test::SmallKind;
using bean_test::WideKind;

struct Tagged {
    virtual ~Tagged() = default;
    double tag = 0;
};

/// A bean whose Bean part is not at its start, with fields of every kind.
struct MixedModel : Tagged, Bean {
    int id = 1;
    int64_t start_at = 2;
    float rate = 3;
    bool active = false;
    std::string name = "unset";
    std::optional<std::string> title;
    Attribute attribute = Attribute::NONE;
    SmallKind small = SmallKind::Low;
    WideKind wide = WideKind::Near;
    BBNumber power;
    BEAN_FIELDS(id, start_at, rate, active, name, title, attribute, small, wide, power)
};

bool operator==(const MixedModel& a, const MixedModel& b) {
    return a.id == b.id && a.start_at == b.start_at && std::memcmp(&a.rate, &b.rate, sizeof a.rate) == 0 &&
           a.active == b.active && a.name == b.name && a.title == b.title && a.attribute == b.attribute &&
           a.small == b.small && a.wide == b.wide && a.power == b.power && a.tag == b.tag;
}

// A record's members are stored where they lie, without the handle of each that the fields' own conversions take:
// every value of every kind, in a record alone or beside the others in any order, gives what each field's own
// conversion gives from its key, and a value that fails, fails with the same message.
TEST(Bean, EachValueReadsAsItsFieldsOwnConversionReadsIt) {
    const char* values[] = {"0",
                            "-1",
                            "7",
                            "2147483647",
                            "2147483648",
                            "-2147483649",
                            "9223372036854775807",
                            "18446744073709551615",
                            "2.5",
                            "-3.5",
                            "0.1",
                            "1e39",
                            "-1e39",
                            "1e-50",
                            "true",
                            "false",
                            "null",
                            R"("12")",
                            R"(" 12 ")",
                            R"("1.5")",
                            R"("x")",
                            R"("")",
                            R"("wind")",
                            R"("WIND")",
                            R"(" wind")",
                            R"("Mid")",
                            R"("mid")",
                            R"("HIGH")",
                            R"("far")",
                            R"("200")",
                            R"("-5000000000")",
                            R"("+3")",
                            R"("True")",
                            "[1]",
                            "{}"};
    // Each field in the class's order, from the member of its name: the first value that fails is the one told.
    auto byKey = [](const Json& record, MixedModel& out) {
        for (const auto& f : out.beanFields())
            if (record.contains(f.name)) try {
                    f.write(out, record[f.name], f.member);
                } catch (const std::exception& e) {
                    engine::fail("\"" + f.name + "\": " + e.what());
                }
    };
    auto same = [&](const std::string& text) {
        Json record = Json::parse(text);
        MixedModel read, expected;
        std::string readError, expectedError;
        try {
            read.setdata(record);
        } catch (const engine::GameError& e) {
            readError = e.what();
        }
        try {
            byKey(record, expected);
        } catch (const engine::GameError& e) {
            expectedError = e.what();
        }
        EXPECT_EQ(readError, expectedError) << text;
        if (expectedError.empty()) EXPECT_TRUE(read == expected) << text;
    };
    const auto& fields = MixedModel().beanFields();
    for (const auto& f : fields)
        for (const char* v : values) same(fmt::format(R"({{"other":1,"{}":{}}})", f.name, v));
    // Whole records, their members in turn shifted by one place, among keys that name no field.
    for (size_t shift = 0; shift < fields.size(); ++shift)
        for (size_t row = 0; row < 3; ++row) {
            std::string text = "{";
            for (size_t i = 0; i < fields.size(); ++i) {
                const auto& f = fields[(i + shift) % fields.size()];
                text += fmt::format(R"("{}":{},"x{}":0,)", f.name,
                                    values[(i * 7 + row * 3 + shift) % std::size(values)], i);
            }
            text.back() = '}';
            same(text);
        }
}

struct CountedModel : Bean {
    static inline int alive = 0;
    int id = 0;
    std::string name;
    CountedModel() { ++alive; }
    ~CountedModel() override { --alive; }
    BEAN_FIELDS(id, name)
};

// The rows of a list are made in one block, yet each lives as long as something holds it, the others going as
// they are let go; a list that fails part way leaves nothing behind.
TEST(Bean, RowsOfAListLiveAsLongAsTheirOwnHolders) {
    const std::string longName(100, 'n');  // a text of its own on the heap, which a freed row would lose
    Json rows = Json::parse(fmt::format(R"([{{"id":1,"name":"{0}1"}},{{"id":2,"name":"{0}2"}},{{"id":3}}])", longName));
    engine::Ref<CountedModel> kept;
    {
        auto list = Bean::makeBeanList<CountedModel>(rows);
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(CountedModel::alive, 3);
        kept = list[1];
        list.erase(list.begin());
        EXPECT_EQ(CountedModel::alive, 2);  // the first is gone, the third still held by the list
    }
    EXPECT_EQ(CountedModel::alive, 1);
    EXPECT_EQ(kept->id, 2);
    EXPECT_EQ(kept->name, longName + "2");
    auto again = Bean::makeBeanList<CountedModel>(rows);  // a second list while a row of the first lives
    EXPECT_EQ(CountedModel::alive, 4);
    EXPECT_EQ(again[0]->name, longName + "1");
    kept = nullptr;
    again.clear();
    EXPECT_EQ(CountedModel::alive, 0);

    EXPECT_THROW(Bean::makeBeanList<CountedModel>(Json::parse(R"([{"id":1},{"id":"x"},{"id":3}])")), engine::GameError);
    EXPECT_THROW(Bean::makeBeanList<CountedModel>(Json::parse(R"([{"id":1},{"id":2},4])")), engine::GameError);
    EXPECT_THROW(Bean::makeBeanList<CountedModel>(Json::parse(R"([4])")), engine::GameError);
    EXPECT_EQ(CountedModel::alive, 0);
    EXPECT_TRUE(Bean::makeBeanList<CountedModel>(Json::parse("[]")).empty());
}

TEST(Bean, TolerantIntegerReaders) {
    auto j = Json::parse(R"({"a":" 42 ","b":"-7","c":"12.5","d":"","e":null,"f":12.5,"g":9000000000,"h":true,)"
                         R"("i":"+8","j":"+-5","k":"++5","l":"+"})");
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"a", 42}, {"b", -7},  {"c", -1}, {"d", -1}, {"e", -1}, {"f", -1}, {"g", -1},
                 {"h", -1}, {"zz", -1}, {"i", 8},  {"j", -1}, {"k", -1}, {"l", -1}};
    for (const auto& c : cases) EXPECT_EQ(Bean::GetJsonInt(j, c.key, -1), c.expected) << c.key;
    EXPECT_EQ(Bean::GetJsonInt(j, "", -1), -1);
    EXPECT_EQ(Bean::GetJsonLong(j, "g", -1), 9000000000);
    EXPECT_EQ(Bean::GetJsonInt(Json(), "a", -1), -1);
}

}  // namespace

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage/PreferenceStore.h"
#include "foundation/core/CSave.h"
#include "foundation/core/FeatureTypeManager.h"

namespace bean_test {

namespace {

TEST(LocalStore, TypedValuesAccountKeysAndTheTableCache) {
    engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
    EXPECT_EQ(CSave::GetKeyByAccount("a", ""), "a");
    EXPECT_EQ(CSave::GetKeyByAccount("a", "7"), "a_7");
    CSave::SetBool("k", true);
    EXPECT_EQ(CSave::GetInt("k", 0), 1);
    CSave::SetInt("k", 5);
    EXPECT_TRUE(CSave::GetBool("k", false));
    EXPECT_TRUE(CSave::GetBool("missing", true));
    CSave::SetIntByAccount("seen", "12", 3);
    EXPECT_EQ(CSave::GetInt("seen_12", 0), 3);

    EXPECT_EQ(CSave::getModelChecksum("hero"), 0);
    CSave::setModelChecksum("hero", 123);
    EXPECT_EQ(CSave::GetString("model_checksumhero", ""), "123");
    EXPECT_EQ(CSave::getModelChecksum("hero"), 123);
    CSave::setModelData("hero", "{}");
    CSave::deleteChecksum("hero");
    EXPECT_EQ(CSave::getModelData("hero"), "{}");
    EXPECT_EQ(CSave::getModelChecksum("hero"), 0);
    // A damaged checksum is no checksum: the table is fetched again instead of every login failing.
    CSave::SetString("model_checksumhero", "12x");
    EXPECT_EQ(CSave::getModelChecksum("hero"), 0);
    CSave::DelData("never-there");
    engine::PreferenceStore::install(nullptr);
}

TEST(LocalStore, SaveIsOnTheDeviceWhenItReturns) {
    // Callers save what must outlive an abrupt end of the game, so the write may not be left to a later moment.
    auto folder = std::filesystem::temp_directory_path() / ("corvane-csave-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>(folder.string()));
    CSave::SetInt("seen", 3);
    CSave::save();
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "preferences.db").c_str(), &file), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(file, "SELECT count(*) FROM preferences WHERE key = 'seen'", -1, &row, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(row, 0), 1);
    sqlite3_finalize(row);
    sqlite3_close(file);
    engine::PreferenceStore::install(nullptr);
    std::filesystem::remove_all(folder);
}

TEST(AccountBonuses, AddAndMultiplyAcrossSources) {
    FeatureTypeManager::clear();
    EXPECT_EQ(FeatureTypeManager::getFeatureData(FeatureListType::TagEffect), nullptr);
    EXPECT_EQ(FeatureTypeManager::getValue(FeatureType::DecFacilityCost), BBNumber::One);
    EXPECT_EQ(FeatureTypeManager::getValue(FeatureType::IncPioneerMax), BBNumber::Zero);
    FeatureTypeManager::addFeatureData(
        FeatureListType::Laboratory, Json::parse(R"({"type":"Laboratory","DecFacilityCost":"0.9","IncPioneerMax":5})"));
    FeatureTypeManager::addFeatureData(
        FeatureListType::Facility, Json::parse(R"({"type":"Facility","DecFacilityCost":"8E-1","IncPioneerMax":"3"})"));
    FeatureTypeManager::addFeatureData(FeatureListType::Familiar, Json());
    EXPECT_EQ(FeatureTypeManager::getValue(FeatureType::DecFacilityCost), BBNumber(0.72));
    EXPECT_EQ(FeatureTypeManager::getResultValue(FeatureType::DecFacilityCost, 1000), 720);
    EXPECT_EQ(FeatureTypeManager::getResultValue(FeatureType::IncPioneerMax, BBNumber(100)), BBNumber(108));
    EXPECT_EQ(FeatureTypeManager::getResultValue(FeatureType::IncCorvaneSpeed, 16777217), 16777216);

    auto skins = engine::makeRef<FeatureData>();
    skins->addFeatureValue(FeatureType::DecEngineCost, 0.9);
    skins->addFeatureValue(FeatureType::DecEngineCost, 0.9);
    skins->addFeatureValue(FeatureType::IncSoulEarn, 5);
    skins->addFeatureValue(FeatureType::IncSoulEarn, 5);
    EXPECT_EQ(skins->getValue(FeatureType::DecEngineCost), BBNumber(0.81));
    EXPECT_EQ(skins->getValue(FeatureType::IncSoulEarn), BBNumber(10));
    FeatureTypeManager::clear();
    EXPECT_EQ(FeatureTypeManager::getValue(FeatureType::IncPioneerMax), BBNumber::Zero);
}

}  // namespace

}  // namespace bean_test
