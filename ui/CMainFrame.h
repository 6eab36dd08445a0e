#pragma once
#include "app/skin/CSkinInfo.h"
#include "ui/MainFrameLayout.h"
#include <wx/frame.h>

class AButton;
class CInfoDlg;
class CLogWnd;
class CMediaListWnd;
class COutputPanel;
class CPlayerWnd;
class CPropfileSet;
class CStatusBarWnd;
class CTitleBar;
class wxGauge;
class wxTimer;

// The one main window. It creates and owns the panels of the main window, lays them out from
// the current skin's "Main" numbers, builds the menu bar from the language file, forwards the
// list commands to the conversion list panel, and saves and restores its position.
//
// Construction, layout and children are in CMainFrame.cpp; menus, commands and closing in
// CMainFrameCommands.cpp.
class CMainFrame : public wxFrame {
public:
    explicit CMainFrame(const wxString& title);
    ~CMainFrame() override;

    // Places and sizes every child for the current client size.
    virtual void PlaceChildren();
    // Relabels the children and the window after a change of language and lays it out again.
    virtual void RefreshLanguage();
    // The frame is no skin item: does nothing and returns false.
    virtual bool LoadSkin(const wxString& folder);

    CStatusBarWnd* GetStatusWnd() const { return m_pStatusWnd; }
    CMediaListWnd* GetMediaListWnd() const { return m_pMediaList; }
    CPlayerWnd* GetPlayerWnd() const { return m_pPlayerWnd; }
    CPropfileSet* GetPropfileSet() const { return m_pPropfileSet; }
    COutputPanel* GetOutputPanel() const { return m_pOutputPanel; }
    CLogWnd* GetLogWnd() const { return m_pLogWnd; }
    CInfoDlg* GetInfoDlg() const { return m_pInfoDlg; }
    wxGauge* GetGauge() const { return m_pGauge; }
    AButton* GetLogButton() const { return m_pLogButton; }
    CTitleBar* GetTitleBar() const { return m_pTitleBar; }

    // The layout numbers in use (after the fallbacks for an incomplete skin).
    const fw::MainFrameMetrics& GetMetrics() const { return m_metrics; }

    // The position that a stored pair (WinX, WinY) gives a window of `size`: centred on the
    // primary screen for (0, 0) or when the window would lie off every screen, else unchanged.
    static wxPoint RestoredPosition(int storedX, int storedY, const wxSize& size);

protected:
    bool CreateChildren();
    bool InitSkin();

private:
    wxString StoredSkinFolder() const;
    void ReadLayoutNumbers();
    void ApplyWindowSize();
    // The size a window manager's frame adds around the window (none before it is shown).
    wxSize WindowManagerFrame() const;
    void SavePosition();
    // Tells, once the window shows, what the settings store noted (a reset settings file,
    // settings that cannot be kept); nothing while the window goes.
    void TellSettingsNotices();
    template <typename Window>
    void DeleteChild(Window*& window);

    // Menus and commands (CMainFrameCommands.cpp).
    void BuildMenus();
    void RelabelMenuItems();
    void OnSize(wxSizeEvent& event);
    void OnUpdateFileAdd(wxUpdateUIEvent& event);
    void OnFileAdd(wxCommandEvent& event);
    void OnUpdateFileRemove(wxUpdateUIEvent& event);
    void OnFileRemove(wxCommandEvent& event);
    void OnUpdateFileClear(wxUpdateUIEvent& event);
    void OnFileClear(wxCommandEvent& event);
    void OnUpdateFileEncode(wxUpdateUIEvent& event);
    void OnFileEncode(wxCommandEvent& event);
    void OnUpdateFileTrim(wxUpdateUIEvent& event);
    void OnFileTrim(wxCommandEvent& event);
    void OnUpdateFileStop(wxUpdateUIEvent& event);
    void OnFileStop(wxCommandEvent& event);
    void OnUpdateFileEncodeSelected(wxUpdateUIEvent& event);
    void OnFileEncodeSelected(wxCommandEvent& event);
    void OnUpdateFilePauseSelected(wxUpdateUIEvent& event);
    void OnFilePauseSelected(wxCommandEvent& event);
    void OnUpdateFileStopSelected(wxUpdateUIEvent& event);
    void OnFileStopSelected(wxCommandEvent& event);
    void OnUpdateFileExit(wxUpdateUIEvent& event);
    void OnFileExit(wxCommandEvent& event);
    void OnUpdateChangeSkin(wxUpdateUIEvent& event);
    void OnChangeSkin(wxCommandEvent& event);
    void OnLanguageSelection(wxCommandEvent& event);
    void OnUpdateHelpContents(wxUpdateUIEvent& event);
    void OnHelpContents(wxCommandEvent& event);
    void OnUpdateHelpAbout(wxUpdateUIEvent& event);
    void OnHelpAbout(wxCommandEvent& event);
    void OnUpdateFileProperties(wxUpdateUIEvent& event);
    void OnFileProperties(wxCommandEvent& event);
    void OnUpdateSettingsPreferences(wxUpdateUIEvent& event);
    void OnSettingsPreferences(wxCommandEvent& event);
    void OnShowInfomation(wxCommandEvent& event);
    void OnFeedBack(wxCommandEvent& event);
    void OnClickLog(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    CTitleBar* m_pTitleBar = nullptr;
    CMediaListWnd* m_pMediaList = nullptr;
    CPlayerWnd* m_pPlayerWnd = nullptr;
    CPropfileSet* m_pPropfileSet = nullptr;
    COutputPanel* m_pOutputPanel = nullptr;
    CStatusBarWnd* m_pStatusWnd = nullptr;
    wxGauge* m_pGauge = nullptr;
    CLogWnd* m_pLogWnd = nullptr;
    CInfoDlg* m_pInfoDlg = nullptr;
    AButton* m_pLogButton = nullptr;
    CSkinInfo m_skinInfo;
    fw::MainFrameMetrics m_skinMetrics;   // as the skin gives them
    fw::MainFrameMetrics m_metrics;       // as the layout uses them
    wxTimer* m_pTimer = nullptr;
    bool m_positionSaved = false;
    int m_lastEncodeLabel = -1;   // menu label now on the Encode item

    wxDECLARE_EVENT_TABLE();
};

extern CMainFrame* g_pMainFrm;
CMainFrame* GetMainFrm();
