// The static functions over a list of profiles.
#include "TestProfile.h"
#include "convert/profile/CArgOption.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a profile with a single option whose offered values replace those of the table. No value
// is given, so it starts with the default, which is Auto for b.
std::unique_ptr<TestProfile> WithList(const char* name, OptionValueList values, unsigned flags = 0)
{
    fw::ArgOptionSourceList raw(1);
    raw[0].name = name;
    raw[0].flags = flags;
    raw[0].list = std::make_shared<OptionValueList>(std::move(values));
    return std::make_unique<TestProfile>(raw);
}

} // namespace

// ListSetVal goes through the list in order and stops at the first profile that lacks the option,
// without undoing what it has set. Here first already has 1024 when second ends the walk, and
// third keeps 512.
TEST(ProfileList, SetValStopsAtAProfileWithoutTheOption)
{
    auto first = TestProfile::FromValues({{"b", "768"}});
    auto second = TestProfile::FromValues({{"ab", "128"}});
    auto third = TestProfile::FromValues({{"b", "512"}});
    ProfileList list{first, second, third};
    EXPECT_FALSE(CProfile::ListSetVal(&list, "b", "1024"));
    EXPECT_EQ(first->GetVal("b"), "1024");
    EXPECT_EQ(third->GetVal("b"), "512");
    ProfileList both{first, third};
    EXPECT_TRUE(CProfile::ListSetVal(&both, "b", "256"));
    EXPECT_EQ(third->GetVal("b"), "256");
    ProfileList empty;
    // An empty list counts as success, as no profile lacked the option.
    EXPECT_TRUE(CProfile::ListSetVal(&empty, "b", "1"));
    // FromValues hands over ownership and the lists hold bare pointers, so each profile is freed
    // once here, after the last list that uses it.
    delete first;
    delete second;
    delete third;
}

// With true as its last argument ListHasFlag asks whether all profiles have the flag, with false
// whether at least one has. That is why an empty list gives true for the first question and false
// for the second.
TEST(ProfileList, HasOptionHasFlagAndCommonValue)
{
    auto a = WithList("b", {"1"}, ARGOPT_READONLY);
    auto b = WithList("b", {"1"});
    auto c = WithList("ab", {"1"});
    ProfileList empty;
    EXPECT_TRUE(CProfile::ListHasOption(&empty, "b"));
    EXPECT_TRUE(CProfile::ListHasFlag(&empty, "b", ARGOPT_READONLY, true));
    EXPECT_FALSE(CProfile::ListHasFlag(&empty, "b", ARGOPT_READONLY, false));
    EXPECT_EQ(CProfile::ListGetVal(&empty, "b"), "");

    ProfileList ab{a.get(), b.get()};
    EXPECT_TRUE(CProfile::ListHasOption(&ab, "b"));
    EXPECT_FALSE(CProfile::ListHasFlag(&ab, "b", ARGOPT_READONLY, true));
    EXPECT_TRUE(CProfile::ListHasFlag(&ab, "b", ARGOPT_READONLY, false));
    EXPECT_EQ(CProfile::ListGetVal(&ab, "b"), "Auto");
    b->SetVal("b", "768");
    // Auto and 768 differ, and differing values are reported as an empty string.
    EXPECT_EQ(CProfile::ListGetVal(&ab, "b"), "");
    a->SetVal("b", "");
    EXPECT_EQ(CProfile::ListGetVal(&ab, "b"), "768");   // the first non-empty value counts

    ProfileList abc{a.get(), b.get(), c.get()};
    EXPECT_FALSE(CProfile::ListHasOption(&abc, "b"));
    // An option missing from one profile also gives an empty string, so ListHasOption is needed to
    // tell this from differing values.
    EXPECT_EQ(CProfile::ListGetVal(&abc, "b"), "");
}

TEST(ProfileList, CommonOfferedValues)
{
    auto first = WithList("ab", {"a", "b", "c"});
    auto second = WithList("ab", {"c", "a"});
    ProfileList list{first.get(), second.get()};
    wxStringLst values;
    EXPECT_EQ(CProfile::ListGetListVal(&list, "ab", values), 2);
    // The order comes from the first profile: second offers c before a, but the result is a, c.
    EXPECT_EQ(values, (wxStringLst{"a", "c"}));

    auto withEmpty = WithList("ab", {"", "a", "c"});
    ProfileList three{withEmpty.get(), first.get(), second.get()};
    // Found values are added to what the list already holds, so it is cleared before a new count.
    values.clear();
    EXPECT_EQ(CProfile::ListGetListVal(&three, "ab", values), 2);
    wxArrayString array;
    EXPECT_TRUE(CProfile::ListGetArrayVal(&list, "ab", array));
    EXPECT_EQ(array.size(), 2u);
    EXPECT_EQ(array[1], "c");

    ProfileList withNull{first.get(), nullptr};
    values.clear();
    // A null entry offers nothing, so nothing can be common to the whole list.
    EXPECT_EQ(CProfile::ListGetListVal(&withNull, "ab", values), 0);
    EXPECT_TRUE(values.empty());

    ProfileList single{second.get()};
    values.clear();
    EXPECT_EQ(CProfile::ListGetListVal(&single, "ab", values), 2);
    // The list still holds the two values from the call above. The result is its size after the
    // call, not the number of values found.
    EXPECT_EQ(CProfile::ListGetListVal(&single, "nosuch", values), 2);   // nothing appended
}
