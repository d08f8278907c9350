// The update list's rules on their own: fields, names, numbers and the set of names of one list.
// The download manager's use of them (which lines become entries) is tested with the manager.
#include "launcher/update_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(UpdateList, FieldsSplitAtEveryCommaAndKeepEmptyOnes) {
    EXPECT_EQ(SplitFields("a,1,2,3"), (std::vector<std::string>{"a", "1", "2", "3"}));
    EXPECT_EQ(SplitFields(""), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitFields(",x,"), (std::vector<std::string>{"", "x", ""}));
}

TEST(UpdateList, NamesThatCouldLeaveTheirFolderOrHideAFileAreRefused) {
    struct Case {
        std::string Name;
        bool Safe;
    };
    const std::vector<Case> cases = {
        {"a.txt", true},
        {"gfx/gui/box.png", true},
        {"a.b.c", true},
        {"", false},
        {"/a", false},
        {"a/", false},
        {"a..b", false},  // ".." anywhere in a part
        {"a/./b", false},
        {"a,b", false},
        {"a:b", false},
        {"a\\b", false},
        {"a\nb", false},
        {"a\x7f", false},
        {"a.txt.launcher-new", false},  // the installer's own temporary name
        {"a.launcher-new.txt", true},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeListedName(c.Name), c.Safe) << c.Name;
}

// Names the file systems do not take could never be cached or installed. A folder's name may have
// 255 bytes; a file's own name 242, so that its temporary name beside its target (the name and
// ".launcher-new") has 255; the whole name 4095.
TEST(UpdateList, NamesLongerThanTheFileSystemsTakeAreRefused) {
    std::string folders;  // 15 folders of 255 bytes: 3840 bytes with their "/"
    for (char c = 'a'; c < 'a' + 15; ++c) folders += std::string(255, c) + "/";
    struct Case {
        const char* What;
        std::string Name;
        bool Safe;
    };
    const std::vector<Case> cases = {
        {"a file's name of 242 bytes", std::string(242, 'f'), true},
        {"a file's name of 243 bytes", std::string(243, 'f'), false},
        {"a file's name of 255 bytes", std::string(255, 'f'), false},
        {"a file's name of 256 bytes", std::string(256, 'f'), false},
        {"a file's name of 242 bytes in a folder", "gfx/" + std::string(242, 'f'), true},
        {"a file's name of 243 bytes in a folder", "gfx/" + std::string(243, 'f'), false},
        {"a folder's name of 255 bytes", std::string(255, 'd') + "/a.txt", true},
        {"a folder's name of 256 bytes", std::string(256, 'd') + "/a.txt", false},
        {"a folder's name of 256 bytes deeper down", "gfx/" + std::string(256, 'd') + "/a.txt", false},
        {"a whole name of 4095 bytes", folders + std::string(12, 'd') + "/" + std::string(242, 'f'), true},
        {"a whole name of 4096 bytes", folders + std::string(13, 'd') + "/" + std::string(242, 'f'), false},
        {"a whole name of 4096 bytes in short parts",
         [] {
             std::string name;
             while (name.size() < 4094) name += "ab/";
             return name.substr(0, 4094) + "cd";
         }(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(SafeListedName(c.Name), c.Safe) << c.Name.size() << " bytes";
    }
}

TEST(UpdateList, NumbersArePlainDecimalsOfAtMostTenDigits) {
    EXPECT_EQ(ListedNumber("0", false), 0);
    EXPECT_EQ(ListedNumber("9999999999", false), 9999999999);
    EXPECT_EQ(ListedNumber("-9999999999", true), -9999999999);
    EXPECT_EQ(ListedNumber("12345678901", false), std::nullopt);
    EXPECT_EQ(ListedNumber("-5", false), std::nullopt);
    EXPECT_EQ(ListedNumber("-", true), std::nullopt);
    EXPECT_EQ(ListedNumber("", false), std::nullopt);
    EXPECT_EQ(ListedNumber("+5", false), std::nullopt);
    EXPECT_EQ(ListedNumber("5 ", false), std::nullopt);
}

TEST(UpdateList, ASetRefusesRepeatsInAnyCaseAndFilesWhereFoldersAreNeeded) {
    ListedNameSet set;
    EXPECT_TRUE(set.Add("Dir/File.txt"));
    EXPECT_FALSE(set.Add("dir/file.TXT"));
    EXPECT_FALSE(set.Add("DIR"));  // a file where a listed file needs its folder
    EXPECT_TRUE(set.Add("dir/other.txt"));
    EXPECT_TRUE(set.Add("top.txt"));
    EXPECT_FALSE(set.Add("top.txt/inner"));  // a folder where a file is listed
}

TEST(UpdateList, NamesAreListedFromFourFieldLinesAndEncodedForTheRequest) {
    EXPECT_EQ(ListedNames({"a,1,2,3", "", "b,1,2", "c,1,2,3,4", "d d,1,2,3"}), (std::vector<std::string>{"a", "d d"}));
    EXPECT_EQ(EncodedListedName("gfx/a b%?#.png"), "gfx/a%20b%25%3F%23.png");
    EXPECT_EQ(EncodedListedName("A-z_0.9~"), "A-z_0.9~");
}
