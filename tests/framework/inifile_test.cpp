/*
 * These tests exercise the INI helpers that read and edit a TextList of lines, looking keys up
 * without regard to case and trimming spaces and tabs around keys and values. The typed getters
 * fall back to their defaults only when the key or its value is absent. Numbers are parsed as
 * plain decimal text whatever the C or C++ locale. IniSetValue and IniAddLine edit the list in
 * place, and LoadTextList and SaveTextList move it to and from files.
 */
#include "framework/files/inifile.h"
#include "platform/bank.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace {

// A numpunct facet with a comma decimal point, a dot thousands separator and groups of three, used
// to check that parsing ignores the global C++ locale.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Gives "<missing>" when the load fails, so an absent file never matches the expected text.
std::string FileText(const std::string& path) {
    platform::BankPtr bank = platform::LoadBank(path);
    return bank ? std::string(bank->begin(), bank->end()) : "<missing>";
}

}  // namespace

TEST(IniFile, MatchingRules) {
    const TextList lines = {
        "; a comment", "   Detail = 2   ",
        "a=b=x",       "x=1",
        "x=2",         "Screen Mode = FULLSCREEN",
        "justakey",    "",
        "f = -1.5e2",  "big = 257",
        "flag = true", "empty =",
        "tab\t=\t7\t",
    };
    struct Case {
        const char* Key;
        int Int;
        std::string String;
        byte Bool;
        bool Has;
    } cases[] = {
        {"detail", 2, "2", 2, true},
        {"DETAIL", 2, "2", 2, true},
        {" detail", -9, "default", 9, false},  // the asked key is not trimmed
        {"a", 0, "b=x", 0, true},              // typed lookups read "b"; strings all after the first "="
        {"x", 1, "1", 1, true},                // the first line wins
        {"screen mode", 0, "FULLSCREEN", 0, true},
        {"justakey", -9, "default", 9, true},  // counts as a key, has no value
        {"big", 257, "257", 1, true},          // bools keep the low 8 bits
        {"flag", 0, "true", 0, true},          // "true" is no number
        {"empty", 0, "", 0, true},
        {"tab", 7, "7", 7, true},
        {"missing", -9, "default", 9, false},
        {"", -9, "default", 9, true},  // the blank line's key is empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key '") + c.Key + "'");
        EXPECT_EQ(IniGetInt(lines, c.Key, -9), c.Int);
        EXPECT_EQ(IniGetString(lines, c.Key, "default"), c.String);
        EXPECT_EQ(IniGetBool(lines, c.Key, 9), c.Bool);
        EXPECT_EQ(IniHasKey(lines, c.Key), c.Has ? 1 : 0);
    }
    EXPECT_FLOAT_EQ(IniGetFloat(lines, "f", 0), -150.0f);
    // The key exists but "b=x" is no number, so the result is 0, not the default 3.
    EXPECT_FLOAT_EQ(IniGetFloat(lines, "a", 3), 0.0f);
    EXPECT_FLOAT_EQ(IniGetFloat(lines, "missing", 3.25f), 3.25f);
}

TEST(IniFile, SetValueReplacesEveryMatchAndAddsNothing) {
    TextList lines = {"x=1", "# note", "X = 2", "y"};
    // Every matching line is rewritten as "key = value", using the key as passed, so "X = 2"
    // becomes "x = 5".
    IniSetValue(lines, "x", "5");
    EXPECT_EQ(lines, (TextList{"x = 5", "# note", "x = 5", "y"}));
    IniSetValue(lines, "Y", "on");
    EXPECT_EQ(lines.back(), "Y = on") << "a line without = matches by its whole text";
    IniSetValue(lines, "new", "1");
    // A missing key, an empty value and an empty key all leave the list unchanged.
    IniSetValue(lines, "x", "");
    IniSetValue(lines, "", "1");
    EXPECT_EQ(lines, (TextList{"x = 5", "# note", "x = 5", "Y = on"}));
}

TEST(IniFile, AddLineAppendsOrReplacesInLowerCase) {
    TextList lines = {"Detail = 1"};
    IniAddLine(lines, "Screen Mode = FULLSCREEN");
    EXPECT_EQ(lines, (TextList{"Detail = 1", "Screen Mode = FULLSCREEN"}));
    // An existing key's line is replaced by the whole new line in lower case; a new key is
    // appended as written.
    IniAddLine(lines, "SCREEN MODE = Windowed");
    EXPECT_EQ(lines, (TextList{"Detail = 1", "screen mode = windowed"}));
    // Lines with two "=", no "=", an empty key or an empty value are ignored.
    for (const char* ignored : {"a=b=x", "no equals", " = value", "Detail = "}) IniAddLine(lines, ignored);
    EXPECT_EQ(lines, (TextList{"Detail = 1", "screen mode = windowed"}));
}

TEST(IniFile, OnlyDecimalTextIsANumber) {
    struct Case {
        const char* Text;
        float Float;
        int Int;
        double Double;
    } cases[] = {
        {"2.5", 2.5f, 2, 2.5},   {" -3 ", -3.0f, -3, -3}, {"+1.5", 1.5f, 1, 1.5}, {".5", 0.5f, 0, 0.5},
        {"1e2", 100.0f, 1, 100}, {"nan", 0, 0, 0},        {"-nan", 0, 0, 0},      {"NAN", 0, 0, 0},
        {"inf", 0, 0, 0},        {"-infinity", 0, 0, 0},  {"0x1p3", 0, 0, 0},     {"0x10", 0, 0, 0},
        {"1e39", 0, 1, 1e39},    {"1e999", 0, 1, 0},      {"", 0, 0, 0},          {"abc", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.Text + "'");
        const TextList lines = {std::string("v = ") + c.Text};
        EXPECT_EQ(IniGetFloat(lines, "v", 7), c.Float);
        EXPECT_EQ(IniGetInt(lines, "v", 7), c.Int);
        EXPECT_EQ(TextToDouble(c.Text), c.Double);
    }
}

TEST(IniFile, NumbersReadTheSameUnderACommaDecimalLocale) {
    std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::string savedC = std::setlocale(LC_ALL, nullptr);
    // Where a comma-decimal C locale is installed, use it too.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
    const TextList lines = {"volume = 0.75", "speed = 1.5", "count = 1.234", "comma = 2,5"};
    float volume = IniGetFloat(lines, "volume", 0);
    float speed = IniGetFloat(lines, "speed", 0);
    int count = IniGetInt(lines, "count", 0);
    float comma = IniGetFloat(lines, "comma", 0);
    // Both locales are restored before the expectations, so a failing check cannot leave them
    // changed for later tests.
    std::setlocale(LC_ALL, savedC.c_str());
    std::locale::global(saved);
    EXPECT_FLOAT_EQ(volume, 0.75f);
    EXPECT_FLOAT_EQ(speed, 1.5f);
    // The dot in "1.234" is not read as a thousands separator, and in "2,5" the comma ends the
    // number at 2.
    EXPECT_EQ(count, 1);
    EXPECT_FLOAT_EQ(comma, 2.0f);
}

TEST(IniFile, TextListsReadLfAndCrLfAndSaveWithCrLf) {
    testsupport::TempDir dir;
    for (const std::string& text : {std::string("a=1\nb = 2\n\nlast"), std::string("a=1\r\nb = 2\r\n\r\nlast\r\n")}) {
        std::string path = dir / "in.ini";
        ASSERT_TRUE(platform::SaveBank(platform::Bank(text.begin(), text.end()), path));
        // LF and CR LF both split lines, and a final line end adds no empty line.
        EXPECT_EQ(LoadTextList(path), (TextList{"a=1", "b = 2", "", "last"}));
    }
    std::string out = dir / "out.ini";
    EXPECT_EQ(SaveTextList({"a = 1", "", "b"}, out), 1);
    EXPECT_EQ(FileText(out), "a = 1\r\n\r\nb\r\n");
    EXPECT_EQ(LoadTextList(out), (TextList{"a = 1", "", "b"}));
    // Saving into a missing folder returns 0 and leaves the earlier file untouched.
    EXPECT_EQ(SaveTextList({"x"}, dir / "missing/out.ini"), 0);
    EXPECT_EQ(FileText(out), "a = 1\r\n\r\nb\r\n");
}

TEST(IniFile, MissingAndGarbageFilesFallBackToDefaults) {
    testsupport::TempDir dir;
    EXPECT_TRUE(LoadTextList(dir / "none.ini").empty());
    platform::Bank garbage;
    // 4096 pseudo-random bytes followed by stray "=", NUL, CR LF and 0xFF bytes: the file loads
    // into lines, but no lookup finds a key, so the getters return their defaults.
    for (int i = 0; i < 4096; ++i) garbage.push_back(std::uint8_t((i * 131 + 7) ^ (i >> 3)));
    garbage.insert(garbage.end(), {'=', '=', 0, '\r', '\n', 0xFF, '='});
    ASSERT_TRUE(platform::SaveBank(garbage, dir / "garbage.ini"));
    TextList lines = LoadTextList(dir / "garbage.ini");
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(IniGetInt(lines, "detail", 3), 3);
    EXPECT_EQ(IniGetString(lines, "screen mode", "WINDOWED"), "WINDOWED");
    IniAddLine(lines, "detail = 1");
    EXPECT_EQ(IniGetInt(lines, "detail", 3), 1);
}
