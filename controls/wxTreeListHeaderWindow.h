#pragma once
// The strip of column titles above the rows. It owns the column list and the total width of
// all columns, paints one native header button per column, lets the user resize a column by
// dragging its right border (or fit it by double-clicking the border) and reports clicks and
// resizing as wxListEvents of the control.
#include "controls/wxTreeListColumnInfo.h"

#include <wx/cursor.h>
#include <wx/window.h>

namespace fw {

class wxTreeListMainWindow;

class wxTreeListHeaderWindow : public wxWindow {
public:
    wxTreeListHeaderWindow();
    wxTreeListHeaderWindow(wxWindow* parent, wxWindowID id, wxTreeListMainWindow* owner,
                           const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = 0,
                           const wxString& name = "wxtreelistctrlcolumntitles");
    ~wxTreeListHeaderWindow() override;

    // Column operations; an invalid index changes nothing.
    void AddColumn(const wxTreeListColumnInfo& info);
    void InsertColumn(int before, const wxTreeListColumnInfo& info);
    void RemoveColumn(int column);
    void SetColumn(int column, const wxTreeListColumnInfo& info);
    void SetColumnWidth(int column, int width);
    void SetColumnText(int column, const wxString& text);

    int GetColumnCount() const { return int(m_columns.GetCount()); }
    // wxInvalidTreeListColumnInfo for an invalid index.
    const wxTreeListColumnInfo& GetColumn(int column) const;
    wxString GetColumnText(int column) const;
    int GetColumnWidth(int column) const;   // -1 for an invalid index
    int GetColumnAlignment(int column) const;
    int GetColumnImage(int column) const;
    bool IsColumnShown(int column) const;
    bool IsColumnEditable(int column) const;
    // Sum of the widths of all columns, hidden ones included.
    int GetWidth() const { return m_totalColWidth; }

    void SetHeaderFont(const wxFont& font) { SetFont(font); }

    // The header as a skin colours the list below it: a flat face of `background` with titles
    // in `text` and separators of a lighter or darker shade. A background that is not valid gives
    // back the toolkit's own header buttons.
    void SetSkinColours(const wxColour& background, const wxColour& text);

    // Rectangle of the header button of `column` (x from 1), as painted; hidden columns get an
    // empty rectangle.
    wxRect GetButtonRect(int column) const;

    // While the user drags a border: the guide's x in unscrolled row-window pixels. The row
    // window paints the part of the guide that crosses the rows.
    bool IsResizing() const { return m_isDragging; }
    int GetResizeGuideX() const { return m_currentX; }

    wxTreeListMainWindow* GetOwner() const { return m_owner; }
    void SetOwner(wxTreeListMainWindow* owner) { m_owner = owner; }

    // Paints the buttons and titles on a device context whose origin already follows the
    // horizontal scroll; OnPaint uses it.
    void PaintHeader(wxDC& dc, int width, int height);

protected:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnMouse(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

private:
    void Init();
    int HorizontalScrollPixels() const;
    void ColumnsChanged();
    void SendListEvent(wxEventType type, const wxPoint& pos);
    void ShowResizeGuide();
    void FinishResize();

    wxTreeListMainWindow* m_owner = nullptr;
    const wxCursor* m_currentCursor = nullptr;
    wxCursor m_resizeCursor;
    bool m_isDragging = false;
    int m_column = 0;
    int m_currentX = 0;
    wxColour m_skinFace;   // the skin's header face; not valid: the native buttons
    wxColour m_skinText;   // the skin's title colour
    int m_minX = 0;
    wxArrayTreeListColumnInfo m_columns;
    int m_totalColWidth = 0;

    wxDECLARE_DYNAMIC_CLASS(wxTreeListHeaderWindow);
    wxDECLARE_EVENT_TABLE();
};

} // namespace fw
