// Hit tests, synthetic mouse and key events, and the selection rules.
#include "TreeListFixture.h"
#include "support/WxPump.h"

#include <wx/imaglist.h>

namespace fwtest {
namespace {

// An image's index is its place in the list of colours, so the second colour becomes image 1. The
// caller owns the returned list and has to hand it on.
wxImageList* SolidImages(std::initializer_list<wxColour> colours, int size = 16)
{
    auto* list = new wxImageList(size, size, false);
    for (const wxColour& colour : colours) {
        wxImage image(size, size);
        image.SetRGB(wxRect(0, 0, size, size), colour.Red(), colour.Green(), colour.Blue());
        list->Add(wxBitmap(image));
    }
    return list;
}

// A flat list as the conversion list uses it: hidden root, buttons, multiple selection.
class FlatList : public TreeListTest {
protected:
    void SetUp() override
    {
        // This SetUp replaces the base one, so the assertion handler has to be installed here.
        InstallAssertHandler();
        Make(0x2825);
        // Three columns of 100 pixels fill the width of 300, so x = 150 falls in column 1 and x =
        // 250 in column 2. The tests pick their column this way.
        AddColumns(3);
        // The control takes over the image list, so the test does not delete it.
        control->AssignImageList(SolidImages({*wxLIGHT_GREY, *wxGREEN, *wxLIGHT_GREY, *wxLIGHT_GREY, *wxRED, *wxRED}));
        root = control->AddRoot("");
        // The order matters: beta and bravo share a first letter and stand next to each other,
        // which gives the typed search two candidates. Each row starts with image 0.
        for (const char* text : {"alpha", "beta", "bravo", "charlie", "delta"})
            rows.push_back(control->AppendItem(root, text, 0));
        // Mouse events do not travel up to parent windows by themselves, so the panel counts a
        // press only if the control passes it on.
        control->GetParent()->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { ++parentLeftDowns; e.Skip(); });
        PaintRows();   // places texts and measures images as the first paint does
    }

    // Keeps the order in which the control reports its selection; the tests expect that to be from
    // top to bottom.
    std::vector<std::string> Selected()
    {
        wxArrayTreeItemIds ids;
        control->GetSelections(ids);
        std::vector<std::string> out;
        for (const wxTreeItemId id : ids)
            out.push_back(Text(id));
        return out;
    }

    wxTreeItemId root;
    std::vector<wxTreeItemId> rows;
    int parentLeftDowns = 0;
};

TEST_F(FlatList, HitTestFlagsAndColumns)
{
    int flags = 0, column = 0;
    // Measured from the text's own rectangle, so the point stays on the label whatever the indent
    // and image take up.
    const wxPoint label = At(rows[1], control->GetMainWindow()->GetItemRect(rows[1], 0).x + 6);
    EXPECT_EQ(control->GetMainWindow()->HitTest(label, flags, column), rows[1]);
    EXPECT_TRUE(flags & wxTREE_HITTEST_ONITEMLABEL);
    EXPECT_EQ(column, 0);

    const wxPoint cell = At(rows[2], 150);
    EXPECT_EQ(control->GetMainWindow()->HitTest(cell, flags, column), rows[2]);
    EXPECT_TRUE(flags & fw::wxTREE_HITTEST_ONITEMCOLUMN);
    EXPECT_EQ(column, 1);
    // The point is the middle of the row, so rounding decides which half it falls in and either is
    // accepted.
    EXPECT_TRUE(flags & (wxTREE_HITTEST_ONITEMUPPERPART | wxTREE_HITTEST_ONITEMLOWERPART));

    const wxRect rect = control->GetItemRect(rows[0], 0);
    // Works out at 6 pixels left of the text's rectangle, inside the 16-pixel image.
    const wxPoint icon = At(rows[0], rect.x + 2 - 8);   // the image sits left of the text
    EXPECT_EQ(control->GetMainWindow()->HitTest(icon, flags, column), rows[0]);
    EXPECT_TRUE(flags & wxTREE_HITTEST_ONITEMICON);

    // A point below the five rows. Flags and column still hold the values of the last hit, so the
    // checks also prove that a miss overwrites them.
    EXPECT_FALSE(control->GetMainWindow()->HitTest(wxPoint(150, 150), flags, column).IsOk());
    EXPECT_EQ(flags, wxTREE_HITTEST_NOWHERE);
    EXPECT_EQ(column, -1);
    EXPECT_FALSE(control->GetMainWindow()->HitTest(wxPoint(-3, -3), flags, column).IsOk());
    // Both directions are reported together, since the point is outside on two sides.
    EXPECT_EQ(flags, wxTREE_HITTEST_TOLEFT | wxTREE_HITTEST_ABOVE);

    // The control's own hit test takes its client coordinates.
    const wxPoint inControl = cell + control->GetMainWindow()->GetPosition();
    EXPECT_EQ(inControl.y, cell.y + 19);   // below the 18-pixel header and its gap
    EXPECT_EQ(control->HitTest(inControl, flags, column), rows[2]);
    EXPECT_EQ(column, 1);
}

TEST_F(FlatList, ClickSelectsAndParentSeesEveryEventOnce)
{
    // The press lands in column 1, away from the label, and still has to select the row.
    Mouse(wxEVT_LEFT_DOWN, At(rows[1], 150));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"beta"}));
    EXPECT_EQ(control->GetSelection(), rows[1]);
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), rows[1]);
    EXPECT_EQ(parentLeftDowns, 1);
    EXPECT_EQ(recorder->Only("changed"), (std::vector<std::string>{"beta"}));
    Mouse(wxEVT_LEFT_UP, At(rows[1], 150));   // the release of the same click selects nothing
    EXPECT_EQ(recorder->Only("changed").size(), 1u);

    // Below the last row: nothing changes, the parent still hears of it.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(150, 170));
    Mouse(wxEVT_LEFT_UP, wxPoint(150, 170));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"beta"}));
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), rows[1]);
    EXPECT_EQ(parentLeftDowns, 2);
}

TEST_F(FlatList, ShiftClickSelectsTheRangeAndControlClickFlipsOneRow)
{
    // This click makes alpha the fixed end of the range that the shift click below closes at
    // charlie.
    Mouse(wxEVT_LEFT_DOWN, At(rows[0], 150));
    Mouse(wxEVT_LEFT_UP, At(rows[0], 150));
    Mouse(wxEVT_LEFT_DOWN, At(rows[3], 150), true);
    Mouse(wxEVT_LEFT_UP, At(rows[3], 150), true);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"alpha", "beta", "bravo", "charlie"}));
    Mouse(wxEVT_LEFT_DOWN, At(rows[1], 150), false, true);
    Mouse(wxEVT_LEFT_UP, At(rows[1], 150), false, true);
    // Beta alone drops out of the four rows; a control click must leave the others as they are.
    EXPECT_EQ(Selected(), (std::vector<std::string>{"alpha", "bravo", "charlie"}));
    // A plain click on a selected row makes it the only one, on the release.
    Mouse(wxEVT_LEFT_DOWN, At(rows[2], 150));
    EXPECT_EQ(Selected().size(), 3u);
    Mouse(wxEVT_LEFT_UP, At(rows[2], 150));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"bravo"}));
}

TEST_F(FlatList, RangesFromTheAnchorAndVeto)
{
    // The range is given from the bottom up, and the selection is still reported from the top
    // down.
    control->SelectItem(rows[3], rows[1], true);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"beta", "bravo", "charlie"}));
    EXPECT_FALSE(control->GetSelection().IsOk());   // a range does not set the single row
    control->SelectAll();
    // Five and not six: the hidden root is not part of the selection.
    EXPECT_EQ(Selected().size(), 5u);
    control->UnselectAll();
    EXPECT_TRUE(Selected().empty());

    recorder->vetoSelection = true;
    control->SelectItem(rows[0]);
    EXPECT_TRUE(Selected().empty());
    control->SelectAll();
    EXPECT_TRUE(Selected().empty());
    // The keyboard still moves the current row.
    control->GetMainWindow()->SetCurrentItem(rows[0]);
    // The current row and the selection are separate states: the veto stops the second, while the
    // first moves from alpha to beta.
    Key(WXK_DOWN);
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), rows[1]);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(FlatList, SelectionNotificationsComeInPairsUnlessVetoed)
{
    control->GetMainWindow()->SetCurrentItem(rows[0]);
    // Drops whatever setup and the line above have recorded, so the next comparison covers
    // SelectItem alone.
    recorder->events.clear();
    control->SelectItem(rows[1]);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"changing:beta", "changed:beta"}));
    recorder->events.clear();
    recorder->vetoSelection = true;
    control->SelectItem(rows[2]);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"changing:bravo"}));
    // Beta survives the refused change, so the old selection may not be cleared before the
    // handlers have been asked.
    EXPECT_EQ(Selected(), (std::vector<std::string>{"beta"}));
    // The veto flag is still set here, and clearing the selection works all the same.
    control->Unselect();
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(control->GetSelection().IsOk());
}

TEST_F(FlatList, CheckMarkFlipsOnTheIconOnlyWithoutMacStyle)
{
    const wxRect rect = control->GetItemRect(rows[0], 0);
    const wxPoint icon = At(rows[0], rect.x + 2 - 8);
    Mouse(wxEVT_LEFT_DOWN, icon);
    EXPECT_TRUE(control->IsChecked(rows[0]));
    // The check mark shows in the image as well: the first press moves it from 0 to 1, the second
    // brings it back.
    EXPECT_EQ(control->GetItemImage(rows[0], 0), 1);
    Mouse(wxEVT_LEFT_UP, icon);
    Mouse(wxEVT_LEFT_DOWN, icon);
    EXPECT_FALSE(control->IsChecked(rows[0]));
    EXPECT_EQ(control->GetItemImage(rows[0], 0), 0);
    control->EnableMacStyle(true);
    // The row is unchecked at this point, so a flip would be noticed.
    Mouse(wxEVT_LEFT_DOWN, icon);
    EXPECT_FALSE(control->IsChecked(rows[0]));
}

TEST_F(FlatList, KeyboardNavigation)
{
    Key(WXK_DOWN);   // no current row yet: the first shown row
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), rows[0]);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"alpha"}));
    Key(WXK_DOWN);
    // Shift extends from beta, the row reached by the plain key before it, so alpha stays out.
    Key(WXK_DOWN, true);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"beta", "bravo"}));
    Key(WXK_END);
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), rows[4]);
    Key(WXK_HOME);
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), rows[0]);
    Key(WXK_UP);   // nothing above the first row under a hidden root
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), rows[0]);
    // Home and Up have left alpha both current and selected, which is why it is the one that
    // stays.
    Key(WXK_DOWN, false, true);   // control: the current row moves, the selection stays
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), rows[1]);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"alpha"}));
    // Adds the current row to the selection instead of replacing it.
    Key(WXK_SPACE);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"alpha", "beta"}));
    // Two rows are selected, but the activation names the current one.
    Key(WXK_RETURN);
    EXPECT_EQ(recorder->Only("activated"), (std::vector<std::string>{"beta"}));
}

TEST_F(FlatList, FindAsYouType)
{
    control->GetMainWindow()->SetCurrentItem(rows[0]);
    // Starts from alpha, so beta is the first match on the way down.
    Key('b');
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), rows[1]);   // beta
    // The letters add up to "br", which beta no longer matches, so the search moves on to bravo.
    Key('r');
    EXPECT_EQ(Text(control->GetMainWindow()->GetCurrentItem()), "bravo");
    // "brx" and "br" (after bravo, wrapping round) match nothing; "b" finds beta.
    Key('x');
    EXPECT_EQ(Text(control->GetMainWindow()->GetCurrentItem()), "beta");
    // Keys that are not printable never feed the search.
    Key(WXK_F5);
    // Delete and Escape have codes below WXK_START, so Key gives them a character, 127 and 27.
    // They have to be turned away as unprintable, unlike F5, which arrives with character 0.
    Key(WXK_DELETE);
    Key(WXK_ESCAPE);
    EXPECT_EQ(Text(control->GetMainWindow()->GetCurrentItem()), "beta");
}

TEST_F(FlatList, HandledKeyDownDisablesKeyboardHandling)
{
    // The recorder now returns without Skip, so the control must take the key as used up. No row
    // was current before, and none may become so.
    recorder->consumeKeys = true;
    Key(WXK_DOWN);
    EXPECT_FALSE(control->GetMainWindow()->GetCurrentItem().IsOk());
    EXPECT_EQ(recorder->Only("key").size(), 1u);
}

TEST_F(FlatList, KeysAfterClearingAreSafe)
{
    // The row that is current and selected is about to be deleted, so a reference kept to it would
    // be used by the keys that follow.
    control->GetMainWindow()->SetCurrentItem(rows[3]);
    control->SelectItem(rows[3]);
    control->DeleteChildren(root);
    for (int code : {int(WXK_DOWN), int(WXK_UP), int(WXK_END), int(WXK_HOME), int(WXK_LEFT), int(WXK_RIGHT), int(WXK_BACK), int(WXK_RETURN), int(WXK_SPACE), int('a')})
        Key(code, true);
    EXPECT_FALSE(control->GetMainWindow()->GetCurrentItem().IsOk());
    Mouse(wxEVT_LEFT_DOWN, wxPoint(20, 5));
    // The first round had a root without children; now there is no root either, and keys and
    // clicks must cope with that too.
    control->DeleteRoot();
    Key(WXK_DOWN);
    Mouse(wxEVT_LEFT_DOWN, wxPoint(20, 5));
    EXPECT_EQ(control->GetCount(), 0u);
}

TEST_F(FlatList, RightClickReportsTheColumn)
{
    Mouse(wxEVT_RIGHT_DOWN, At(rows[2], 250));
    // Press and release together may report the right click just once.
    Mouse(wxEVT_RIGHT_UP, At(rows[2], 250));
    EXPECT_EQ(recorder->Only("rightclick"), (std::vector<std::string>{"bravo"}));
    EXPECT_EQ(recorder->columns, (std::vector<int>{2}));
}

// The same style and size in a visible frame, with three rows. It sets up no images and does not
// listen on the panel, so the inherited press count stays 0.
class ShownFlatList : public FlatList {
protected:
    void SetUp() override
    {
        InstallAssertHandler();
        Make(0x2825, wxSize(300, 200), true);
        AddColumns(3);
        root = control->AddRoot("");
        for (const char* text : {"alpha", "beta", "bravo"})
            rows.push_back(control->AppendItem(root, text));
        PaintRows();
    }
};

TEST_F(ShownFlatList, DragStartsAfterThreeMotionsOnceTheDelayIsOverAndEndsOnRelease)
{
    Mouse(wxEVT_LEFT_DOWN, At(rows[0], 150));
    fw::wxTreeListMainWindow* window = control->GetMainWindow();
    // The last argument marks the left button as held; otherwise these would be plain moves and
    // never lead to a drag.
    SendMouse(window, wxEVT_MOTION, At(rows[0], 152), false, false, true);
    SendMouse(window, wxEVT_MOTION, At(rows[0], 154), false, false, true);
    SendMouse(window, wxEVT_MOTION, At(rows[0], 156), false, false, true);
    EXPECT_TRUE(recorder->Only("begindrag").empty());   // the delay is still running
    // Once the drag delay has run out, the next motion starts the drag.
    fwtest::PumpUntil([&] {
        // Sent again on each round until a drag has been recorded. The pointer is over beta by
        // then, so the drag names beta and not alpha, where the button went down.
        SendMouse(window, wxEVT_MOTION, At(rows[1], 150), false, false, true);
        return !recorder->Only("begindrag").empty();
    }, 5000);
    EXPECT_EQ(recorder->Only("begindrag"), (std::vector<std::string>{"beta"}));
    // The capture keeps mouse events coming to the row window when the pointer leaves it, and the
    // release has to give it back.
    EXPECT_TRUE(window->HasCapture());
    // The drag ends on the row under the release, so bravo is named here.
    Mouse(wxEVT_LEFT_UP, At(rows[2], 150));
    EXPECT_EQ(recorder->Only("enddrag"), (std::vector<std::string>{"bravo"}));
    EXPECT_FALSE(window->HasCapture());
}

// A tree with a parent row for the expander and double-click rules.
class TreeWithParent : public TreeListTest {
protected:
    void SetUp() override
    {
        InstallAssertHandler();
        // With two columns of 100 pixels, x = 150 is again in column 1.
        Make(wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_MULTIPLE | wxTR_FULL_ROW_HIGHLIGHT);
        AddColumns(2);
        root = control->AddRoot("");
        parent = Add(root, "parent");
        // The parent row starts collapsed, so the child is not shown until a test expands it.
        child = Add(parent, "child");
        leaf = Add(root, "leaf");
        PaintRows();
    }

    // Takes the left edge of the row's bounding rectangle as a point on its button. It does not
    // lay out first, so the rows must already have been placed; the parent is the top row and
    // stays put when it opens.
    wxPoint Button(const wxTreeItemId& item)
    {
        wxRect rect;
        control->GetBoundingRect(item, rect);
        return wxPoint(rect.x, rect.y + rect.height / 2);
    }

    wxTreeItemId root, parent, child, leaf;
};

TEST_F(TreeWithParent, ButtonPressExpandsAndKeepsTheSelection)
{
    // With another row selected first, a press on the button that also selected would be caught
    // twice: leaf would lose its mark and parent would gain one.
    control->SelectItem(leaf);
    Mouse(wxEVT_LEFT_DOWN, Button(parent));
    EXPECT_TRUE(control->IsExpanded(parent));
    EXPECT_TRUE(control->IsSelected(leaf));
    EXPECT_FALSE(control->IsSelected(parent));
    Mouse(wxEVT_LEFT_UP, Button(parent));
    // The release must not toggle the row a second time.
    EXPECT_TRUE(control->IsExpanded(parent));
    EXPECT_FALSE(control->IsSelected(parent));
}

TEST_F(TreeWithParent, DoubleClickActivatesAndToggles)
{
    // Nothing handles this activation, so the control goes on to toggle the row and the recorder
    // notes column 1.
    Mouse(wxEVT_LEFT_DCLICK, At(parent, 150));
    EXPECT_EQ(recorder->Only("activated"), (std::vector<std::string>{"parent"}));
    EXPECT_TRUE(control->IsExpanded(parent));
    EXPECT_EQ(recorder->columns, (std::vector<int>{1}));
    recorder->handleActivation = true;
    Mouse(wxEVT_LEFT_DCLICK, At(parent, 150));
    EXPECT_TRUE(control->IsExpanded(parent));   // a handler took it: no toggle
    recorder->handleActivation = false;
    Mouse(wxEVT_LEFT_DCLICK, At(leaf, 150));
    // One activation from each double click, including the handled one and the one on a row
    // without children.
    EXPECT_EQ(recorder->Only("activated").size(), 3u);
}

TEST_F(TreeWithParent, KeysExpandCollapseAndWalkIntoChildren)
{
    control->GetMainWindow()->SetCurrentItem(parent);
    // The first press opens the row and leaves it current; the second, on an open row, steps to
    // its child.
    Key(WXK_RIGHT);
    EXPECT_TRUE(control->IsExpanded(parent));
    Key(WXK_RIGHT);
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), child);
    Key(WXK_LEFT);   // a leaf: to its parent
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), parent);
    // Minus closes the current row and the asterisk opens it again, which the steps below rely on.
    Key('-');
    EXPECT_FALSE(control->IsExpanded(parent));
    Key('*');
    EXPECT_TRUE(control->IsExpanded(parent));
    Key(WXK_END);   // the root's last child, not the last shown row below it
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), leaf);
    Key(WXK_UP);    // into the last shown row of the expanded sibling
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), child);
}

TEST_F(TreeWithParent, FindAsYouTypeFromACollapsedRowEnds)
{
    // Expanded and laid out once, so the child has been placed before it becomes current and is
    // then hidden by the collapse.
    control->Expand(parent);
    Layout();
    control->GetMainWindow()->SetCurrentItem(child);
    control->Collapse(parent);
    Key('l');   // the walk from a hidden row ends and finds the leaf
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), leaf);
    // Back to the hidden row, so that the failing search also starts from a row that is not shown.
    control->GetMainWindow()->SetCurrentItem(child);
    Key('q');   // "lq" matches nothing anywhere: the search still ends, then "l" is tried
    EXPECT_EQ(control->GetMainWindow()->GetCurrentItem(), leaf);
}

} // namespace
} // namespace fwtest
