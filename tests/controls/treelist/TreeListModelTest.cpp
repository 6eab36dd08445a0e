// The tree list's data model on a hidden control: rows, records, deletion, columns, check marks,
// trim markers, walks, searching and sorting.
#include "TreeListFixture.h"

#include <wx/imaglist.h>

namespace fwtest {
namespace {

using fw::wxTreeListColumnInfo;

// Checks the tree list's data model through its public calls, without needing anything painted.
// Most tests build the same small tree and hand a counting record to each row, so the deletion log
// shows which records the control freed and how often. A recorder collects the events the control
// sends, and the tests compare them as ordered strings. Layout is put off until asked for, so some
// tests run it first and then read the dirty flag to see whether a call caused new work. The later
// classes override the control's virtual methods to show that sorting and text lookup go through
// them.
class TreeListModel : public TreeListTest {
protected:
    void SetUp() override { InstallAssertHandler(); Make(wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_MULTIPLE); }

    // root (hidden) > a (a1, a2 (a21)), b, c
    void BuildTree()
    {
        // Columns have to come first: without one, AddRoot returns an invalid id and the rows
        // below would have no parent.
        AddColumns(2);
        root = control->AddRoot("root", -1, -1, new CountingRecord(log, "root"));
        a = Add(root, "a", new CountingRecord(log, "a"));
        a1 = Add(a, "a1", new CountingRecord(log, "a1"));
        a2 = Add(a, "a2", new CountingRecord(log, "a2"));
        a21 = Add(a2, "a21", new CountingRecord(log, "a21"));
        b = Add(root, "b", new CountingRecord(log, "b"));
        c = Add(root, "c", new CountingRecord(log, "c"));
    }

    // Maps a record's name to the number of times it was deleted. A record that is still alive has
    // no entry, so tests can check both the size and the single counts. Reading a missing name
    // with [] would add it with 0.
    DeletionLog log;
    wxTreeItemId root, a, a1, a2, a21, b, c;
};

TEST_F(TreeListModel, RootNeedsAColumnAndIsUnique)
{
    // No column exists yet, so the root is refused. The same call succeeds once AddColumns(1) has
    // run.
    EXPECT_FALSE(control->AddRoot("r").IsOk());
    AddColumns(1);
    const wxTreeItemId first = control->AddRoot("r");
    ASSERT_TRUE(first.IsOk());
    // The second root is refused with an invalid id, and the next check shows that the first one
    // stays in place.
    EXPECT_FALSE(control->AddRoot("again").IsOk());
    EXPECT_EQ(control->GetRootItem(), first);
    // A hidden root is expanded and counts as having children; GetCount skips it.
    EXPECT_TRUE(control->IsExpanded(first));
    EXPECT_TRUE(control->HasChildren(first));
    EXPECT_EQ(control->GetCount(), 0u);
    Add(first, "x");
    EXPECT_EQ(control->GetCount(), 1u);
}

TEST_F(TreeListModel, NullHandlesAreIgnored)
{
    BuildTree();
    // A default-constructed id is not valid. Setters given it must do nothing, and getters must
    // return their neutral value: an empty string, nullptr, -1, an invalid colour or id, or an
    // empty rectangle.
    const wxTreeItemId none;
    EXPECT_FALSE(control->AppendItem(none, "x").IsOk());
    control->SetItemText(none, 0, "x");
    control->Delete(none);
    control->SelectItem(none);
    EXPECT_EQ(control->GetItemText(none, 0), "");
    EXPECT_EQ(control->GetItemData(none), nullptr);
    EXPECT_EQ(control->GetItemImage(none, 0), -1);
    EXPECT_FALSE(control->GetItemTextColour(none).IsOk());
    EXPECT_FALSE(control->GetNext(none).IsOk());
    EXPECT_EQ(control->GetItemRect(none, 0), wxRect());
}

TEST_F(TreeListModel, InsertionPlacesRows)
{
    BuildTree();
    // The expected order builds up step by step: first a b c, then first a b afterB c, then first
    // atOne a b afterB c. After that, far goes to the end and front to the start.
    const wxTreeItemId first = control->PrependItem(root, "first");
    const wxTreeItemId afterB = control->InsertItem(root, b, "afterB");
    // The size_t cast selects the overload that takes a position. The call above it passes a row
    // id and inserts after that row.
    const wxTreeItemId atOne = control->InsertItem(root, size_t(1), "atOne");
    // An index past the end appends instead of corrupting the child list.
    const wxTreeItemId far = control->InsertItem(root, size_t(999), "far");
    // A "previous" row that is not a child inserts at the front.
    const wxTreeItemId front = control->InsertItem(root, a1, "front");
    std::vector<std::string> order;
    // The cookie holds the walk's position among the children. It has to be the same variable in
    // both calls, or GetNextChild loses its place.
    long cookie = 0;
    for (wxTreeItemId row = control->GetFirstChild(root, cookie); row.IsOk();
         row = control->GetNextChild(root, cookie))
        order.push_back(Text(row));
    EXPECT_EQ(order, (std::vector<std::string>{"front", "first", "atOne", "a", "b", "afterB", "c", "far"}));
    EXPECT_TRUE(first.IsOk() && afterB.IsOk() && atOne.IsOk() && far.IsOk() && front.IsOk());
    EXPECT_EQ(control->GetItemParent(far), root);
}

TEST_F(TreeListModel, DeleteSendsOneNotificationPerRowParentFirstAndDeletesRecordsOnce)
{
    BuildTree();
    // Deleting a takes its whole subtree along, collapsed or not. Four of the six visible-tree
    // rows go, which leaves b and c for the count of 2.
    control->Delete(a);
    EXPECT_EQ(recorder->Only("delete"), (std::vector<std::string>{"a", "a1", "a2", "a21"}));
    EXPECT_EQ(log.deleted, (std::map<std::string, int>{{"a", 1}, {"a1", 1}, {"a2", 1}, {"a21", 1}}));
    EXPECT_EQ(control->GetCount(), 2u);

    // The recorder keeps adding to its list, so it is cleared here. Otherwise the four deletions
    // above would hide whether the next call sent anything.
    recorder->events.clear();
    control->Delete(root);   // the root cannot be deleted this way
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(control->GetRootItem().IsOk());

    // DeleteRoot does remove the root, and reports it before its children. Three records go here
    // and four went with a, which makes the seven entries checked below, each with a count of 1.
    control->DeleteRoot();
    EXPECT_EQ(recorder->Only("delete"), (std::vector<std::string>{"root", "b", "c"}));
    for (const auto& entry : log.deleted)
        EXPECT_EQ(entry.second, 1) << entry.first;
    EXPECT_EQ(log.deleted.size(), 7u);
    EXPECT_FALSE(control->GetRootItem().IsOk());
    EXPECT_EQ(control->GetCount(), 0u);
}

TEST_F(TreeListModel, ReplacedRecordBelongsToTheCallerAgain)
{
    BuildTree();
    // The old pointer must be fetched before SetItemData replaces it, because the test needs it to
    // free the record later. The cast holds because BuildTree attaches only CountingRecord
    // objects.
    auto* old = static_cast<CountingRecord*>(control->GetItemData(b));
    control->SetItemData(b, new CountingRecord(log, "b2"));
    control->Delete(b);
    // count() is used here because [] would insert an entry for b and so change the log that is
    // being checked.
    EXPECT_EQ(log.deleted.count("b"), 0u);
    EXPECT_EQ(log.deleted["b2"], 1);
    // The control gave up the replaced record without deleting it. The caller now has to free it,
    // or it leaks.
    delete old;
    EXPECT_EQ(log.deleted["b"], 1);
}

TEST_F(TreeListModel, DestroyingTheControlDeletesRecordsWithoutNotifications)
{
    BuildTree();
    // Destroying the frame destroys its child windows, the control among them. The pointer is then
    // cleared so that nothing uses the freed frame.
    delete frame;
    frame = nullptr;
    // Seven records means the six rows plus the hidden root. The control frees them on destruction
    // just as DeleteRoot does, but the recorder must see no delete events.
    EXPECT_EQ(log.deleted.size(), 7u);
    for (const auto& entry : log.deleted)
        EXPECT_EQ(entry.second, 1) << entry.first;
    EXPECT_TRUE(recorder->Only("delete").empty());
}

TEST_F(TreeListModel, NoStateRefersToDeletedRows)
{
    BuildTree();
    fw::wxTreeListMainWindow* rows = control->GetMainWindow();
    // Both levels are opened so that a21 is a reachable row. It is then made selected, current and
    // dragged at once, so one deletion tests three stored references.
    control->Expand(a);
    control->Expand(a2);
    control->SelectItem(a21);
    rows->SetCurrentItem(a21);
    control->SetDragItem(a21);
    // Only a21 goes. The selection and the drag row become invalid, while the current row falls
    // back to the parent a2, which still exists.
    control->DeleteChildren(a2);
    EXPECT_FALSE(control->GetSelection().IsOk());
    EXPECT_EQ(rows->GetCurrentItem(), a2);
    EXPECT_FALSE(rows->GetDragItem().IsOk());

    // Deleting the current row moves it to a neighbour; clearing everything leaves nothing.
    rows->SetCurrentItem(b);
    control->Delete(b);
    EXPECT_EQ(rows->GetCurrentItem(), c);
    // The root itself stays. With its children gone there is no neighbour or visible parent left,
    // so the current row and the anchor must both be invalid.
    control->DeleteChildren(root);
    EXPECT_FALSE(rows->GetCurrentItem().IsOk());
    EXPECT_FALSE(rows->GetSelectionAnchor().IsOk());

    // The root is childless by now, so this checks that resetting an already empty tree works and
    // leaves the count at 0.
    control->CollapseAndReset(root);
    EXPECT_EQ(control->GetCount(), 0u);
}

TEST_F(TreeListModel, AnchorMovesToTheParentButNeverToTheHiddenRoot)
{
    BuildTree();
    // With a open and laid out, a2 is the row directly below a1, so the Down key has somewhere to
    // go.
    control->Expand(a);
    Layout();
    fw::wxTreeListMainWindow* rows = control->GetMainWindow();
    rows->SetCurrentItem(a1);
    // The event is built by hand and sent straight to the row window's handler, so the test needs
    // neither focus nor a real keyboard. Shift makes the move extend the selection, which leaves
    // the anchor behind.
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = WXK_DOWN;
    key.SetShiftDown(true);
    rows->GetEventHandler()->ProcessEvent(key);     // anchor = a1, current = a2
    ASSERT_EQ(rows->GetSelectionAnchor(), a1);
    control->Delete(a1);
    EXPECT_EQ(rows->GetSelectionAnchor(), a);
    // The parent of a is the hidden root. An anchor there would point to a row the user cannot
    // see, so it becomes invalid instead.
    control->Delete(a);
    EXPECT_FALSE(rows->GetSelectionAnchor().IsOk());
}

TEST_F(TreeListModel, TextsPerColumn)
{
    BuildTree();
    EXPECT_EQ(control->GetItemText(a, 0), "a");
    EXPECT_EQ(control->GetItemText(a, 1), "");
    control->SetItemText(a, 1, "one");
    // BuildTree adds two columns, so only indices 0 and 1 are valid here. Writes to 5 and -1 are
    // dropped, and reads of them give an empty string.
    control->SetItemText(a, 5, "ignored");
    control->SetItemText(a, -1, "ignored");
    EXPECT_EQ(control->GetItemText(a, 1), "one");
    EXPECT_EQ(control->GetItemText(a, 5), "");
    EXPECT_EQ(control->GetItemText(a, -1), "");

    // A later column reads empty for existing rows until set.
    control->AddColumn("C", 50);
    EXPECT_EQ(control->GetItemText(b, 2), "");
    control->SetItemText(b, 2, "two");
    EXPECT_EQ(control->GetItemText(b, 2), "two");
}

TEST_F(TreeListModel, ImagesAreCheckedByKindAndColumn)
{
    BuildTree();
    control->SetItemImage(a, 0, 3, wxTreeItemIcon_Expanded);
    EXPECT_EQ(control->GetItemImage(a, 0, wxTreeItemIcon_Expanded), 3);
    // The casts make icon kinds outside the enumeration, one above and one below it. Both writes
    // must be dropped, and reading kind 7 gives -1, the same value as for an image that was not
    // set.
    control->SetItemImage(a, 0, 9, static_cast<wxTreeItemIcon>(7));
    control->SetItemImage(a, 0, 9, static_cast<wxTreeItemIcon>(-1));
    EXPECT_EQ(control->GetItemImage(a, 0, static_cast<wxTreeItemIcon>(7)), -1);
    EXPECT_EQ(control->GetItemImage(a, 1), -1);
    control->SetItemImage(a, 1, 2);
    // Column 4 and column -1 do not exist, so these writes must not disturb the 2 just stored in
    // column 1.
    control->SetItemImage(a, 4, 2);
    control->SetItemImage(a, -1, 2);
    EXPECT_EQ(control->GetItemImage(a, 1), 2);
    EXPECT_EQ(control->GetItemImage(a, 4), -1);
}

TEST_F(TreeListModel, CheckMarksSetTheNormalImage)
{
    BuildTree();
    // Image 5 is set first to show that a check mark overwrites it: checking stores 1 and
    // unchecking stores 0 in the normal image of column 0. The earlier 5 does not come back.
    control->SetItemImage(b, 0, 5);
    control->SetCheck(b, true);
    EXPECT_TRUE(control->IsChecked(b));
    EXPECT_EQ(control->GetItemImage(b, 0), 1);
    control->SetCheck(b, false);
    EXPECT_FALSE(control->IsChecked(b));
    EXPECT_EQ(control->GetItemImage(b, 0), 0);

    // No row has been expanded, so this also shows that CheckAll reaches the rows inside collapsed
    // branches. The hidden root is left out.
    control->CheckAll();
    for (const wxTreeItemId& row : {a, a1, a2, a21, b, c})
        EXPECT_TRUE(control->IsChecked(row)) << Text(row);
    EXPECT_FALSE(control->IsChecked(root));
    control->UnCheckAll();
    for (const wxTreeItemId& row : {a, a1, a2, a21, b, c})
        EXPECT_FALSE(control->IsChecked(row)) << Text(row);
}

TEST_F(TreeListModel, TrimMarkerStoresFourOrNone)
{
    BuildTree();
    EXPECT_EQ(control->GetImageFlag(a), -1);
    // The number passed in is not kept. Even 0 reads back as 4, and passing -1 is what removes the
    // marker.
    for (int value : {7, 4, 0, 123}) {
        control->SetImageFlag(a, value);
        EXPECT_EQ(control->GetImageFlag(a), 4) << value;
    }
    control->SetImageFlag(a, -1);
    EXPECT_EQ(control->GetImageFlag(a), -1);
}

TEST_F(TreeListModel, CookieWalks)
{
    BuildTree();
    // The start value is junk on purpose: GetFirstChild must overwrite it with 0. The cookie is
    // the child's index, so with a, b and c the last child gives 2.
    long cookie = -5;
    EXPECT_EQ(control->GetFirstChild(root, cookie), a);
    EXPECT_EQ(cookie, 0);
    EXPECT_EQ(control->GetNextChild(root, cookie), b);
    EXPECT_EQ(control->GetNextChild(root, cookie), c);
    EXPECT_FALSE(control->GetNextChild(root, cookie).IsOk());
    EXPECT_EQ(control->GetLastChild(root, cookie), c);
    EXPECT_EQ(cookie, 2);
    EXPECT_EQ(control->GetPrevChild(root, cookie), b);
    EXPECT_EQ(control->GetPrevChild(root, cookie), a);
    EXPECT_FALSE(control->GetPrevChild(root, cookie).IsOk());
    EXPECT_FALSE(control->GetFirstChild(b, cookie).IsOk());
    EXPECT_EQ(control->GetNextSibling(a), b);
    EXPECT_EQ(control->GetPrevSibling(b), a);
    EXPECT_FALSE(control->GetNextSibling(root).IsOk());
    EXPECT_FALSE(control->GetPrevSibling(a).IsOk());
}

TEST_F(TreeListModel, DepthFirstWalks)
{
    BuildTree();
    std::vector<std::string> full, expanded;
    // GetNext enters collapsed rows, so it reaches a1, a2 and a21. The second loop stays among
    // rows whose parents are open, and skips from a straight to b.
    for (wxTreeItemId row = control->GetNext(root); row.IsOk(); row = control->GetNext(row))
        full.push_back(Text(row));
    for (wxTreeItemId row = control->GetFirstExpandedItem(); row.IsOk(); row = control->GetNextExpanded(row))
        expanded.push_back(Text(row));
    EXPECT_EQ(full, (std::vector<std::string>{"a", "a1", "a2", "a21", "b", "c"}));
    EXPECT_EQ(expanded, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(control->GetPrev(b), a);   // no children: the previous sibling
    EXPECT_EQ(control->GetPrev(c), b);
    EXPECT_EQ(control->GetPrevExpanded(b), a);
}

TEST_F(TreeListModel, ExpandAndCollapseNotifyAndCanBeVetoed)
{
    BuildTree();
    control->Expand(b);   // no children: nothing
    EXPECT_TRUE(recorder->events.empty());
    control->Expand(a);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"expanding:a", "expanded:a"}));
    EXPECT_TRUE(control->GetMainWindow()->IsDirty());
    recorder->events.clear();
    control->Collapse(a);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"collapsing:a", "collapsed:a"}));
    // The recorder now vetoes expanding. Since a is collapsed, Toggle tries to open it and the
    // veto must leave it closed.
    recorder->vetoExpand = true;
    control->Toggle(a);
    EXPECT_FALSE(control->IsExpanded(a));
    recorder->vetoExpand = false;
    control->ExpandAll(a);
    EXPECT_TRUE(control->IsExpanded(a));
    EXPECT_TRUE(control->IsExpanded(a2));
    EXPECT_FALSE(control->IsExpanded(a1));   // no children
    // The flag marks b as having children although it holds none, so it can now be expanded. The
    // same call did nothing at the start of the test.
    control->SetItemHasChildren(b);
    control->Expand(b);
    EXPECT_TRUE(control->IsExpanded(b));
}

// One search and its result. The start is a row's text, or empty for no start row, and the
// expected text is "-" when nothing is found. The mode is a set of bits: 0x31, for example, joins
// 0x1, 0x10 and 0x20, so it skips collapsed rows, matches prefixes and ignores case.
struct FindCase {
    const char* start;
    const char* text;
    int mode;
    const char* expected;
};

class TreeListFind : public TreeListModel, public ::testing::WithParamInterface<FindCase> {};

TEST_P(TreeListFind, Modes)
{
    BuildTree();
    control->SetItemText(b, 0, "Brick");
    control->SetItemText(c, 0, "bar");
    // The keys are the texts after b and c were renamed above. The empty key maps to an invalid
    // id, and at() throws if a case names a row that is not listed.
    const std::map<std::string, wxTreeItemId> rows = {
        {"", wxTreeItemId()}, {"a", a}, {"a1", a1}, {"a2", a2}, {"a21", a21}, {"Brick", b}, {"bar", c}};
    const FindCase& param = GetParam();
    const wxTreeItemId found = control->FindItem(rows.at(param.start), param.text, param.mode);
    EXPECT_EQ(Text(found), param.expected);
}

// The search looks past the start row before anything else. From Brick, the prefix "b" in any case
// gives bar, although Brick matches too; from a, the same search meets Brick first.
INSTANTIATE_TEST_SUITE_P(
    All, TreeListFind,
    ::testing::Values(
        FindCase{"", "a21", 0, "a21"},                     // whole tree from the first row
        FindCase{"", "a21", 0x1, "-"},                     // collapsed rows are skipped
        FindCase{"a", "br", 0x31, "Brick"},                // prefix, any case
        FindCase{"bar", "BR", 0x31, "Brick"},              // wraps round to the first row
        FindCase{"Brick", "br", 0x31, "-"},                // stops at the start row
        FindCase{"a", "b", 0x30, "Brick"},
        FindCase{"Brick", "b", 0x30, "bar"},
        FindCase{"a", "Bri", 0x10, "Brick"},
        FindCase{"a", "bri", 0x10, "-"},                   // case matters without 0x20
        FindCase{"a", "bar", 0x4, "bar"},                  // siblings only
        FindCase{"a1", "a21", 0x4, "-"},                   // not a sibling, wraps once
        FindCase{"a21", "bar", 0x1, "bar"},                // start inside a collapsed part
        FindCase{"a21", "zzz", 0x31, "-"},                 // ... never loops
        FindCase{"a21", "zzz", 0x2, "-"}));                // visible-only mode never loops

// Turns the sort order round by negating the base class's result: less and greater swap, and 0
// still means equal.
class ReverseOrder : public wxTreeListCtrl {
public:
    using wxTreeListCtrl::wxTreeListCtrl;
    int OnCompareItems(const wxTreeItemId& x, const wxTreeItemId& y) override
    {
        return -wxTreeListCtrl::OnCompareItems(x, y);
    }
};

TEST_F(TreeListModel, SortingUsesTheVirtualComparison)
{
    BuildTree();
    // The comparison goes by character code: 'A' is 65 and 'a' is 97, so "Alpha" sorts before
    // "alpha", and both come before "zeta".
    control->SetItemText(a, 0, "zeta");
    control->SetItemText(b, 0, "Alpha");
    control->SetItemText(c, 0, "alpha");
    // The layout is brought up to date first. Otherwise the dirty flag would already be set from
    // building the tree and the check below would say nothing about SortChildren.
    Layout();
    control->SortChildren(a2);   // a single child: nothing, not even a layout
    EXPECT_FALSE(control->GetMainWindow()->IsDirty());
    control->SortChildren(root);
    std::vector<std::string> order;
    long cookie = 0;
    for (wxTreeItemId row = control->GetFirstChild(root, cookie); row.IsOk(); row = control->GetNextChild(root, cookie))
        order.push_back(Text(row));
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "alpha", "zeta"}));   // byte-wise

    auto* reversed = new ReverseOrder(frame, wxID_ANY);
    reversed->AddColumn("A");
    const wxTreeItemId r = reversed->AddRoot("r");
    for (const char* text : {"b", "c", "a"})
        reversed->AppendItem(r, text);
    // Added as b, c, a, the rows come out as c, b, a. That can only happen if SortChildren calls
    // the overridden comparison.
    reversed->SortChildren(r);
    order.clear();
    for (wxTreeItemId row = reversed->GetFirstChild(r, cookie); row.IsOk(); row = reversed->GetNextChild(r, cookie))
        order.push_back(reversed->GetItemText(row).ToStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
}

// Builds a cell's text from the row's record and the column number, so record x in column 1 reads
// "x/1". The record is cast without a check, so a row whose text is asked for must carry a
// CountingRecord.
class TextOnDemand : public wxTreeListCtrl {
public:
    using wxTreeListCtrl::wxTreeListCtrl;
    wxString OnGetItemText(wxTreeItemData* data, long column) const override
    {
        return wxString::Format("%s/%ld", static_cast<CountingRecord*>(data)->Name(), column);
    }
};

TEST_F(TreeListModel, TextsOnDemandComeFromTheVirtual)
{
    auto* list = new TextOnDemand(frame, wxID_ANY, wxDefaultPosition, wxSize(200, 100),
                                  wxTR_HIDE_ROOT | fw::wxTR_TEXT_ON_DEMAND);
    list->AddColumn("A");
    list->AddColumn("B");
    const wxTreeItemId r = list->AddRoot("", -1, -1, new CountingRecord(log, "r"));
    // The text "stored" is passed in to show that it is not used: with the on-demand style the
    // control asks the virtual method and returns "x/0" instead.
    const wxTreeItemId row = list->AppendItem(r, "stored", -1, -1, new CountingRecord(log, "x"));
    EXPECT_EQ(list->GetItemText(row, 1), "x/1");
    EXPECT_EQ(list->GetItemText(row), "x/0");
    // This is a separate control from the fixture's, so its own layout has to be run before a cell
    // rectangle can be read. Column B was added without a width and gets 100.
    list->GetMainWindow()->UpdateLayoutIfDirty();
    EXPECT_EQ(list->GetItemRect(row, 1).width, 100);
}

TEST_F(TreeListModel, ColumnsAndInvalidIndices)
{
    // Valid indices are 0 to 2. Reads outside them return fixed defaults, such as width -1 or,
    // from GetColumn, a default column description that is 100 wide.
    AddColumns(3);
    EXPECT_EQ(control->GetColumnCount(), 3);
    EXPECT_EQ(control->GetColumnWidth(-1), -1);
    EXPECT_EQ(control->GetColumnWidth(3), -1);
    EXPECT_EQ(control->GetColumnText(7), "");
    EXPECT_TRUE(control->IsColumnShown(-1));
    EXPECT_FALSE(control->IsColumnEditable(-1));
    EXPECT_EQ(control->GetColumnAlignment(9), 0);
    EXPECT_EQ(control->GetColumn(-1).GetWidth(), 100);

    control->InsertColumn(3, wxTreeListColumnInfo("X", 10));   // appending is AddColumn's job
    EXPECT_EQ(control->GetColumnCount(), 3);
    control->InsertColumn(0, wxTreeListColumnInfo("X", 10));
    EXPECT_EQ(control->GetColumnText(0), "X");
    // The new column adds 10 to three columns of 100, which gives 310. Widening it to 40 then
    // gives 340, and the call with index -1 must not change that.
    EXPECT_EQ(control->GetHeaderWindow()->GetWidth(), 310);
    control->SetColumnWidth(0, 40);
    EXPECT_EQ(control->GetHeaderWindow()->GetWidth(), 340);
    control->SetColumnWidth(-1, 999);
    control->SetColumnShown(1, false);
    EXPECT_FALSE(control->IsColumnShown(1));
    EXPECT_EQ(control->GetHeaderWindow()->GetWidth(), 340);   // hidden columns keep their width
    // The main column cannot be hidden, so this request is ignored. The two calls after it name
    // columns that do not exist, so the main column stays 0.
    control->SetColumnShown(control->GetMainColumn(), false);
    EXPECT_TRUE(control->IsColumnShown(control->GetMainColumn()));
    control->SetMainColumn(9);
    control->SetMainColumn(-1);
    EXPECT_EQ(control->GetMainColumn(), 0);
    control->SetColumnAlignment(2, wxALIGN_RIGHT);
    control->SetColumnEditable(2, true);
    control->SetColumnImage(2, 3);
    EXPECT_EQ(control->GetColumnAlignment(2), wxALIGN_RIGHT);
    EXPECT_TRUE(control->IsColumnEditable(2));
    EXPECT_EQ(control->GetColumnImage(2), 3);
    // This removes the 40-wide column from the total of 340. The hidden column still counts with
    // its 100, so 300 is left.
    control->RemoveColumn(0);
    EXPECT_EQ(control->GetHeaderWindow()->GetWidth(), 300);
    control->RemoveAllColumns();
    EXPECT_EQ(control->GetColumnCount(), 0);
    EXPECT_EQ(control->GetHeaderWindow()->GetWidth(), 0);
}

TEST_F(TreeListModel, SettingTheSameTextChangesNothing)
{
    BuildTree();
    // Running the layout first clears the dirty flag, so the last check shows that neither
    // SetItemText call asked for a new one.
    Layout();
    control->SetItemText(a, 1, "x");
    control->SetItemText(a, 1, "x");
    EXPECT_EQ(control->GetItemText(a, 1), "x");
    EXPECT_FALSE(control->GetMainWindow()->IsDirty());
}

TEST_F(TreeListModel, ImageListOwnership)
{
    AddColumns(1);
    auto* owned = new wxImageList(16, 16);
    // Assign hands the list over to the control, which deletes it when it is replaced.
    // SetImageList only lends a list, so the caller keeps ownership.
    control->AssignImageList(owned);
    EXPECT_EQ(control->GetImageList(), owned);
    wxImageList borrowed(16, 16);
    control->SetImageList(&borrowed);   // deletes the owned one
    EXPECT_EQ(control->GetImageList(), &borrowed);
    // The borrowed list lives on the stack, so the control has to let go of it before this test
    // returns. Otherwise it would keep a dangling pointer.
    control->SetImageList(nullptr);     // the borrowed one survives
    EXPECT_EQ(borrowed.GetImageCount(), 0);
    control->AssignButtonsImageList(new wxImageList(9, 9));
    control->AssignStateImageList(new wxImageList(9, 9));
    EXPECT_NE(control->GetButtonsImageList(), nullptr);
    EXPECT_NE(control->GetStateImageList(), nullptr);
}

TEST_F(TreeListModel, RowLookAttributes)
{
    BuildTree();
    // An invalid colour means that the row has no background of its own.
    EXPECT_FALSE(control->GetItemBackgroundColour(a).IsOk());
    control->SetItemBackgroundColour(a, wxColour(240, 245, 246));
    control->SetItemTextColour(a, *wxRED);
    EXPECT_EQ(control->GetItemBackgroundColour(a), wxColour(240, 245, 246));
    EXPECT_EQ(control->GetItemTextColour(a), *wxRED);
    control->SetItemBold(a);
    EXPECT_TRUE(control->IsBold(a));
    control->SetItemHeight(a, 300);
    EXPECT_EQ(control->GetItemHeight(a), 300);   // not squeezed into a byte
    // An indent of 3 reads back as 16, while 40 is kept as given.
    control->SetIndent(3);
    EXPECT_EQ(control->GetIndent(), 16u);
    control->SetIndent(40);
    EXPECT_EQ(control->GetIndent(), 40u);
}

} // namespace
} // namespace fwtest
