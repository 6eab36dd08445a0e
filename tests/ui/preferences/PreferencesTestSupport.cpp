/*
 * Gives each preferences test its own temporary bundle and home directory, and plays the user's
 * part in the dialogs the test opens. SetUp builds the bundle first, since the path helpers derive
 * their paths from it, and TearDown removes it last. While a test runs a command,
 * DialogDriver::Enter answers message boxes and folder choosers itself and lets other dialogs
 * open, with the test's work queued to run inside them.
 */
#include "PreferencesTestSupport.h"
#include "app/CAppPref.h"
#include "app/skin/CSkinMgr.h"
#include "support/TestEnv.h"
#include <wx/dirdlg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <cstdlib>

namespace preftest {

void WriteText(const wxString& path, const wxString& text)
{
    // Binary mode writes "\n" unchanged on every platform, so tests can compare file contents
    // exactly.
    wxFFile file(path, "wb");
    // A failed assertion leaves only this function; the calling test runs on.
    ASSERT_TRUE(file.IsOpened()) << path;
    file.Write(text, wxConvUTF8);
}

wxString ReadText(const wxString& path)
{
    // The marker keeps a file that was not written apart from an empty one, which reads as "".
    if (!wxFileName::FileExists(path))
        return "<none>";
    wxFFile file(path, "rb");
    wxString text;
    file.ReadAll(&text, wxConvUTF8);
    return text;
}

void WriteProfile(const mwtest::TempBundle& bundle, const wxString& file, const wxString& name,
                  const wxString& extension)
{
    WriteText(bundle.Resources() + "/profile/" + file,
              "[Main]\nName=" + name + "\nFormat=" + extension + "\nExtName=" + extension +
                  "\n[Parameter]\nb=0,Auto,768{Auto,384,768}\nab=0,128,128{96,128,192}\n");
}

void PreferencesTest::SetUp()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_bundle = std::make_unique<mwtest::TempBundle>(std::string(info->test_suite_name()) + "-" +
                                                    info->name());
    WriteProfile(*m_bundle, "a.pf", "Alpha", "avi");
    WriteProfile(*m_bundle, "b.pf", "Bravo", "mov");
    WriteProfile(*m_bundle, "c.pf", "Charlie", "mp3");
    WriteProfile(*m_bundle, "d.pf", "Delta", "wav");
    m_bundle->UseBuiltDefaultSkin();
    g_skinMgr.SetSkinPath(m_bundle->Resources() + "/skin/default");

    const char* home = std::getenv("HOME");
    m_previousHome = home ? wxString(home) : wxString();
    // Needs m_bundle, so the bundle must exist by now.
    const wxString ownHome = Home();
    wxFileName::Mkdir(ownHome, 0755, wxPATH_MKDIR_FULL);
    wxSetEnv("HOME", ownHome);
    wxUnsetEnv("XDG_CONFIG_HOME");
}

void PreferencesTest::TearDown()
{
    wxSetEnv("HOME", m_previousHome);
    m_bundle.reset();
}

wxString PreferencesTest::Home() const
{
    return m_bundle->Root() + "/home";
}

wxString PreferencesTest::OfferFile() const
{
    return m_bundle->Resources() + "/preferences.ini";
}

wxString PreferencesTest::ConfigFile() const
{
    return m_bundle->Resources() + "/config.ini";
}

wxArrayString PreferencesTest::AllProfileFiles()
{
    wxArrayString names;
    for (const char* name : {"a.pf", "b.pf", "c.pf", "d.pf", "mp4test.pf"})
        names.Add(name);
    return names;
}

int DialogDriver::Enter(wxDialog* dialog)
{
    if (dynamic_cast<wxMessageDialogBase*>(dialog)) {
        ++messages;
        messageTexts.push_back(static_cast<wxMessageDialogBase*>(dialog)->GetMessage());
        return wxID_OK;
    }
    if (auto* chooser = dynamic_cast<wxDirDialog*>(dialog)) {
        chooserTitles.push_back(chooser->GetMessage());
        return wxID_CANCEL;
    }
    // Counts only dialogs that really open; message boxes and folder choosers have returned above.
    ++dialogsRun;
    if (m_work) {
        Work work = m_work;
        // The work cannot run here, as the dialog is not yet modal. Queued, it runs once the
        // dialog's event loop turns, on its own copy of the function.
        dialog->CallAfter([work, dialog] { work(dialog); });
    }
    // wxID_NONE tells wxWidgets to show the dialog as usual; another value would become the result
    // of ShowModal.
    return wxID_NONE;
}

void SendCommand(wxWindow* control, wxEventType type, int intValue)
{
    // Setting a selection from code sends no event, so tests call this afterwards to trigger the
    // handlers.
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(intValue);
    control->GetEventHandler()->ProcessEvent(event);
}

void PressButton(wxWindow* dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    dialog->GetEventHandler()->ProcessEvent(event);
}

wxString SaveScreenshot(wxWindow* window, const wxString& name)
{
    const char* dir = std::getenv("FW_SCREENSHOT_DIR");
    if (!dir || !*dir || fwtest::RunShell("command -v import >/dev/null") != 0)
        return wxString();
    const wxString shot = wxString(dir) + "/" + name;
    if (fwtest::RunShell(("import -window root '" + shot + "'").ToStdString()) != 0)
        return wxString();
    wxImage image;
    if (!image.LoadFile(shot, wxBITMAP_TYPE_PNG))
        return wxString();
    // Clips the window to the screen, because GetSubImage needs an area inside the image: a
    // 200x200 window at (700,500) on an 800x600 screen leaves 100x100.
    const wxRect area = wxRect(window->GetScreenPosition(), window->GetSize()).Intersect(wxRect(image.GetSize()));
    if (area.IsEmpty() || !image.GetSubImage(area).SaveFile(shot, wxBITMAP_TYPE_PNG))
        return wxString();
    std::printf("screenshot: %s\n", shot.utf8_str().data());
    return shot;
}

} // namespace preftest
