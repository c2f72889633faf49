/*
 * Checks the core helpers: log lines and their levels, lock flags and counters, number and text
 * helpers, enum parsing and tables, the state machine, and the table of interface texts. The log
 * level and the interface texts are shared by the whole process, so tests that change them put the
 * level back or clear the texts before they end. Expected log output is gathered by a listener on
 * the engine's log while the calls run and compared afterwards; the listener is taken off again by
 * its id.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>

#include "engine/core/Log.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/FSMSystem.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace core_util_test {

using namespace foundation;

// Two members whose names differ only in letter case: the first declared answers for both spellings.
ENUM(Spelling, int, None = 0, NONE = 5, Fire = 1, fire = 7, Wind_2 = 2)

namespace {

/// Collects the engine's log lines while alive, with the level each was written at.
struct LogCapture {
    std::vector<std::string> lines;
    std::vector<engine::LogLevel> levels;
    // The callback holds the address of this object, so a capture has to stay where it was built:
    // a copy would share the id without being the one listened to. The two vectors are declared
    // first and thus exist before a line can arrive.
    int id = engine::Log::listen([this](engine::LogLevel level, std::string_view l) {
        lines.emplace_back(l);
        levels.push_back(level);
    });
    // Runs before the vectors are destroyed, so no later line can be pushed into dead members.
    ~LogCapture() { engine::Log::unlisten(id); }
};

TEST(GameLog, JoinsItemsAndFiltersByLevel) {
    const char* absent = nullptr;
    // A null text is written as NULL instead of being dereferenced, and items are parted by a tab.
    EXPECT_EQ(Log::join("a", absent, 3), "a\tNULL\t3");
    // An empty first item leaves no leading tab, unlike in the coloured lines of the next test,
    // where the mark already stands before it.
    EXPECT_EQ(Log::join("", "b"), "b");
    LogCapture cap;
    auto before = Log::level();
    // At ERROR the first two calls are dropped and the third passes; at INFO the debug line is
    // dropped and the last passes. Five calls thus leave two lines.
    Log::setLevel(Log::Level::ERROR);
    Log::i("hidden");
    Log::w("hidden");
    Log::e("shown");
    Log::setLevel(Log::Level::INFO);
    Log::d("hidden too");
    Log::i("shown", 1);
    Log::setLevel(before);
    EXPECT_EQ(cap.lines, (std::vector<std::string>{"<color=red>shown</color>", "shown\t1"}));
}

// Every line goes to the engine's log at its ordinary level; a warning or an error is its line in yellow or red,
// whose mark opens before the first item (so an empty first item is still followed by a tab) and closes after the
// last. The tools that watch for faults read the level from that mark.
TEST(GameLog, WarningsAndErrorsAreOrdinaryLinesInTheirColour) {
    LogCapture cap;
    auto before = Log::level();
    // The lowest threshold is set so that the debug line arrives too: five calls, five lines, and
    // five levels in the check further down.
    Log::setLevel(Log::Level::TRACE);
    Log::e("Comm.newBuilder site not exist", "reward");
    Log::w("", "b");
    Log::e("", "", 3);
    // With no item the opening mark is not written, so the line is just the closing one. That is
    // why severity reads this fourth line as Info although it came from an error call.
    Log::e();
    Log::d("plain");
    Log::setLevel(before);
    EXPECT_EQ(cap.lines,
              (std::vector<std::string>{"<color=red>Comm.newBuilder site not exist\treward</color>",
                                        "<color=yellow>\tb</color>", "<color=red>\t\t3</color>", "</color>", "plain"}));
    EXPECT_EQ(cap.levels, std::vector<engine::LogLevel>(5, engine::LogLevel::Info));
    using L = engine::LogLevel;
    std::vector<L> read;
    for (auto& line : cap.lines) read.push_back(Log::severity(L::Info, line));
    EXPECT_EQ(read, (std::vector<L>{L::Error, L::Warning, L::Error, L::Info, L::Info}));
    EXPECT_EQ(Log::severity(L::Error, "an engine fault"), L::Error) << "the engine's own levels stand";
    EXPECT_EQ(Log::plain(cap.lines[0]), "Comm.newBuilder site not exist\treward");
    EXPECT_EQ(Log::plain("plain"), "plain");
}

// One end undoes two starts of the same key. Code that nests start and end on one key therefore
// loses the lock at the first end.
TEST(BusyFlags, AreASetAndCountersCountPerName) {
    Lock::start(Lock::Key::title);
    Lock::start(Lock::Key::title);
    Lock::end(Lock::Key::title);
    EXPECT_FALSE(Lock::onLock(Lock::Key::title));
    EXPECT_EQ(engine::enumInfo<LockKey>().names.size(), 17u);
    // The first value is read rather than assumed, and just the step of one is checked. The other
    // name must not be used elsewhere in the process before this test, since 1 is what a fresh
    // name gives.
    int first = Counter::next("test-counter");
    EXPECT_EQ(Counter::next("test-counter"), first + 1);
    EXPECT_EQ(Counter::next("another-counter"), 1);
}

TEST(ZUtil, NumberTexts) {
    EXPECT_EQ(ZUtil::commaNotation(1234567), "1,234,567");
    EXPECT_EQ(ZUtil::commaNotation(int64_t{-9876543210}), "-9,876,543,210");
    EXPECT_EQ(ZUtil::commaNotation(1234.5f, 2), "1,234.5");
    // A half goes up: 1234.5 gives 1,235 and 2.5 gives 3, where rounding to the even neighbour
    // would give 1,234 and 2. The digit count is an upper limit, as 1234.5 with two decimals stays
    // 1,234.5.
    EXPECT_EQ(ZUtil::commaNotation(1234.5f, 0), "1,235");
    EXPECT_EQ(ZUtil::commaNotation(2.5), "3");
    // Here the one decimal is fixed: 3 gets its zero, and 1234.56 is rounded to 1,234.6.
    EXPECT_EQ(ZUtil::pointOneCommaNotation(3), "3.0");
    EXPECT_EQ(ZUtil::pointOneCommaNotation(1234.56f), "1,234.6");
    EXPECT_EQ(ZUtil::commaNotationBlind(1234567, 4), "1,23?,???");
    EXPECT_EQ(ZUtil::commaNotationBlind(12, 5), "??");
    EXPECT_EQ(ZUtil::commaNotationBlind(1234567, 0), "1,234,567");
    EXPECT_EQ(ZUtil::commaNotationPercent(12), "12%");
}

// The separators of a number text follow the interface language; unit letters and other characters stay.
TEST(ZUtil, NumberSeparatorsByLanguage) {
    struct Case {
        int language;
        const char* in;
        const char* out;
    } cases[] = {
        {14, "1,234.5", "1234,5"}, {34, "1,234.5", "1.234,5"},     {34, "12p", "12p"},
        {9, "1,234.5", "1.234,5"}, {21, "1,234,567", "1.234.567"}, {28, "0.5", "0,5"},
        {39, "2,000", "2.000"},    {40, "1,234.5", "1,234.5"},     {10, "1,234.5", "1,234.5"},
    };
    // The two separators have to be exchanged in one pass. Turning commas into dots first makes
    // 1,234.5 into 1.234.5, and turning dots into commas after that would give 1,234,5 instead of
    // 1.234,5.
    for (auto& c : cases)
        EXPECT_EQ(ZUtil::getLocaleNum(c.in, static_cast<Language>(c.language)), c.out) << c.language << " " << c.in;
    EXPECT_EQ(ZUtil::getLocaleNum("1,234.5"), "1,234.5");
}

TEST(ZUtil, TextsAndParsing) {
    // The input holds a caret and the two characters backslash and n; both spellings become a line
    // break.
    EXPECT_EQ(ZUtil::replacecrnl("a^b\\nc"), "a\nb\nc");
    // This three-byte character stands for a literal caret. It must be replaced after the carets
    // have become line breaks, or its result would be turned into a break as well.
    EXPECT_EQ(ZUtil::replacecrnl("x\xEB\x9C\x9By"), "x^y");
    // The length is neither UTF-8 bytes nor characters: an ASCII letter counts one and every other
    // UTF-16 unit here counts two. The three Chinese characters take nine bytes in UTF-8 but count
    // 3 x 2 = 6.
    EXPECT_EQ(ZUtil::getBytesLength("abc"), 3);
    EXPECT_EQ(ZUtil::getBytesLength("\xE5\xBC\xA0\xE4\xB8\x89\xE4\xB8\xB0"), 6);  // three Chinese characters
    EXPECT_EQ(ZUtil::getBytesLength("\xF0\x9F\x98\x80"), 4);                      // one emoji: two UTF-16 units
    // Blank: nothing, or only white space of any script; a broken sequence is not white space.
    for (const char* blank : {"", " ", " \t\n", "\xE3\x80\x80\xE3\x80\x80", "\xC2\xA0"})
        EXPECT_TRUE(ZUtil::isBlank(blank)) << blank;
    for (const char* text : {"a", " a ", "\xE5\xBC\xA0", "\xE3\x80\x80x", "\xE3\x80"})
        EXPECT_FALSE(ZUtil::isBlank(text)) << text;
    // Eight digits are red, green, blue and alpha, so the last pair 80 is 128 of 255. With six
    // digits, as in the next colour, alpha is 1.
    auto red = ZUtil::hexToColor("#FF000080");
    EXPECT_FLOAT_EQ(red.r, 1);
    EXPECT_FLOAT_EQ(red.a, 128 / 255.f);
    auto green = ZUtil::hexToColor("0x00FF00");
    EXPECT_FLOAT_EQ(green.g, 1);
    EXPECT_FLOAT_EQ(green.a, 1);
    // The three-digit short form is refused like a wrong digit; neither falls back to a default
    // colour.
    EXPECT_THROW(ZUtil::hexToColor("#FFF"), engine::GameError);
    EXPECT_THROW(ZUtil::hexToColor("#GG0000"), engine::GameError);
    EXPECT_FLOAT_EQ(ZUtil::parseFloat(" 1.5 "), 1.5f);
    // The decimal sign is a dot. A comma makes the parse throw instead of giving 1 or 15.
    EXPECT_THROW(ZUtil::parseDouble("1,5"), engine::GameError);
    EXPECT_FLOAT_EQ(ZUtil::parseFloat("+2.5"), 2.5f);
    EXPECT_THROW(ZUtil::parseFloat("+-2.5"), engine::GameError) << "one sign only";
    // Two bytes fill 16 bits, cut into 6, 6 and 4. The last group is padded with zero bits, and
    // one equals sign makes up the fourth character.
    EXPECT_EQ(ZUtil::Base64Encoding("Ma"), "TWE=");
    EXPECT_TRUE(ZUtil::isHit(1));
    EXPECT_FALSE(ZUtil::isHit(-0.1f));
}

TEST(ZUtil, EnumsByNameIgnoringCaseOrByNumber) {
    LogCapture cap;
    EXPECT_EQ(ZUtil::stringToEnum("fire", Attribute::NONE), Attribute::Fire);
    // A text that is a number is taken as the member's value, so 10 is Normal and -1 is NONE.
    // Neither this nor a name in another letter case writes a log line.
    EXPECT_EQ(ZUtil::stringToEnum("10", Attribute::NONE), Attribute::Normal);
    EXPECT_EQ(ZUtil::stringToEnum("-1", Attribute::Fire), Attribute::NONE);
    EXPECT_TRUE(cap.lines.empty());
    // An empty text and an unknown name both give back the second argument, and each writes one
    // line, hence the two lines expected.
    EXPECT_EQ(ZUtil::stringToEnum("", Attribute::Wind), Attribute::Wind);
    EXPECT_EQ(ZUtil::stringToEnum("Flame", Attribute::Wind), Attribute::Wind);
    ASSERT_EQ(cap.lines.size(), 2u);
    // Searching backwards from position 0 can match at the start alone, so this tests the prefix
    // and leaves the rest of the line open. The colour mark has to be stripped first, since it
    // stands before the prefix.
    EXPECT_EQ(std::string(Log::plain(cap.lines[0])).rfind("[StringToEnum] String is null!!", 0), 0u);
    EXPECT_EQ(Log::plain(cap.lines[1]), "[StringToEnum] Parse failed!! String is Flame");
}

/// The member a name meant before the names had a table: the first declared that matches in any letter case.
template <class E>
std::optional<E> firstInAnyCase(std::string_view name) {
    const auto& info = engine::enumInfo<E>();
    // A plain scan in table order, used as the yardstick for the lookup. Names and values share
    // their index, so for NONE in the enum above the scan stops at None and returns value 0, not
    // 5.
    for (size_t i = 0; i < info.names.size(); ++i)
        if (ZUtil::equalsIgnoreCase(info.names[i], name)) return static_cast<E>(info.values[i]);
    return std::nullopt;
}

// Tries each name as declared, in lower case, in upper case and with blanks around it. The
// expected member comes from the scan and not from the name's own value, since of two names
// differing in case the later one yields the earlier member.
template <class E>
void expectEveryNameFound() {
    for (std::string name : engine::enumInfo<E>().names) {
        std::string lower = name, upper = name;
        // The step through unsigned char is needed because these functions are undefined for
        // negative values, which a plain char can hold.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const auto& spelling : {name, lower, upper, " " + name + "\t"})
            EXPECT_EQ(ZUtil::parseEnum<E>(spelling), firstInAnyCase<E>(name)) << spelling;
    }
    // Near misses: a letter too many, a letter too few, a lone underscore, a blank inside, and a
    // name followed by a letter outside ASCII. A lookup that matched on a prefix or skipped odd
    // characters would fail here.
    for (const char* unknown : {"Nonee", "Non", "_", "Atk Spd", "Fire\xc3\xa9"})
        EXPECT_EQ(ZUtil::parseEnum<E>(unknown), std::nullopt) << unknown;
}

TEST(ZUtil, EnumNamesInAnyCaseFindTheFirstMemberSoSpelt) {
    expectEveryNameFound<Spelling>();
    expectEveryNameFound<Attribute>();
    expectEveryNameFound<StatType>();
    expectEveryNameFound<FeatureType>();
    EXPECT_EQ(ZUtil::parseEnum<Spelling>("none"), Spelling::None);
    EXPECT_EQ(ZUtil::parseEnum<Spelling>("FIRE"), Spelling::Fire);
    EXPECT_EQ(ZUtil::parseEnum<Spelling>("fire"), Spelling::Fire);
    // The number is the one way to the later member, as its name in any case leads to Fire with
    // value 1.
    EXPECT_EQ(ZUtil::parseEnum<Spelling>("7"), Spelling::fire);
    EXPECT_EQ(ZUtil::parseEnum<Spelling>("wind_2"), Spelling::Wind_2);
}

TEST(CommonEnum, TablesAreComplete) {
    // Adding or removing a member means changing these counts, and a new multiplying feature also
    // changes the 12 below.
    EXPECT_EQ(engine::enumInfo<FeatureType>().names.size(), 41u);
    EXPECT_EQ(engine::enumInfo<StatType>().names.size(), 33u);
    int multiply = 0;
    for (auto f : engine::enumValues<FeatureType>())
        multiply += CommonEnumUtil::getCalculateType(f) == CalculateType::Multiply;
    EXPECT_EQ(multiply, 12);
    EXPECT_EQ(CommonEnumUtil::getCalculateType(static_cast<FeatureType>(4)), CalculateType::Add);

    // Superior and inferior mirror each other: Fire is superior to Wind, and Wind is inferior to
    // Fire. Changing one table without the other breaks the pair.
    EXPECT_EQ(CommonEnumUtil::getSuperior(Attribute::Wind), Attribute::Fire);
    EXPECT_EQ(CommonEnumUtil::getEqual(Attribute::Water), Attribute::Wind);
    EXPECT_EQ(CommonEnumUtil::getInferior(Attribute::Fire), Attribute::Wind);
    for (auto a : {Attribute::Chaos, Attribute::Normal, Attribute::NONE}) {
        EXPECT_EQ(CommonEnumUtil::getSuperior(a), Attribute::NONE);
        EXPECT_EQ(CommonEnumUtil::getInferior(a), Attribute::NONE);
    }
    EXPECT_EQ(CommonEnumUtil::GetResistType(Attribute::Chaos), StatType::ResistChaos);
    EXPECT_EQ(CommonEnumUtil::GetResistType(Attribute::Normal), StatType::None);
    EXPECT_EQ(CommonEnumUtil::attributeToTarget(Attribute::Earth), 403);
    EXPECT_EQ(CommonEnumUtil::attributeToTarget(Attribute::Normal), -1);
    EXPECT_EQ(CommonEnumUtil::banTypeToRole(BanType::Fire), Role::NONE);
    EXPECT_EQ(CommonEnumUtil::banTypeToRole(BanType::Supporter), Role::Supporter);
    EXPECT_TRUE(CommonEnumUtil::banTypeIcon(BanType::None).empty());
    EXPECT_EQ(CommonEnumUtil::getStatIcon(StatType::AtkSpdRatio).name, "icon_status_5");
    EXPECT_EQ(CommonEnumUtil::getStatIcon(StatType::Atk_StageBoss).name, "icon_status_1");
    // Chaos has no description, and asking for one throws instead of giving an empty text, so
    // callers have to rule it out beforehand.
    EXPECT_THROW(CommonEnumUtil::GetAttributeDesc(Attribute::Chaos), engine::GameError);
}

TEST(CommonEnum, ValueTexts) {
    Locale::clear();
    // Loads just the unit texts the checks below need, after a clear, so texts left by another
    // test cannot change the results.
    Locale::localeDataSet(
        "LABORATORY.PERCENT||{0}%\nLABORATORY.HOUR||{0}h\nLABORATORY.TIMES||{0} times\nLABORATORY.TIME||{0} time\n"
        "LABORATORY.PERSON||{0} heroes\nLABORATORY.PERSON_ONE||{0} hero\nLABORATORY.SEC||{0}s\n");
    EXPECT_EQ(CommonEnumUtil::getStatStr(StatType::CritProb, 0.25), "25%");
    // This stat is a factor and is shown as its gain: 1.5 - 1 = 0.5, so 50%. The chance above is
    // shown whole, 0.25 as 25%, and the resistance below is 0.3 x 100 without a percent sign.
    EXPECT_EQ(CommonEnumUtil::getStatStr(StatType::IncStageAtk, 1.5), "50%");
    EXPECT_EQ(CommonEnumUtil::getStatStr(StatType::ResistFire, 0.3), "30");
    EXPECT_EQ(CommonEnumUtil::getStatStr(StatType::Atk, 1234567), "1.23M");
    // A value on half a percent rounds as every other percentage of the game does: the big number 100 made from
    // the number 100 carries its own last bit, which tips 125.5 up.
    EXPECT_EQ(CommonEnumUtil::getStatStr(StatType::CritMag, BBNumber("1.255")), "126%");
    EXPECT_EQ(CommonEnumUtil::GetCrestStatStr(StatType::Atk, BBNumber("1.255")), "126%");
    using F = FeatureType;
    // A cost factor shows its change, 0.9 - 1 = -10%. The laboratory speed is stored as a factor
    // that shrinks, so it is inverted first: 1 / 0.8 = 1.25, shown as +25%.
    EXPECT_EQ(CommonEnumUtil::getFeatureTypeValueStr(F::DecFacilityCost, 0.9, false), "-10%");
    EXPECT_EQ(CommonEnumUtil::getFeatureTypeValueStr(F::IncLaboratorySpeed, 0.8, false), "+25%");
    // Seconds are turned into hours, 7200 / 3600 = 2. With the last argument true, both the sign
    // and the unit are left out.
    EXPECT_EQ(CommonEnumUtil::getFeatureTypeValueStr(F::IncIdleRewardBaseMaxTime, 7200, false), "+2h");
    EXPECT_EQ(CommonEnumUtil::getFeatureTypeValueStr(F::IncIdleRewardBaseMaxTime, 7200, true), "2");
    EXPECT_EQ(CommonEnumUtil::getFeatureTypeValueStr(F::IncFlyTicketMax, 2, false), "+2");
    // A counted unit has one text for every count, one as well; texts meant for a count of one are not looked up.
    EXPECT_EQ(CommonEnumUtil::getFeatureTypeValueStr(F::IncAlchemyFreeRefreshCount, 1, false), "+1 times");
    EXPECT_EQ(CommonEnumUtil::getFeatureTypeValueStr(F::IncAlchemyFreeRefreshCount, 2, false), "+2 times");
    EXPECT_EQ(CommonEnumUtil::getFeatureTypeValueStr(F::DecOriginTarrant, 1, false), "1 heroes");
    EXPECT_EQ(CommonEnumUtil::getFeatureTypeValueStr(F::DecOriginTarrant, 3, false), "3 heroes");
    // The dash time is whole seconds, grouped, in the seconds' text.
    EXPECT_EQ(CommonEnumUtil::getFeatureTypeValueStr(F::IncCorvaneDashTime, 1500, false), "+1,500s");
    auto none = CommonEnumUtil::getLocaleData(StatType::None, F::NONE, 5);
    // Joining the two parts checks in one step that both are empty.
    EXPECT_EQ(none.first + none.second, "");
    Locale::clear();
}

}  // namespace
// Edit is 1 and View is 2, the numbers given to the recorded states below. Never gets no state, so
// that a change to it can be refused.
ENUM(TestMode, int, Idle, Edit, View, Never)
namespace {

struct RecordingState : FSMState {
    // The number belongs to the base class and can therefore only be set in the body. The vector
    // is held by reference and has to outlive the state.
    RecordingState(int s, std::vector<std::string>& log) : log(log) { state = s; }
    void OnBegin(const FSMParam*) override { log.push_back("begin " + std::to_string(state)); }
    void OnEnd() override { log.push_back("end " + std::to_string(state)); }
    std::vector<std::string>& log;
};

TEST(StateMachine, EndsTheOldStateBeforeTheNewBegins) {
    // Declared before the machine so that it is destroyed after the states that refer to it.
    std::vector<std::string> log;
    FSMSystem<TestMode> fsm;
    EXPECT_EQ(fsm.getCurrentStateEnum(), TestMode::Idle);
    // An update with no state added has to pass quietly.
    fsm.Update();
    fsm.AddState(std::make_shared<RecordingState>(1, log));
    fsm.AddState(std::make_shared<RecordingState>(2, log));
    auto duplicate = std::make_shared<RecordingState>(1, log);
    fsm.AddState(duplicate);
    // A second state with a number already taken is turned away, and the first one stays.
    EXPECT_NE(fsm.GetState(TestMode::Edit), duplicate);

    fsm.ChangeState(TestMode::Edit);
    EXPECT_EQ(fsm.beforeState, nullptr);
    fsm.ChangeState(TestMode::Edit);   // the current one: nothing runs
    fsm.ChangeState(TestMode::Never);  // not added: the current stays
    fsm.ChangeState(TestMode::View);
    fsm.ChangeState(TestMode::Edit);
    EXPECT_EQ(fsm.getCurrentStateEnum(), TestMode::Edit);
    EXPECT_EQ(fsm.beforeState->state, 2);
    // Five changes are asked for and three take effect. The first has nothing to end; each of the
    // other two ends the running state before the next begins.
    EXPECT_EQ(log, (std::vector<std::string>{"begin 1", "end 1", "begin 2", "end 2", "begin 1"}));
}

TEST(StateMachine, AStartLogsItsLineAndOneLineAParameter) {
    std::vector<std::string> lines;
    int id = engine::Log::listen([&lines](engine::LogLevel, std::string_view line) {
        // Other lines on the shared log are passed over, so the count below covers the probe's
        // lines alone.
        if (line.find("ProbeState") != std::string_view::npos) lines.emplace_back(line);
    });
    auto saved = Log::level();
    Log::setLevel(Log::Level::INFO);
    FSMParam param;
    param.set("fly_island_id", std::any(3));
    param.set("floor", std::any(7));
    logBegin("ProbeState", &param);
    logBegin("ProbeState", nullptr);
    Log::setLevel(saved);
    engine::Log::unlisten(id);
    // The call with parameters writes a head line and one line for each of the two; the null one
    // writes a single line. Parameters come in the order they were set, as sorting would put floor
    // first.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("ProbeState :: OnBegin()"), std::string::npos);
    EXPECT_NE(lines[1].find("ProbeState :: OnBegin() fly_island_id"), std::string::npos);
    EXPECT_NE(lines[2].find("ProbeState :: OnBegin() floor"), std::string::npos);
    EXPECT_NE(lines[3].find("ProbeState :: OnBegin() param is null"), std::string::npos);
}

TEST(Texts, LookupLayersAndFallbacks) {
    Locale::clear();
    Locale::localeDataSet(
        "  A.KEY  ||text || with bars \r\nB.EMPTY||\nno separator line\nC.LINES||a\\nb^c\xEB\x9C\x9B\nD.FMT||{0} of "
        "{1}\n"
        "COMMON.CADPA_DESC_CHINA||first notice\n"
        "\xE3\x80\x80\tE.WIDE\xC2\xA0||wide\n");
    // The key ends at the first pair of bars, so later ones belong to the text. The text keeps its
    // trailing blank and loses the carriage return.
    EXPECT_EQ(Locale::get("A.KEY"), "text || with bars ");
    EXPECT_EQ(Locale::get("E.WIDE"), "wide") << "every blank around a key goes, the ideographic space too";
    // An empty text counts as missing: the fallback is used, and if that is empty too, the key
    // itself.
    EXPECT_EQ(Locale::get("B.EMPTY", "fallback"), "fallback");
    EXPECT_EQ(Locale::get("B.EMPTY", ""), "B.EMPTY");
    EXPECT_EQ(Locale::get("MISSING"), "MISSING");
    EXPECT_EQ(Locale::get("C.LINES"), "a\nb\nc^");
    EXPECT_EQ(Locale::getValue("D.FMT", {"1", "2"}), "1 of 2");
    // Placeholders are filled even when the key stands in for its missing text.
    EXPECT_EQ(Locale::getValue("MISSING.{0}", {"x"}), "MISSING.x");
    // A second load adds to the table: a known key gets its new text, and keys not named in it
    // keep theirs.
    Locale::localeDataSet("A.KEY||server text\nCOMMON.CADPA_DESC_CHINA||changed");
    EXPECT_EQ(Locale::get("A.KEY"), "server text");
    EXPECT_EQ(Locale::get("D.FMT"), "{0} of {1}");
    Locale::clear();
}

}  // namespace

}  // namespace core_util_test
