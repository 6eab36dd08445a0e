#pragma once
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>
#include <array>

#include "controls/TipPanel.h"

// The logic and drawing of a horizontal slider with a thumb picture from the skin and a tip
// window that shows the value while the user drags. It is not a window: its owner hands it the
// owner's paint (OnPaint) and mouse (OnMouseEvent) events; ASlider is such an owner made for one
// slider ("own window"), which the slider then repaints itself.
//
// A value change made by dragging is sent to the owner at once (not queued) as a wxEVT_SLIDER
// command with the slider's id and the value scaled to 0..1000. The press that starts a drag
// sets the value without a notification.
//
// Main thread only. The slider must be destroyed before its owner.
class LWSlider {
public:
    enum Style { STYLE_PLAIN = 0, STYLE_FRACTION = 1, STYLE_DB = 2, STYLE_PAN = 3 };

    // Range and step from the style: decibels -36..36 in steps of 3, pan -1..1 in steps of 0.1,
    // anything else 0..1 unrounded. The position argument is not used (origin 0, 0).
    LWSlider(wxWindow* owner, const wxPoint& pos, const wxSize& size, const wxString& name,
             int style, bool ownWindow);
    // Range, step, Shift-for-fine-steps, skin names and origin from the arguments. Of the four
    // skin names only the third is used: the thumb picture.
    LWSlider(wxWindow* owner, const wxPoint& pos, const wxSize& size, const wxString& name,
             const wxString& skin1, const wxString& skin2, const wxString& skin3,
             const wxString& skin4, float minValue, float maxValue, float step, bool shiftFine,
             int style, bool ownWindow);
    virtual ~LWSlider();

    LWSlider(const LWSlider&) = delete;
    LWSlider& operator=(const LWSlider&) = delete;

    // The slider's origin inside its owner.
    void Move(const wxPoint& origin);
    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }

    // Repaints the owner (without erasing) when it is the slider's own window.
    void Refresh();

    // The value; for the decibel style the gain as an amplitude factor (10 ^ (dB / 20)).
    float GetValue() const;
    // Ignored while dragging. For the decibel style `value` is an amplitude factor; one at or
    // below zero stands for silence, the bottom of the range. The result is kept in the range.
    void SetValue(float value);
    void SetStep(float step) { m_step = step; }
    float GetStep() const { return m_step; }
    void GetRange(float& minValue, float& maxValue) const;
    // Stores the range (the value is not moved into it); with `redraw` rebuilds the pictures.
    void SetRange(float minValue, float maxValue, bool redraw);
    // Stores the four skin names; with `redraw` rebuilds the pictures from the thumb picture:
    // the third name, a file in the current skin folder (or an absolute path). Without a
    // readable thumb picture the slider has no pictures and paints nothing.
    void SetSkin(const wxString& skin1, const wxString& skin2, const wxString& skin3,
                 const wxString& skin4, bool redraw);

    // Draws the slider at its origin: track picture and thumb, highlighted or normal.
    void OnPaint(wxDC& dc, bool highlighted);
    void OnMouseEvent(wxMouseEvent& event);

    // Replaces the tip window with a new one.
    void RecreateTipWin();
    // Writes the value into the tip's text: "name: 0.5" (fraction), "name: +3 dB" (whole decibels
    // without ".0"), "name: 25% Right" / "name: Center" (pan); nothing for a plain slider.
    void FormatPopWin();

    // The value for a mouse x in owner coordinates: ends beyond the track give the range's ends;
    // otherwise rounded to the step (halves away from zero), unless `shiftDown` and the slider
    // was made with Shift-for-fine-steps. The result stays within the range.
    float PositionToValue(int x, bool shiftDown) const;
    // The thumb offset (0 .. track length) from the track's left end for `value`.
    int ValueToPosition(float value) const;

    // The value as stored: decibels for the decibel style.
    float GetStoredValue() const { return m_currentValue; }
    int GetStyle() const { return m_style; }
    bool IsDragging() const { return m_isDragging; }
    TipPanel* GetTip() const { return m_popWin.get(); }
    const wxString& GetName() const { return m_name; }
    const wxString& GetSkinName(int index) const { return m_skinNames.at(index); }
    int GetTrackLeft() const { return m_leftX; }
    int GetTrackRight() const { return m_rightX; }
    int GetTrackLength() const { return m_widthX; }
    int GetLineY() const { return m_centerY; }
    wxSize GetThumbSize() const { return wxSize(m_thumbWidth, m_thumbHeight); }
    bool HasPictures() const { return m_bitmap[0].IsOk(); }
    const wxBitmap& GetBackgroundPicture(bool highlighted) const { return m_bitmap[highlighted ? 1 : 0]; }
    const wxBitmap& GetThumbPicture(bool highlighted) const { return m_thumbBitmap[highlighted ? 1 : 0]; }
    // The value carried by a notification: (value - minimum) * 1000 / (maximum - minimum),
    // truncated; 0 for an empty range.
    int NotificationValue() const;

private:
    void Init(wxWindow* owner, const wxPoint& pos, const wxSize& size, const wxString& name,
              float minValue, float maxValue, float step, bool shiftFine, int style, bool ownWindow);
    void UpdateTrack();
    void DrawBack();
    void DrawBackground(wxBitmap& target, const wxBitmap& stripes, bool highlighted);
    void DrawTicks(wxDC& dc);
    void CreatePopWin();
    void SetPopWinPosition();
    void ShowTip();
    void HideTip();
    void EndDrag();
    void SendUpdate();
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxWindow* m_owner = nullptr;
    int m_style = STYLE_PLAIN;
    bool m_ownWindow = false;
    int m_left = 0, m_top = 0;
    int m_width = 0;              // the width given at construction minus 1
    int m_height = 0;
    int m_centerY = 0;            // the track line, relative to the top
    int m_leftX = 0;              // the track's left end: half the thumb's width
    int m_rightX = 0;
    int m_widthX = 0;             // track length in pixels, never negative
    int m_thumbWidth = 0, m_thumbHeight = 0;
    float m_minValue = 0, m_maxValue = 1, m_step = 0;
    float m_currentValue = 0;
    bool m_shiftFine = false;
    int m_id = -1;
    // The tip is a child of the top-level window, which may destroy it before the slider.
    wxWeakRef<TipPanel> m_popWin;
    bool m_isDragging = false;
    wxBitmap m_bitmap[2];
    wxBitmap m_thumbBitmap[2];
    std::array<wxString, 4> m_skinNames;
    wxString m_name;
    int m_startLeft = 0, m_startTop = 0;
};
