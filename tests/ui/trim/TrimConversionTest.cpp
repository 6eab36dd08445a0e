// A row trimmed in the trim dialog, converted by the real engine in the real main window under
// Xvfb: the output lasts the chosen duration and its first picture is the source's picture at
// the chosen begin (the clip's pictures show their own index as ten black and white bars).
#include "../mainwindow/MainWindowFixture.h"
#include "app/CAppPref.h"
#include "convert/probe/MediaItemData.h"
#include "convert/profile/CProfile.h"
#include "preview/CTrimDlg.h"
#include "preview/CTrimPanel.h"
#include "player/support/PreviewMedia.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/MainWindowIds.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/slider.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void Click(wxWindow* window, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(click);
}

// Chooses begin and end in the trim dialog with the second steps and the Set buttons, then OK.
class ChooseInDialog : public wxModalDialogHook {
public:
    ChooseInDialog(int begin, int end) : m_begin(begin), m_end(end) { Register(); }
    ~ChooseInDialog() override { Unregister(); }
    int opened = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* trim = dynamic_cast<CTrimDlg*>(dialog);
        if (!trim)
            return wxID_OK;
        ++opened;
        const int begin = m_begin;
        const int end = m_end;
        trim->CallAfter([trim, begin, end] {
            CTrimPanel* panel = trim->GetTrimPanel();
            if (fwtest::PumpUntil([panel] { return panel->IsPlaying(); }, 8000)) {
                Click(panel, CTrimPanel::ID_PAUSE);
                while (panel->GetSlider()->GetValue() < end)
                    Click(panel, CTrimPanel::ID_NEXT_SECOND);
                Click(panel, CTrimPanel::ID_SET_END);
                while (panel->GetSlider()->GetValue() > begin)
                    Click(panel, CTrimPanel::ID_PREVIOUS_SECOND);
                Click(panel, CTrimPanel::ID_SET_BEGIN);
                Click(trim, CTrimDlg::ID_OK);
            }
            if (trim->IsModal())
                trim->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    int m_begin;
    int m_end;
};

// The length of a media file as ffprobe reads it; -1 when it cannot.
double ProbedSeconds(const std::string& path)
{
    const std::string out = fwtest::ScratchDir("probe-out") + "/duration.txt";
    if (fwtest::RunShell("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + path + "' > '" + out + "'") != 0)
        return -1;
    std::ifstream in(out);
    double seconds = -1;
    in >> seconds;
    return seconds;
}

// The index shown by the first picture of a media file (decoded and scaled to the indexed
// pictures' size by the ffmpeg tool); -1 when it cannot be read.
int FirstPictureIndex(const std::string& path)
{
    const std::string raw = fwtest::ScratchDir("first-picture") + "/first.gray";
    const std::string command = "ffmpeg -nostdin -v error -y -i '" + path + "' -frames:v 1 -s " +
                                std::to_string(fwtest::kIndexedWidth) + "x" + std::to_string(fwtest::kIndexedHeight) +
                                " -pix_fmt gray -f rawvideo '" + raw + "'";
    if (fwtest::RunShell(command) != 0)
        return -1;
    std::ifstream in(raw, std::ios::binary);
    const std::vector<unsigned char> pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (pixels.size() != static_cast<size_t>(fwtest::kIndexedWidth) * fwtest::kIndexedHeight)
        return -1;
    const unsigned char* middle = pixels.data() + static_cast<size_t>(fwtest::kIndexedHeight / 2) * fwtest::kIndexedWidth;
    int index = 0;
    for (int bit = 0; bit < 10; ++bit) {
        if (middle[(2 * bit + 1) * fwtest::kIndexedWidth / 20] > 128)
            index |= 1 << bit;
    }
    return index;
}

class TrimConversionTest : public mwtest::FrameTest {
protected:
    TrimConversionTest() : FrameTest("trimconv-") {}
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(m_bundle->UseBuiltEngine());
        wxCopyFile(wxString::FromUTF8(fwtest::SourceDir() + "/resources/profile/mp4.pf"),
                   m_bundle->Resources() + "/profile/mp4.pf");
        g_pref.PutString("last_profile", "MP4 Video (MPEG-4 + AAC)", "Preferences");
        m_frame = mwtest::OpenFrame();
        m_list = m_frame->GetMediaListWnd();
    }

    CMainFrame* m_frame = nullptr;
    CMediaListWnd* m_list = nullptr;
};

TEST_F(TrimConversionTest, TheOutputIsThePartChosenInTheDialog)
{
    const std::string source = fwtest::MakeMedia(m_bundle->Root().ToStdString(), "indexed.mp4",
                                                 fwtest::IndexedPictures(8) + fwtest::Tone(8) +
                                                     "-c:v mpeg4 -q:v 2 -g 10 -c:a aac");
    ASSERT_EQ(FirstPictureIndex(source), 0);
    wxArrayString paths;
    paths.push_back(wxString::FromUTF8(source));
    mwtest::AddAndWait(m_list, paths);
    ASSERT_EQ(m_list->GetRows().size(), 1u);
    const wxTreeItemId row = m_list->GetRows()[0];
    m_list->GetListCtrl()->SelectItem(row);
    m_list->MediaListItemChangedHandler(row);

    // Begin at 3 s, a key picture lies at 2.8 s: the output must still start at 3 s exactly.
    {
        ChooseInDialog choose(3, 6);
        Click(m_list, ID_BTN_TRIM);
        ASSERT_EQ(choose.opened, 1);
    }
    MediaItemData* data = m_list->GetMediaItemData(row);
    ASSERT_EQ(data->m_pProfile->GetVal("ss"), "00:00:03");
    ASSERT_EQ(data->m_pProfile->GetVal("t"), "3");
    ASSERT_EQ(m_list->GetListCtrl()->GetImageFlag(row), 4);

    mwtest::AnswerDialogs answers(wxID_YES);
    Click(m_list, ID_BTN_ENCODE);
    ASSERT_TRUE(fwtest::PumpUntil([this] { return !m_list->IsEncoding(true); }, 60000)) << "the conversion never ended";
    ASSERT_EQ(data->m_nState, MEDIA_FINISHED) << data->m_strTargetPath;
    const std::string target = data->m_strTargetPath.ToStdString();
    EXPECT_NEAR(ProbedSeconds(target), 3.0, 0.1);
    EXPECT_EQ(FirstPictureIndex(target), 3 * fwtest::kIndexedRate) << "the first picture is the one at the begin";
}

} // namespace
