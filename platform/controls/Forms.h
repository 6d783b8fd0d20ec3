#pragma once
// Forms: a window's client area with one backing surface, its painting, its input and its
// modal loop.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <BitmapControls/Canvas.h>
#include <BitmapControls/Controls.h>
#include <BitmapControls/DeviceScale.h>
#include <BitmapControls/DirtyRegion.h>
#include <BitmapControls/Events.h>
#include <BitmapControls/FormText.h>
#include <BitmapControls/Surface.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

using TCloseQueryEvent = TEvent<TObject*, bool&>;

// Bounds of a form's outer size; 0 leaves a side unbounded.
struct TSizeConstraints {
  int32_t MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
  friend bool operator==(const TSizeConstraints&, const TSizeConstraints&) = default;
};

const TIdentMap& FormBorderStyleIdents();

class TCustomForm : public TWinControl {
 public:
  // The frame of a window around its client area: 4 pixels left, right and below, and a caption
  // bar of 23 pixels above that includes the top edge.
  static constexpr int FrameWidth = 4;
  static constexpr int CaptionHeight = 23;
  // Window systems bound a window's size, and so a form's surface: a larger width or height is
  // clamped to this, not refused, so a stored form of any size still opens.
  static constexpr int MaxSide = 8192;

  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  const char* ClassName() const override { return "TCustomForm"; }
  void DescribeAccessible(TAccessible& info) const override;
  static const TPropList& ClassProperties();
  const TPropList& PublishedProperties() const override { return ClassProperties(); }

  // Reads the form's description into it (its components and properties), then runs OnCreate.
  void LoadDescription(std::string_view text);
  // The same from a description already parsed (ParseFormText), which it takes over.
  void LoadDescription(TFormNode description);
  // The screen the form was designed for; kept as stored, the form's scale comes from its
  // display (Scale).
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t value) { FPixelsPerInch = value; }
  int32_t TextHeight() const { return FTextHeight; }
  void SetTextHeight(int32_t value) { FTextHeight = value; }

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  // Left, Top, Width and Height are the outer bounds; the client area is what the window shows.
  int ClientWidth() const { return std::max(Width() - 2 * FrameWidth, 0); }
  int ClientHeight() const { return std::max(Height() - FrameWidth - CaptionHeight, 0); }
  // Where the window lies on the screen: the outer bounds, moved onto the screen when the form
  // was shown (or its scale changed) at a scale that would have had it run off; Left and Top
  // stay as they were set. Moving the window, or setting Left or Top, ends the move.
  TRect ScreenBounds() const { return BoundsRect().Offset(FScreenShift.X, FScreenShift.Y); }
  // Where the client area's top-left corner lies on the screen.
  TPoint ClientOrigin() const {
    const TRect s = ScreenBounds();
    return {s.Left + FrameWidth, s.Top + CaptionHeight};
  }
  void SetClientSize(int width, int height);
  TRect ClientRect() const override { return Rect(0, 0, ClientWidth(), ClientHeight()); }
  // The size is kept within Constraints.
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  // bsSizeable and bsSizeToolWin let the user resize the window; bsNone shows no frame.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool Resizable() const { return FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin; }
  const TSizeConstraints& Constraints() const { return FConstraints; }
  void SetConstraints(const TSizeConstraints& value);

  // Device pixels per logical pixel. Everything of the form, its controls and its input stays
  // logical; its surface and window are device pixels, and the form maps between the two here
  // (DeviceScale) and nowhere else. A scale the program sets wins; else the environment's
  // BC_SCALE; else the display's, taken when the form is shown and whenever its window goes to
  // another display. A change paints the whole form again at the new scale, with its logical
  // bounds unchanged. Not stored: a form description is the same on every screen.
  double Scale() const { return FScale.Factor(); }
  void SetScale(double value);
  const TDeviceScale& DeviceScale() const { return FScale; }
  void SetVisible(bool value) override;
  TFont Font;

  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Asks OnCloseQuery, which may refuse; then raises OnClose and hides the form. Closing the
  // main form ends the application's loop.
  void Close();
  virtual bool CloseQuery();
  // Shows the form and runs a nested loop until ModalResult is set.
  int ShowModal();
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int value) { FModalResult = value; }

  bool Active() const { return FActiveForm == this; }
  void Activate() { FActiveForm = this; }
  bool HandleAllocated() const { return FHandle != 0; }
  // The window's handle; it exists from the first time the form is shown.
  HWND Handle() const { return FHandle; }

  // Painting: rectangles of the client area wait in the dirty region until the loop paints
  // them; what was drawn waits to be presented.
  void Invalidate() override { InvalidateRect(ClientRect()); }
  void InvalidateRect(const TRect& r);
  void Update();
  bool PaintPending() const { return !FDirty.Empty(); }
  // The client area's pixels; empty while the client area is.
  TSurface& Surface() { return FSurface; }
  const TSurface& Surface() const { return FSurface; }
  static const std::vector<TCustomForm*>& AllForms();

  // The form's own key handling: the events OnKeyDown, OnKeyUp and OnKeyPress.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;

  // The control with the keyboard focus, if any. Setting it tells the old one that the focus
  // left (DoExit) and the new one that it came (DoEnter); a control that cannot take the focus
  // is refused. A form shown with no focus gives it to the first control of its tab sequence,
  // one shown with a focused control that can no longer take it to the next.
  TControl* ActiveControl() const { return FActiveControl.Get(); }
  void SetActiveControl(TControl* control);
  // The control that can take the focus after current in the tab sequence, or before it when not
  // forward, wrapping around; from the start (or the end) when current is not in it; null when
  // nothing can take the focus. A current that can no longer take it is passed from its place.
  TControl* FindNextControl(TControl* current, bool forward) const;
  void SelectNext(bool forward);
  // A control was hidden or disabled: when the focused control can no longer take the focus
  // (it or one around it), the focus moves on to the next control that can, or to none.
  void FocusableChanged();
  // Keys reach the form's own handling before the focused control.
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool value) { FKeyPreview = value; }
  // The focus rectangle shows only once the keyboard has been used in the form, as desktops do.
  bool FocusRectShown() const { return FFocusRectShown; }
  void ShowFocusRect();
  // A control leaves the form's tree: the focus goes when the control or one inside it has it.
  void ControlRemoved(const TControl* control);

  void WndProc(TMessage& message) override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnDestroy;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

 protected:
  // After the scale changed, before the form is painted at it.
  virtual void ScaleChanged() {}
  // Mouse input of the form's window, in the client area's logical coordinates, before any
  // control hears of it; returning true keeps it from them (no press, click, hover or hint), as
  // a form designer needs.
  virtual bool PreviewMouse(const TMouseInput& input) {
    (void)input;
    return false;
  }
  // Paints over the form and its controls (focus outline included) within area, the canvas
  // bound to the client area: a designer's selection handles.
  virtual void PaintOver(TCanvas& canvas, const TRect& area) {
    (void)canvas;
    (void)area;
  }

 private:
  // What only the backends and the loop call, through TFormWindow.
  friend class TFormWindow;
  void WindowResized(int clientWidth, int clientHeight);
  void WindowMoved(int clientLeft, int clientTop);
  void WindowClosed();
  void DisplayScaleChanged(double value);
  TRect DeviceClientBounds() const;
  void MarkPresented(const TRect& r);
  bool PlaceSurfaceIn(std::span<std::byte> storage, int pitch);
  void TakeSurfaceBack(const void* storage);
  static bool PaintAllPending();
  static void PresentAll();
  static bool AnyPending();
  void MouseInput(const TMouseInput& input);
  void KeyInput(const TKeyInput& input);

  // Runs OnCreate after the description was read.
  void Created();
  void ResizeSurface();
  // The form's pixels from now on, at the form's scale.
  void UseSurface(TSurface surface);
  // The scale that the program, the environment or the display asks for, taken when it differs.
  void ChooseScale();
  // The least move that puts the whole window on the backend's screen, at a scale other than 1.
  void PlaceOnScreen();
  void PaintDirty();
  // The dotted outline one pixel inside the focused control, over what was painted in area.
  void PaintFocusRect(const TRect& area);
  void InvalidateFocusRect();

  std::string FCaption;
  int32_t FPixelsPerInch = 96;
  int32_t FTextHeight = 13;
  TSurface FSurface;
  TDeviceScale FScale;
  std::optional<double> FProgramScale;
  double FDisplayScale = 1.0;
  // Logical pixels from Left and Top to where the window lies (ScreenBounds).
  TPoint FScreenShift;
  TDirtyRegion FDirty;
  TDirtyRegion FPresent;
  HWND FHandle = 0;
  int FModalResult = mrNone;
  bool FShownOnBackend = false;
  // Weak: cleared when the control is destroyed.
  TComponentRef<TControl> FActiveControl;
  TBorderStyle FBorderStyle = bsSizeable;
  TSizeConstraints FConstraints;
  bool FKeyPreview = false;
  bool FFocusRectShown = false;
  static TCustomForm* FActiveForm;
};

class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  const char* ClassName() const override { return "TForm"; }
};

}  // namespace bc
