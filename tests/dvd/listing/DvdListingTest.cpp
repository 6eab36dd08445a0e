// A DVD title in the conversion list of the real main window: its title set's .IFO file is added
// (open dialog and drop), the row shows the title's length, and Encode converts it with the
// real engine into a file of the title's picture size and length.

#include "../../ui/mainwindow/MainWindowFixture.h"
#include "app/CAppPref.h"
#include "convert/probe/AVFileInfo.h"
#include "convert/probe/MediaItemData.h"
#include "dvd/support/DvdTitles.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"
#include "ui/CDndFile.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"

#include <gtest/gtest.h>
#include <wx/filename.h>


namespace {

class DvdListing : public mwtest::FrameTest {
protected:
    DvdListing() : FrameTest("dvd-") {}
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(m_bundle->UseBuiltEngine());
        m_title = fwtest::MakeDvdTitle(m_bundle->Root().utf8_string(), "dvd", fwtest::Recipe(true, true, 4.0, {0, 2}, "ac3", 0.0));
        ASSERT_FALSE(m_title.empty());
        m_frame = mwtest::OpenFrame();
        m_list = m_frame->GetMediaListWnd();
    }
    MediaItemData& Data(const wxTreeItemId& row) { return *m_list->GetMediaItemData(row); }
    wxString Cell(const wxTreeItemId& row, int column) { return m_list->GetListCtrl()->GetItemText(row, column); }

    std::string m_title;
    CMainFrame* m_frame = nullptr;
    CMediaListWnd* m_list = nullptr;
};

TEST_F(DvdListing, ATitleIsListedWithItsLengthAndConverts)
{
    // The drop path takes the title set's information file.
    CDndFile drop(m_list);
    wxArrayString dropped;
    dropped.push_back(wxString::FromUTF8(m_title));
    ASSERT_TRUE(drop.OnDropFiles(0, 0, dropped));
    mwtest::WaitForAdds(m_list);
    ASSERT_EQ(m_list->GetRows().size(), 1u);
    const wxTreeItemId row = m_list->GetRows().front();
    EXPECT_EQ(Cell(row, 0), "VTS_01_0");
    EXPECT_EQ(Cell(row, 1), " 00:00:04");
    EXPECT_EQ(Cell(row, 2), " ifo");
    EXPECT_EQ(Data(row).m_nState, MEDIA_IDLE);
    EXPECT_EQ(Data(row).m_nDuration, 4);

    wxCommandEvent click(wxEVT_BUTTON, 1034);
    m_list->OnBnClickedEncode(click);
    ASSERT_TRUE(fwtest::PumpUntil([&] { return !m_list->IsEncoding(true); }, 60000));
    const MediaItemData& data = Data(row);
    ASSERT_EQ(data.m_nState, MEDIA_FINISHED);
    _ZunFileInfo output;
    ASSERT_TRUE(GetAVFileInfo(data.m_strTargetPath, output)) << data.m_strTargetPath;
    EXPECT_EQ(output.GetWholeSeconds(), 4);
    ASSERT_EQ(output.videoStreams.size(), 1u);
    EXPECT_EQ(output.videoStreams[0].width, 720);
    EXPECT_EQ(output.videoStreams[0].height, 576);
    EXPECT_EQ(output.audioStreams.size(), 1u);
}

} // namespace
