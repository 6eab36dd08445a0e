#include "ui/CMainFrame.h"
#include "app/CAppPref.h"
#include "app/skin/CSkinMgr.h"
#include "app/skin/SettingsMessages.h"
#include "app/ZunLanguage.h"
#include "controls/AButton.h"
#include "preview/CPlayerWnd.h"
#include "ui/CInfoDlg.h"
#include "ui/CLogWnd.h"
#include "ui/CMediaListWnd.h"
#include "ui/COutputPanel.h"
#include "ui/CPropfileSet.h"
#include "ui/CStatusBarWnd.h"
#include "ui/CTitleBar.h"
#include "ui/MainWindowIds.h"
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <algorithm>

CMainFrame* g_pMainFrm = nullptr;

CMainFrame* GetMainFrm() { return g_pMainFrm; }

namespace {
const char* const kPreferences = "Preferences";
constexpr int kFrameTimerPeriodMs = 500;
} // namespace

CMainFrame::CMainFrame(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "frame")
{
    g_pMainFrm = this;
    // Shown at once rather than once the window manager has told the size of its frame. That
    // deferred first show (the toolkit's own) realizes the window at 2 x 1 pixels and lays the
    // menu bar, the lists' scroll bars and the text fields out for that passing size, and GTK
    // prints critical warnings at every start. So the skin's size is the window's inside, and a
    // window manager's frame comes on top of it.
    m_deferShow = false;

    // Children read their pictures and spacing from the current skin as they are built.
    g_skinMgr.LoadSkin(StoredSkinFolder());
    CreateChildren();
    // The children registered themselves meanwhile: this load gives every one its skin.
    InitSkin();

    m_skinInfo.SetLanguage(&g_language);
    m_skinInfo.Load(g_skinMgr.GetCurSkinPath());
    ReadLayoutNumbers();

    m_pLogButton->LoadButtonSkin("log", false, wxSize(0, 0));
    BuildMenus();
    PlaceChildren();
    ApplyWindowSize();

    const int storedX = g_pref.GetInt("WinX", kPreferences, 0);
    const int storedY = g_pref.GetInt("WinY", kPreferences, 0);
    Move(RestoredPosition(storedX, storedY, GetSize()));

    m_pTimer = new wxTimer(this, ID_MAIN_TIMER);
    m_pTimer->Start(kFrameTimerPeriodMs);

    // A failed save is told once, over this window and after it shows; one that happened before
    // it existed (start-up writes the language) is told the same way.
    g_pref.SetSaveFailureHandler([this] { CallAfter(&CMainFrame::TellSettingsNotices); });
    CallAfter(&CMainFrame::TellSettingsNotices);
}

CMainFrame::~CMainFrame()
{
    // Quitting asks nothing more: a save that fails from here on is not told.
    g_pref.SetSaveFailureHandler(nullptr);
    SavePosition();
    if (m_pTimer) {
        m_pTimer->Stop();
        delete m_pTimer;
        m_pTimer = nullptr;
    }
    // The preview lets go of its row and of the list before they go.
    if (m_pPlayerWnd) {
        m_pPlayerWnd->StopPreview();
        m_pPlayerWnd->SetPreviewRows(nullptr);
    }
    // The list goes first: its rows refer to the other panels (status, log, preview). Each
    // pointer is cleared as its window goes, since later destructors may still ask the frame.
    DeleteChild(m_pMediaList);
    DeleteChild(m_pOutputPanel);
    DeleteChild(m_pPlayerWnd);
    DeleteChild(m_pPropfileSet);
    DeleteChild(m_pLogWnd);
    DeleteChild(m_pInfoDlg);
    if (g_pMainFrm == this)
        g_pMainFrm = nullptr;
}

template <typename Window>
void CMainFrame::DeleteChild(Window*& window)
{
    Window* doomed = window;
    window = nullptr;
    delete doomed;
}

void CMainFrame::TellSettingsNotices()
{
    if (IsBeingDeleted())
        return;
    fw::TellSettingsNotices(this);
}

wxString CMainFrame::StoredSkinFolder() const
{
    wxString folder = g_pref.GetString("last_skin", kPreferences, wxEmptyString);
    if (folder.empty())
        folder = g_pref.GetAppBuddleDir() + "/skin/default";
    return folder;
}

bool CMainFrame::CreateChildren()
{
    m_pTitleBar = new CTitleBar(this);
    m_pMediaList = new CMediaListWnd(this);
    m_pPropfileSet = new CPropfileSet(this);
    m_pPlayerWnd = new CPlayerWnd(this, wxID_ANY);
    m_pPlayerWnd->SetPreviewRows(m_pMediaList);
    m_pOutputPanel = new COutputPanel(this);
    m_pStatusWnd = new CStatusBarWnd(this);

    m_pGauge = new wxGauge(this, wxID_ANY, 100, wxPoint(0, 0), wxSize(0, 0), wxGA_SMOOTH,
                           wxDefaultValidator, "gauge");
    m_pGauge->SetForegroundColour(wxColour(0, 0, 255));
    m_pGauge->SetRange(100);
    m_pGauge->Hide();

    m_pLogWnd = new CLogWnd(this);
    m_pLogWnd->Hide();
    m_pInfoDlg = new CInfoDlg(this);
    m_pInfoDlg->Hide();

    m_pLogButton = new AButton(this, ID_LOG_BUTTON, wxPoint(0, 0), wxSize(37, 20), false);
    return true;
}

bool CMainFrame::InitSkin()
{
    return g_skinMgr.LoadSkin(StoredSkinFolder());
}

void CMainFrame::ReadLayoutNumbers()
{
    fw::MainFrameMetrics& m = m_skinMetrics;
    m.middleSpaceX = m_skinInfo.GetInt("MiddleSpaceX");
    m.middleSpaceY = m_skinInfo.GetInt("MiddleSpaceY");
    m.borderSpace = m_skinInfo.GetInt("BorderSpace");
    m.bottomSpace = m_skinInfo.GetInt("BottomSpace");
    m.topSpace = m_skinInfo.GetInt("TopSpace");
    m.outputPanelHeight = m_skinInfo.GetInt("OutputPanelHeight");
    m.progressHeight = m_skinInfo.GetInt("ProgressHeight");
    m.statusHeight = m_skinInfo.GetInt("StatusHeight");
    m.playerWndHeight = m_skinInfo.GetInt("PlayerWndHeight");
    m.playerWndWidth = m_skinInfo.GetInt("PlayerWndWidth");
    m.height = m_skinInfo.GetInt("Height");
    m.width = m_skinInfo.GetInt("Width");
    m_metrics = m_skinMetrics.Usable();
}

void CMainFrame::ApplyWindowSize()
{
    // The skin's size is the window's own, menu bar included; a window manager's frame comes on
    // top of it, as it does at the first show.
    const wxSize size = wxSize(m_metrics.width, m_metrics.height) + WindowManagerFrame();
    SetSize(size);
    SetSizeHints(size, wxDefaultSize, wxDefaultSize);
}

wxSize CMainFrame::WindowManagerFrame() const
{
    // Known once the window is on the screen: what the window is bigger than its inside and its
    // menu bar.
    if (!IsShown())
        return wxSize(0, 0);
    const wxMenuBar* bar = GetMenuBar();
    wxSize frame = GetSize() - GetClientSize();
    if (bar)
        frame.y -= bar->GetSize().GetHeight();
    return wxSize(std::max(0, frame.x), std::max(0, frame.y));
}

wxPoint CMainFrame::RestoredPosition(int storedX, int storedY, const wxSize& size)
{
    const wxRect primary = wxDisplay(0u).GetGeometry();
    const wxPoint centred(primary.x + (primary.width - size.GetWidth()) / 2,
                          primary.y + (primary.height - size.GetHeight()) / 2);
    if (storedX == 0 && storedY == 0)
        return centred;
    // The window's top strip (where it is grabbed) must lie on some screen.
    const wxRect grip(storedX, storedY, std::max(1, size.GetWidth()), 24);
    for (unsigned int index = 0; index < wxDisplay::GetCount(); ++index) {
        if (wxDisplay(index).GetGeometry().Intersects(grip))
            return wxPoint(storedX, storedY);
    }
    return centred;
}

void CMainFrame::SavePosition()
{
    if (m_positionSaved)
        return;
    m_positionSaved = true;
    // The frame's own position, the same kind of coordinate that Move takes on the next start.
    const wxPoint position = GetPosition();
    g_pref.PutInt("WinX", position.x, kPreferences);
    g_pref.PutInt("WinY", position.y, kPreferences);
}

void CMainFrame::PlaceChildren()
{
    if (!m_pMediaList || !m_pLogButton)
        return;
    const fw::MainFrameLayout layout =
        fw::ComputeMainFrameLayout(m_metrics, GetClientSize(), m_pLogButton->GetSize().GetWidth(),
                               m_pGauge->IsShown());
    m_pTitleBar->SetSize(layout.titleBar);
    m_pTitleBar->Hide();
    m_pMediaList->SetSize(layout.mediaList);
    m_pOutputPanel->SetSize(layout.outputPanel);
    m_pGauge->SetSize(layout.gauge);
    m_pStatusWnd->SetSize(layout.statusBar);
    m_pLogButton->Move(layout.logButton);
    m_pPropfileSet->SetSize(layout.sideBar);
    m_pPropfileSet->PlaceChildren();
    m_pPlayerWnd->SetSize(layout.playerWnd);
}

void CMainFrame::RefreshLanguage()
{
    m_pMediaList->RefreshLanguage();
    m_pPlayerWnd->RefreshLanguage();
    m_pOutputPanel->RefreshLanguage();
    m_pPropfileSet->RefreshLanguage();
    m_pStatusWnd->RefreshLanguage();
    const wxString logTitle = g_language.GetString(755);
    if (!logTitle.empty())
        m_pLogWnd->SetTitle(logTitle);
    m_pInfoDlg->RefreshLanguage();
    m_pLogButton->Show();

    m_skinInfo.SetLanguage(&g_language);
    ReadLayoutNumbers();
    ApplyWindowSize();
    PlaceChildren();
    ApplyWindowSize();

    m_pMediaList->PlaceChildren();
    m_pPlayerWnd->PlaceChildren();
    m_pOutputPanel->PlaceChildren();
    m_pPropfileSet->PlaceChildren();
    m_pStatusWnd->PlaceChildren();
}

bool CMainFrame::LoadSkin(const wxString&)
{
    return false;
}
