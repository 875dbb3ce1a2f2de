/*
 * Checks how records are written to JSON text and read back over existing ones, using two sample
 * structs that list their fields through a visitor. Writing and overwriting go through that same
 * list, so text and struct cannot drift apart. Reading has two kinds of failure: text that is
 * malformed or no object changes nothing, while a member of the wrong type spoils just its own
 * field and the rest still apply, with false returned in both cases.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"

using namespace engine;

namespace {

// The gap before 5 shows that the underlying value is written, not the position, which would be 1.
enum class Mode { Easy, Hard = 5 };

struct Inner {
    int level = 1;
    std::string tag = "t";
    // One list for both directions: the visitor type decides whether a field is written or read,
    // which is why v and the fields are not const. Each call has to return something callable
    // again for the chain to work.
    template <class V>
    void Fields(V& v) {
        v("level", level)("tag", tag);
    }
};

// Field order deliberately not alphabetical: the text follows declaration order.
struct Sample {
    std::string name = "player";
    int exp = 0;
    bool sound = true;
    float ratio = 0.1f;
    double total = 2.5;
    std::int64_t stamp = 0;
    Mode mode = Mode::Easy;
    Color color{1, 0.5f, 0, 1};
    std::vector<int> ranks;
    std::vector<Inner> inner;
    Inner single;
    template <class V>
    void Fields(V& v) {
        v("name", name)("exp", exp)("sound", sound)("ratio", ratio)("total", total)("stamp", stamp)("mode", mode)(
            "color", color)("ranks", ranks)("inner", inner)("single", single);
    }
};

TEST(RecordJson, WritesCompactMembersInDeclarationOrder) {
    Sample s;
    s.ranks = {3, 1};
    s.inner = {Inner{2, "a"}};
    s.mode = Mode::Hard;
    s.stamp = 1700000000123;
    EXPECT_EQ(RecordJson::Write(s),
              R"({"name":"player","exp":0,"sound":true,"ratio":0.1,"total":2.5,"stamp":1700000000123,"mode":5,)"
              R"("color":{"r":1.0,"g":0.5,"b":0.0,"a":1.0},"ranks":[3,1],"inner":[{"level":2,"tag":"a"}],)"
              R"("single":{"level":1,"tag":"t"}})");
}

TEST(RecordJson, RoundTripsEveryFieldKind) {
    Sample s;
    s.name = "雪球 \"quoted\"\n";
    s.exp = -12;
    s.sound = false;
    s.ratio = 1.0f / 3.0f;
    s.total = 0.1 + 0.2;
    // The lowest value has no positive counterpart, so a reader that parses the digits first and
    // negates afterwards would overflow.
    s.stamp = std::numeric_limits<std::int64_t>::min();
    s.mode = Mode::Hard;
    s.color = {0.1f, 0.2f, 0.3f, 0.4f};
    s.ranks = {1, 2, 3};
    s.inner = {Inner{7, "x"}, Inner{8, "y"}};
    s.single = Inner{9, "z"};
    Sample back;
    // Filled beforehand to show that a list is replaced and not appended to.
    back.ranks = {99};
    ASSERT_TRUE(RecordJson::Overwrite(RecordJson::Write(s), back));
    EXPECT_EQ(RecordJson::Write(back), RecordJson::Write(s));
    // Compared directly as well: digits lost in writing could be missing from both texts and leave
    // them equal.
    EXPECT_EQ(back.ratio, s.ratio);
    EXPECT_EQ(back.total, s.total);
    EXPECT_EQ(back.inner.size(), 2u);
}

TEST(RecordJson, FloatsReadBackBitForBit) {
    // Includes the smallest subnormal, the smallest normal and the largest float, and 16777217,
    // which as a float is already rounded to 16777216. The comparison is on bits because -0.0 ==
    // 0.0 would hide a lost sign.
    const float values[] = {0.1f, 1.0f / 3.0f, 1e-45f, 1.17549435e-38f, 3.4028235e38f, 16777217.0f, -0.0f, 123456.789f};
    for (float f : values) {
        Sample s;
        s.ratio = f;
        Sample back;
        ASSERT_TRUE(RecordJson::Overwrite(RecordJson::Write(s), back));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.ratio), std::bit_cast<std::uint32_t>(f)) << f;
    }
}

TEST(RecordJson, ANumberTooLargeForAFloatDoesNotRead) {
    // Found by fuzzing: it used to become infinity, which writes as null and is lost on the next read.
    Sample s;
    EXPECT_FALSE(RecordJson::Overwrite(R"({"ratio":1e300})", s));
    EXPECT_EQ(s.ratio, 0.1f);
    EXPECT_TRUE(RecordJson::Overwrite(R"({"ratio":3.4028235e38,"total":1e300})", s)) << "the largest float itself reads";
    EXPECT_EQ(s.ratio, std::numeric_limits<float>::max());
    EXPECT_EQ(s.total, 1e300);
}

TEST(RecordJson, OverwriteKeepsFieldsWithoutAMember) {
    Sample s;
    s.exp = 40;
    s.name = "kept";
    s.single.tag = "nested kept";
    ASSERT_TRUE(RecordJson::Overwrite(R"({"exp":41,"unknown":[1,2],"single":{"level":3}})", s));
    EXPECT_EQ(s.exp, 41);
    EXPECT_EQ(s.name, "kept");
    EXPECT_EQ(s.single.level, 3);
    EXPECT_EQ(s.single.tag, "nested kept");
}

TEST(RecordJson, AMemberOfTheWrongTypeKeepsItsFieldAndIsReported) {
    // The bad values cover a string, a fraction, an int overflow and null for exp, a list with one
    // bad element, and a colour channel that is no number or, at 1e39, above the float maximum of
    // about 3.4e38. In each text "name" comes after the bad member, so reading must carry on past
    // it.
    for (const char* text : {R"({"exp":"12","name":"new"})", R"({"exp":1.5,"name":"new"})",
                             R"({"exp":99999999999,"name":"new"})", R"({"exp":null,"name":"new"})",
                             R"({"ranks":[1,"x"],"name":"new"})", R"({"color":{"r":"red"},"name":"new"})",
                             R"({"color":{"r":1e39},"name":"new"})"}) {
        Sample s;
        s.exp = 7;
        s.ranks = {4};
        EXPECT_FALSE(RecordJson::Overwrite(text, s)) << text;
        EXPECT_EQ(s.exp, 7) << text;
        EXPECT_EQ(s.ranks, std::vector<int>{4}) << "a list is replaced whole or not at all: " << text;
        EXPECT_EQ(s.color, Color(1, 0.5f, 0, 1)) << text;
        EXPECT_EQ(s.name, "new") << "the members that read still apply: " << text;
    }
}

TEST(RecordJson, NestingDeeperThanTheLimitIsRefusedBeforeItIsBuilt) {
    auto nested = [](int depth, char open, char close) { return std::string(depth, open) + std::string(depth, close); };
    const int limit = RecordJson::kMaxDepth;
    EXPECT_TRUE(RecordJson::Parse(nested(limit, '[', ']')));
    LogCapture log;
    EXPECT_FALSE(RecordJson::Parse(nested(limit + 1, '[', ']')));
    EXPECT_TRUE(log.Contains("nested deeper than"));
    // Objects count as well, brackets inside strings do not, and a copy of the deepest accepted
    // value is safe.
    std::string objects;
    // Exactly limit objects around a plain 1: the number itself adds no level, so this is still
    // accepted.
    for (int i = 0; i < limit; ++i) objects += "{\"a\":";
    objects += "1" + std::string(limit, '}');
    auto deepest = RecordJson::Parse(objects);
    ASSERT_TRUE(deepest);
    Json copy = *deepest;
    EXPECT_EQ(copy, *deepest);
    // One object around limit arrays makes limit + 1 levels, so both kinds must share one count.
    EXPECT_FALSE(RecordJson::Parse("{\"a\":" + nested(limit, '[', ']') + "}"));
    // The escaped quote near the end must not be taken for the end of the string, or what follows
    // would be misread.
    EXPECT_TRUE(RecordJson::Parse("[\"" + std::string(100000, '[') + "\\\"\"]"));
    // What crashed the game: tens of thousands of levels, well under any size cap.
    Sample s;
    EXPECT_FALSE(RecordJson::Overwrite("{\"ranks\":" + nested(60000, '[', ']') + "}", s));
}

TEST(RecordJson, TextThatIsNotAnObjectChangesNothing) {
    // The last two hold a readable "exp":1 before the error. That exp stays 5 shows that the whole
    // text is parsed before a field is touched.
    for (const char* text : {"", "{", "not json", "[1,2]", "42", "\"text\"", "{\"exp\":1}{", "{\"exp\":1,}"}) {
        Sample s;
        s.exp = 5;
        EXPECT_FALSE(RecordJson::Overwrite(text, s)) << text;
        EXPECT_EQ(s.exp, 5) << text;
    }
}

TEST(RecordJson, TolerantGetterFallsBack) {
    Json doc = *RecordJson::Parse(R"({"n":3,"big":300,"s":"x","f":2.5,"b":true,"list":[1,2]})");
    EXPECT_EQ(RecordJson::Get(doc, "n", 0), 3);
    EXPECT_EQ(RecordJson::Get(doc, "missing", 9), 9);
    EXPECT_EQ(RecordJson::Get(doc, "s", 9), 9);
    // The type asked for sets the range: 300 does not fit into 8 bits, so the fallback comes back
    // instead of 300 modulo 256, which is 44.
    EXPECT_EQ(RecordJson::Get<std::uint8_t>(doc, "big", 1), 1) << "out of range";
    EXPECT_EQ(RecordJson::Get(doc, "f", 0.0), 2.5);
    EXPECT_EQ(RecordJson::Get(doc, "n", 0.0f), 3.0f) << "an integer is a number";
    EXPECT_EQ(RecordJson::Get(doc, "b", false), true);
    EXPECT_EQ(RecordJson::Get(doc, "list", std::vector<int>{}), (std::vector<int>{1, 2}));
    EXPECT_EQ(RecordJson::Get(doc, "s", std::string("d")), "x");
    EXPECT_EQ(RecordJson::Get(Json::array(), "n", 4), 4) << "not an object";
}

TEST(RecordJson, InvalidUtf8IsReplacedNotThrown) {
    Sample s;
    s.name = std::string("ab\xFF\xFE", 4);
    std::string text = RecordJson::Write(s);
    Sample back;
    ASSERT_TRUE(RecordJson::Overwrite(text, back));
    // Each of the two bad bytes becomes its own U+FFFD, three bytes in UTF-8, so the name grows
    // from 4 to 8 bytes.
    EXPECT_EQ(back.name, "ab\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
