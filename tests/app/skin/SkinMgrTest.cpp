// The skin manager: listing the library, registration and reload order.
#include "SkinTestFiles.h"
#include "app/skin/CSkinItem.h"
#include "app/skin/CSkinMgr.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <string>
#include <vector>

using skintest::WriteFile;

namespace {

// Records the order of reloads into a shared log.
class RecordingItem : public CSkinItem {
public:
    // The log is held by reference, so it must outlive the item; the tests pass the fixture's
    // m_log. A `result` of false makes the item report a failed reload.
    RecordingItem(std::string name, std::vector<std::string>& log, bool result = true)
        : m_name(std::move(name)), m_log(log), m_result(result) {}
    // The entry is logged before the hook runs, so it precedes whatever the hook sets off. The
    // base class's loading is not called, which lets the tests use folders that don't exist.
    bool LoadSkin(const wxString& folder) override
    {
        m_log.push_back(m_name + "@" + folder.ToStdString());
        if (m_onLoad)
            m_onLoad();
        return m_result;
    }
    // Optional action run in the middle of a reload. It is empty by default, and calling an empty
    // std::function throws, hence the check before the call.
    std::function<void()> m_onLoad;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    bool m_result;
};

// Each test gets its own manager and log, so no registration carries over from one test to
// another.
class SkinMgrTest : public ::testing::Test {
protected:
    CSkinMgr m_mgr;
    std::vector<std::string> m_log;
};

} // namespace

TEST_F(SkinMgrTest, ListsFoldersOfTheLibraryWithOrWithoutDots)
{
    const wxString lib = fwtest::ScratchDir("skinmgr-lib");
    WriteFile(lib + "/default/skin_imac.ini", "[Main]\nName=Default\n");
    WriteFile(lib + "/dark/skin_imac.ini", "[Main]\nName=Dark\n");
    // This folder has no description file and is counted all the same: listing goes by folders,
    // not by valid skins.
    wxFileName::Mkdir(lib + "/v1.2");
    WriteFile(lib + "/readme.txt", "not a skin");
    // A file without an extension, which a listing that took every name without a dot for a folder
    // would count.
    WriteFile(lib + "/plainfile", "not a skin");

    m_mgr.SetSkinLibPath(lib);
    ASSERT_EQ(m_mgr.LoadSkinList(), 3);
    // The order is by name, not by creation: "dark" comes first although "default" was written
    // before it.
    EXPECT_EQ(m_mgr.GetSkinPath(0), lib + "/dark");
    EXPECT_EQ(m_mgr.GetSkinPath(1), lib + "/default");
    EXPECT_EQ(m_mgr.GetSkinPath(2), lib + "/v1.2");
    EXPECT_EQ(m_mgr.GetSkinPath(3), "");
    EXPECT_EQ(m_mgr.GetSkinPath(-1), "");

    // Listing again appends; Clear empties.
    EXPECT_EQ(m_mgr.LoadSkinList(), 6);
    // Without Clear the same three folders are held twice, which is how the count came to 6.
    m_mgr.Clear();
    EXPECT_EQ(m_mgr.GetSkinCount(), 0);
}

TEST_F(SkinMgrTest, MissingOrEmptyLibraryAddsNothing)
{
    const wxString lib = fwtest::ScratchDir("skinmgr-empty");
    m_mgr.SetSkinLibPath(lib);
    EXPECT_EQ(m_mgr.LoadSkinList(), 0);
    m_mgr.SetSkinLibPath(lib + "/missing");
    EXPECT_EQ(m_mgr.LoadSkinList(), 0);
    m_mgr.SetSkinLibPath("");
    EXPECT_EQ(m_mgr.LoadSkinList(), 0);
}

TEST_F(SkinMgrTest, RegistrationKeepsOneEntryPerItem)
{
    RecordingItem a("a", m_log), b("b", m_log);
    EXPECT_TRUE(m_mgr.AddItem(&a));
    EXPECT_FALSE(m_mgr.AddItem(&a));
    EXPECT_FALSE(m_mgr.AddItem(nullptr));
    EXPECT_TRUE(m_mgr.AddItem(&b));
    EXPECT_EQ(m_mgr.FindItem(&a), 0);
    EXPECT_EQ(m_mgr.FindItem(&b), 1);
    EXPECT_TRUE(m_mgr.RemoveItem(&a));
    EXPECT_FALSE(m_mgr.RemoveItem(&a));
    EXPECT_EQ(m_mgr.FindItem(&a), -1);
    // Removing an item closes the gap, so b moves from 1 to 0; an index must not be kept across a
    // removal.
    EXPECT_EQ(m_mgr.FindItem(&b), 0);

    // A new library forgets every registration.
    m_mgr.SetSkinLibPath("/somewhere");
    EXPECT_EQ(m_mgr.GetItemCount(), 0u);
}

TEST_F(SkinMgrTest, LoadSkinReloadsInRegistrationOrderAndStopsAtTheFirstFailure)
{
    // b is the one that fails. c comes after it and must leave no entry in the log.
    RecordingItem a("a", m_log), b("b", m_log, false), c("c", m_log);
    m_mgr.AddItem(&a);
    m_mgr.AddItem(&b);
    m_mgr.AddItem(&c);
    EXPECT_FALSE(m_mgr.LoadSkin("/skins/one"));
    // The new folder stays current even though the reload failed halfway; there is no return to
    // the previous one.
    EXPECT_EQ(m_mgr.GetCurSkinPath(), "/skins/one");
    EXPECT_EQ(m_log, (std::vector<std::string>{"a@/skins/one", "b@/skins/one"}));

    m_log.clear();
    m_mgr.RemoveItem(&b);
    EXPECT_TRUE(m_mgr.LoadSkin("/skins/two"));
    EXPECT_EQ(m_log, (std::vector<std::string>{"a@/skins/two", "c@/skins/two"}));
}

TEST_F(SkinMgrTest, LoadSkinWithoutItemsOnlyChangesTheFolder)
{
    // With nobody to reload, nothing can fail, so the result is true.
    EXPECT_TRUE(m_mgr.LoadSkin("/skins/x"));
    EXPECT_EQ(m_mgr.GetCurSkinPath(), "/skins/x");
    m_mgr.SetSkinPath("/skins/y");
    EXPECT_EQ(m_mgr.GetCurSkinPath(), "/skins/y");
}

TEST_F(SkinMgrTest, ItemsUnregisteredDuringAReloadAreSkipped)
{
    RecordingItem a("a", m_log), b("b", m_log), c("c", m_log), late("late", m_log);
    m_mgr.AddItem(&a);
    m_mgr.AddItem(&b);
    m_mgr.AddItem(&c);
    // a's reload destroys b (which unregisters) and creates a new item.
    a.m_onLoad = [&] {
        // This changes the list while the manager is walking through it. Afterwards it holds a, c
        // and late, so c has moved to index 1 and must still get its turn exactly once.
        m_mgr.RemoveItem(&b);
        m_mgr.AddItem(&late);
    };
    EXPECT_TRUE(m_mgr.LoadSkin("/s"));
    EXPECT_EQ(m_log, (std::vector<std::string>{"a@/s", "c@/s"}));
    // `late` is registered at index 2 but has no log entry: an item added during a reload waits
    // for the next one.
    EXPECT_EQ(m_mgr.FindItem(&late), 2);
}
