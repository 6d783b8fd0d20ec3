#pragma once
// Forms (a window's client area with one backing surface) and the application object.

#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Controls.h"
#include "Events.h"
#include "SysUtils.h"

struct SDL_Surface;

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

using TKeyEvent = TEvent<TObject*, uint16_t&, TShiftState>;
constexpr uint16_t VK_RETURN = 13;
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_SPACE = 32;

class TCustomForm : public TWinControl {
 public:
  // The frame of a window around its client area: 4 pixels left, right and below, and a caption
  // bar of 23 pixels above that includes the top edge.
  static constexpr int FrameWidth = 4;
  static constexpr int CaptionHeight = 23;
  // Window systems bound a window's size, and so a form's surface: a larger width or height is
  // taken as this.
  static constexpr int MaxSide = 8192;

  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  const char* ClassName() const override { return "TCustomForm"; }
  static const TPropList& ClassProperties();
  const TPropList& PublishedProperties() const override { return ClassProperties(); }

  // Reads the form's description into it (its components and properties), then runs OnCreate.
  void LoadDescription(const std::string& text);
  // The screen the form was designed for; kept as stored, there is no scaling here.
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t value) { FPixelsPerInch = value; }
  int32_t TextHeight() const { return FTextHeight; }
  void SetTextHeight(int32_t value) { FTextHeight = value; }

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  // Left, Top, Width and Height are the outer bounds; the client area is what the window shows.
  int ClientWidth() const { return std::max(Width() - 2 * FrameWidth, 0); }
  int ClientHeight() const { return std::max(Height() - FrameWidth - CaptionHeight, 0); }
  // Where the client area's top-left corner lies on the screen.
  TPoint ClientOrigin() const { return {Left() + FrameWidth, Top() + CaptionHeight}; }
  void SetClientSize(int width, int height);
  TRect ClientRect() const override { return Rect(0, 0, ClientWidth(), ClientHeight()); }
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void SetVisible(bool value) override;
  TFont Font;

  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Raises OnClose; closing the main form ends the application's loop.
  void Close();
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
  void MarkPresented(const TRect& r);
  bool PaintPending() const { return !FDirty.empty(); }
  SDL_Surface* Surface() const { return FSurface; }
  static bool PaintAllPending();
  static void PresentAll();
  static bool AnyPending();
  static const std::vector<TCustomForm*>& AllForms();

  // Input from the backend, in client coordinates.
  virtual void MouseInput(bool down, bool up, TMouseButton button, TShiftState shift, int x, int y);
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  // The pointer left the window.
  void MouseLeftWindow();

  void WndProc(TMessage& message) override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnClose;
  TNotifyEvent OnDestroy;
  TKeyEvent OnKeyDown;

 private:
  void ResizeSurface();
  void PaintDirty();

  std::string FCaption;
  int32_t FPixelsPerInch = 96;
  int32_t FTextHeight = 13;
  SDL_Surface* FSurface = nullptr;
  std::vector<TRect> FDirty;
  std::vector<TRect> FPresent;
  HWND FHandle = 0;
  int FModalResult = mrNone;
  bool FShownOnBackend = false;
  static TCustomForm* FActiveForm;
};

class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  const char* ClassName() const override { return "TForm"; }
};

using TExceptionEvent = TEvent<TObject*, const Exception&>;

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  const char* ClassName() const override { return "TApplication"; }

  std::string Title;
  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* form) { FMainForm = form; }

  void Initialize() {}

  // The current hint: of the control under the pointer, or of the nearest enclosing control with
  // a hint, the part after the first '|'. Updated during idle processing; a change raises OnHint.
  const std::string& Hint() const { return FHint; }
  TNotifyEvent OnHint;

  // Mouse routing for every form: input goes to the control under the pointer, or to the one
  // that captured the mouse with a left press until the release; during idle processing the
  // control under the pointer is told when the pointer enters and leaves it.
  void RouteMouse(TCustomForm& form, bool down, bool up, TMouseButton button, TShiftState shift,
                  TPoint p);
  void PointerLeft(TCustomForm& form);
  TControl* MouseCapture() const { return FCapture; }
  TControl* MouseControl() const { return FMouseControl; }
  // The cursor of the control under the pointer (the nearest one that sets one).
  TCursor PointerCursor() const;
  // Idle processing: entry and exit notifications, then the hint.
  void Idle();
  // A control is being destroyed: nothing may refer to it any more.
  void ControlGone(TControl* control);
  static constexpr uint64_t DoubleClickTime = 500;
  // Reports the exception being handled (call it from a catch block): OnException when
  // assigned, else an error box. It never throws.
  void HandleException(TObject* Sender);
  void ShowException(const Exception& e);
  TExceptionEvent OnException;

  void ProcessMessages();
  void HandleMessage();
  // Shows the main form and handles messages until it is closed, then destroys the forms.
  void Run();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  void ResetTerminated() { FTerminated = false; }
  // Creates a form of class T owned by the application; the first one becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    if (!FMainForm) FMainForm = reference;
  }
  // Destroys every form the application owns.
  void DestroyForms();

 private:
  void UpdateMouseControl();
  void UpdateHint();

  TCustomForm* FMainForm = nullptr;
  bool FTerminated = false;
  std::string FHint;
  TCustomForm* FPointerForm = nullptr;
  TPoint FPointerPos;
  TControl* FCapture = nullptr;
  TControl* FMouseControl = nullptr;
  TControl* FInputTarget = nullptr;
  TControl* FClickTarget = nullptr;
  TControl* FLastPress = nullptr;
  TMouseButton FLastPressButton = mbLeft;
  uint64_t FLastPressTime = 0;
  TCursor FCursor = crDefault;
};

// Lives for the whole process; the forms it owns go when Run ends.
extern TApplication* Application;
