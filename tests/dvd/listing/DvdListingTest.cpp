// A DVD title in the conversion list of the real main window: its title set's .IFO file is added
// (open dialog and drop), the row shows the title's length, Encode converts it with the real
// engine into a file of the title's picture size and length, and File Information shows the
// title's own streams.

#include "../../ui/mainwindow/MainWindowFixture.h"
#include "app/CAppPref.h"
#include "convert/probe/AVFileInfo.h"
#include "convert/probe/MediaItemData.h"
#include "dvd/support/DvdTitles.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"
#include "ui/CDndFile.h"
#include "ui/CInfoDlg.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/MainWindowIds.h"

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

TEST_F(DvdListing, FileInformationShowsTheTitlesOwnStreams)
{
    const wxArrayString paths(1, wxString::FromUTF8(m_title));
    ASSERT_EQ(m_list->AddFileList(paths), 1u);
    mwtest::WaitForAdds(m_list);
    ASSERT_EQ(m_list->GetRows().size(), 1u);
    m_list->GetListCtrl()->SelectItem(m_list->GetRows().front());
    mwtest::Settle(50);
    wxCommandEvent show(wxEVT_MENU, ID_SHOW_INFORMATION);
    m_frame->ProcessWindowEvent(show);
    ASSERT_TRUE(m_frame->GetInfoDlg()->IsShown());
    const wxString text = m_frame->GetInfoDlg()->GetText();
    // The disc's MPEG-2 picture and AC-3 sound, not what the title reader decodes them into.
    EXPECT_NE(text.Find("mpeg2video"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("ac3"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("720x576"), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find("rawvideo"), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find("pcm_s16le"), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find(" 0kbps"), wxNOT_FOUND) << text;
}

} // namespace
