#pragma once
// Controls: bounds, visibility, style flags, painting requests, messages, the mouse and key
// operations and the keyboard focus; graphic (window-less) controls and windowed controls that
// parent others.

#include <cstdint>
#include <string>
#include <vector>

#include <BitmapControls/Accessible.h>
#include <BitmapControls/Canvas.h>
#include <BitmapControls/Classes.h>
#include <BitmapControls/Events.h>
#include <BitmapControls/Messages.h>
#include <BitmapControls/Properties.h>
#include <BitmapControls/Types.h>

namespace bc {

class TWinControl;
class TGraphicControl;
class TCustomForm;
class TDragObject;

enum TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
};
using TControlStyle = TSet<TControlStyleItem>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
// A panel has no border or a single one; a form's window can also be sized by the user
// (bsSizeable, bsSizeToolWin) or be a dialog or tool window.
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

// One piece of mouse input as a window delivers it: what happened, with which button and shift
// state, where. Leave means the pointer left the window.
enum TMouseAction { maMove, maDown, maUp, maLeave };
struct TMouseInput {
  TMouseAction Action = maMove;
  TMouseButton Button = mbLeft;
  TShiftState Shift;
  TPoint Pos;
};

// One piece of keyboard input as a window delivers it: a key going down (Repeat while it is
// held) or up, with its virtual key code, or a typed character.
enum TKeyAction { kaDown, kaUp, kaChar };
struct TKeyInput {
  TKeyAction Action = kaDown;
  uint16_t Key = 0;
  TShiftState Shift;
  char Char = 0;
  bool Repeat = false;
};

// Virtual key codes; letters and digits are their upper-case ASCII codes.
constexpr uint16_t VK_BACK = 8;
constexpr uint16_t VK_TAB = 9;
constexpr uint16_t VK_RETURN = 13;
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_SPACE = 32;
constexpr uint16_t VK_PRIOR = 33;
constexpr uint16_t VK_NEXT = 34;
constexpr uint16_t VK_END = 35;
constexpr uint16_t VK_HOME = 36;
constexpr uint16_t VK_LEFT = 37;
constexpr uint16_t VK_UP = 38;
constexpr uint16_t VK_RIGHT = 39;
constexpr uint16_t VK_DOWN = 40;
constexpr uint16_t VK_INSERT = 45;
constexpr uint16_t VK_DELETE = 46;
constexpr uint16_t VK_F1 = 112;
constexpr uint16_t VK_F4 = 115;
constexpr uint16_t VK_F9 = 120;
constexpr uint16_t VK_F11 = 122;
constexpr uint16_t VK_F12 = 123;

using TKeyEvent = TEvent<TObject*, uint16_t&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, char&>;

using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crDrag = -12;
constexpr TCursor crNo = -18;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crHandPoint = -21;

using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
using TDragDropEvent = TEvent<TObject*, TObject*, int, int>;
using TDragOverEvent = TEvent<TObject*, TObject*, int, int, TDragState, bool&>;
using TEndDragEvent = TEvent<TObject*, TObject*, int, int>;
using TStartDragEvent = TEvent<TObject*, TDragObject*&>;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  const char* ClassName() const override { return "TControl"; }
  static const TPropList& ClassProperties();
  const TPropList& PublishedProperties() const override { return ClassProperties(); }

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* value);
  TComponent* GetParentComponent() const override;
  bool SetParentComponent(TComponent* value) override;

  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  void SetLeft(int32_t v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(int32_t v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(int32_t v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(int32_t v) { SetBounds(FLeft, FTop, FWidth, v); }
  // Moves and sizes at once; the old and the new rectangle are repainted. Each value is kept
  // within MaxCoordinate.
  virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  // Far beyond any screen, and small enough that a control's place and size added up with those
  // of the controls around it stay within 32 bits.
  static constexpr int32_t MaxCoordinate = 1 << 22;
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  // The control's top-left corner in the coordinates of its form's client area.
  TPoint FormOrigin() const;

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool value);
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);
  TAlign Align() const { return FAlign; }
  virtual void SetAlign(TAlign value);
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle value);
  // csOpaque on or off: whether the control paints its whole area, which its parent then skips.
  void SetOpaque(bool value);

  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value);
  bool ShowHint() const { return FShowHint; }
  // The control's own setting counts from now on.
  void SetShowHint(bool value) {
    FShowHint = value;
    FParentShowHint = false;
  }
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value) { FParentShowHint = value; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value) { FCursor = value; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor value) { FDragCursor = value; }
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode value) { FDragMode = value; }

  // Painting requests: Invalidate marks the control's rectangle for painting from the loop,
  // Update paints what is pending now, Refresh is both.
  virtual void Invalidate();
  void Update();
  void Refresh() { Repaint(); }
  virtual void Repaint();

  // Delivers a message at once and gives its result.
  intptr_t Perform(uint32_t msg, intptr_t wParam, intptr_t lParam);
  virtual void WndProc(TMessage& message);

  // The palette the control wants realised; none here.
  virtual uintptr_t GetPalette() { return 0; }

  // The font that children whose ParentFont is set draw with: a form's Font, a control's own
  // font when it has one, else its parent's.
  virtual const TFont& FontForChildren() const;

  // Mouse input as the platform delivers it, in the control's own coordinates.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void Click();
  virtual void DblClick();

  // The keyboard focus. A control takes it only when it wants it (WantsFocus), it and every
  // control around it are visible and enabled, and it is not being designed (csDesigning); the
  // focused control gets the keys.
  virtual bool WantsFocus() const { return false; }
  // The control shows its focus itself (an edit, its caret): the form draws no focus rectangle
  // over it.
  virtual bool ShowsOwnFocus() const { return false; }
  // Input can reach the control: it and every control around it are visible and enabled, up to
  // a form. The focus, mouse and key routing and assistive technology's click all ask this.
  bool Reachable() const;
  bool CanFocus() const;
  bool Focused() const;
  // Focuses this control when it can take the focus; false when it cannot.
  bool SetFocus();
  // Keys of the focused control: a handler that sets key to 0 has used it.
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char& key);
  // The focus came to this control or left it.
  virtual void DoEnter() {}
  virtual void DoExit() {}
  // The control went out of reach (hidden, disabled, taken off its form, it or a control around
  // it) while a mouse press or a key held down was its: the press ends with no click. The
  // platform has let go of the mouse's capture, and the release goes nowhere.
  virtual void CancelPress() {}

  // What assistive technology reads of the control. This one gives the states every control
  // has and its screen extents; a class adds its role, its name and its own states.
  virtual void DescribeAccessible(TAccessible& info) const;
  // The action "click" of assistive technology: what the keyboard's click does. False when the
  // control has no such action.
  virtual bool AccessibleClick() { return false; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TDragDropEvent OnDragDrop;
  TDragOverEvent OnDragOver;
  TEndDragEvent OnEndDrag;
  TStartDragEvent OnStartDrag;
  TNotifyEvent OnResize;

  // This control as a windowed control, a graphic control or a form, null when it is not one:
  // paints, invalidations and hit tests ask at every level, and a look at a member costs less
  // than dynamic_cast's search through the type information.
  TWinControl* AsWinControl();
  const TWinControl* AsWinControl() const;
  TGraphicControl* AsGraphicControl();
  TCustomForm* AsForm();
  const TCustomForm* AsForm() const;

  // Counts the changes of what finding the control under a point reads: bounds, visibility,
  // parents and children. While it and the point stay the same, so does the control found.
  static uint64_t HitTestChanges() { return FHitTestChanges; }

 protected:
  // The kind the object is now: set by the constructors of TGraphicControl, TWinControl and
  // TCustomForm, and set back by their destructors, as the type seen by dynamic_cast changes.
  enum class TKind : uint8_t { Control, Graphic, Windowed, Form };
  TKind FKind = TKind::Control;

  // Default entry and exit handling: the notification goes on to the parent with this control
  // as its parameter.
  virtual void CMMouseEnter(TMessage& message);
  virtual void CMMouseLeave(TMessage& message);
  virtual void Resize();
  // The form this control is on, if any (the form itself for a form).
  TCustomForm* Form() const;

 private:
  friend class TWinControl;
  TWinControl* FParent = nullptr;
  // The place in the parent's list of graphic or of windowed children.
  size_t FParentSlot = 0;
  int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TAlign FAlign = alNone;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  static inline uint64_t FHitTestChanges = 0;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  TCursor FDragCursor = crDrag;
  TDragMode FDragMode = dmManual;
};

// A control without a window of its own: its parent paints it through its Canvas.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) { FKind = TKind::Graphic; }
  ~TGraphicControl() override { FKind = TKind::Control; }
  const char* ClassName() const override { return "TGraphicControl"; }

  // Set up over the control's rectangle on its form's surface; outside a paint cycle it is
  // set up afresh at every request, so drawing lands where the control is now.
  TCanvas* Canvas();
  virtual void Paint() {}
  // In a form designer: a dashed outline of the control with a clear brush, in the canvas's
  // current pen colour, so that a control showing nothing can still be found.
  void PaintDesignOutline(TCanvas& canvas);

  // The platform's paint cycle: draws the control through a canvas bound for it.
  void PaintOn(TSurface& surface, TPoint origin, const TRect& clip);

 private:
  TCanvas FCanvas;
  bool FInPaintCycle = false;
};

// A control that parents others and paints its own background and frame.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner) : TControl(AOwner) { FKind = TKind::Windowed; }
  ~TWinControl() override;
  const char* ClassName() const override { return "TWinControl"; }

  // Graphic children first, then windowed ones, each in the order they were inserted.
  int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
  TControl* Controls(int index) const;
  TColor Color() const { return FColor; }
  void SetColor(TColor value);

  // Background and frame, drawn in the control's own coordinates; the canvas clips.
  virtual void PaintWindow(TCanvas& canvas);
  // The platform's paint cycle: background (except under opaque graphic children), graphic
  // children in order, then windowed children over them, all clipped to this control.
  void PaintTree(TSurface& surface, TPoint origin, const TRect& clip);
  // The paint request of a windowed child, made only when the area being painted meets it:
  // PaintTree, unless the control acts around it.
  virtual void WMPaint(TSurface& surface, TPoint origin, const TRect& clip) {
    PaintTree(surface, origin, clip);
  }

  // Alignment: children with an Align other than alNone are placed over the area that
  // AdjustClientRect leaves of ClientRect, top ones first, then bottom, left, right and client
  // ones. It runs again when this control's size or an aligned child's Align, bounds or
  // visibility change.
  void Realign() { AlignControl(nullptr); }
  virtual void AdjustClientRect(TRect&) const {}

  // The place among the parent's windowed children in the tab sequence; -1 without a parent.
  int TabOrder() const;
  // Clamped to the sequence; remembered until the control has a parent.
  void SetTabOrder(int value);

  // Raised when the focus comes to this control and when it leaves it.
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  void DoEnter() override {
    if (OnEnter) OnEnter(this);
  }
  void DoExit() override {
    if (OnExit) OnExit(this);
  }
  // Appends every control under this one in tab order, whether it can take the focus now or not:
  // within each parent its graphic children in Controls order, then its windowed children in
  // TabOrder, each followed by what lies inside it.
  void GetTabOrderList(std::vector<TControl*>& list) const;
  // The child under a point in this control's coordinates: the last visible windowed child,
  // then the last visible graphic child, whose rectangle holds it; null for none. Disabled
  // children count only when allowDisabled is set.
  TControl* ControlAtPos(TPoint p, bool allowDisabled = true) const;
  // The deepest control under a point of this control's coordinates; this control when no
  // child holds it.
  TControl* DeepControlAtPos(TPoint p, bool allowDisabled);

 protected:
  virtual void InsertControl(TControl* c);
  virtual void RemoveControl(TControl* c);

 private:
  friend class TControl;
  // Aligns the children; changed, if any, is the child whose change asked for it.
  void AlignControl(TControl* changed);
  void AlignControls(TControl* changed);
  // A graphic child's bounds, visibility or style changed.
  void ChildChanged(const TControl* c);
  // What painting and hit testing ask of each graphic child, slot by slot beside FControls (a
  // hole is an invisible box): a paint or a hit test then reads one small array instead of
  // every child's object.
  struct TChildBox {
    TRect Bounds;
    bool Visible;
    bool Opaque;
  };
  static TChildBox BoxOf(const TControl* c);
  // The union of the visible boxes of each run of kBlock children, and of each run of kGroup
  // such runs, so that a paint skips whole runs far from its area and a hit test those away
  // from its point; made again after a change.
  static constexpr size_t kBlock = 16;
  static constexpr size_t kGroup = 8;
  void UpdateBlockBounds() const;
  // Visits the children whose box touches accepts, from the first or from the last, skipping
  // the runs whose union it rejects; stops at the first visit that returns true.
  template <class Touches, class Visit>
  void ScanBoxes(bool fromLast, Touches touches, Visit visit) const;
  // The slots of the visible children whose box meets area, in Controls order. An animation
  // repaints the same rectangle step after step, so the last answer is kept until a box changes.
  const std::vector<size_t>& ChildrenMeeting(const TRect& area) const;
  // Any box added, changed or removed: the run unions and the kept answer are out of date.
  void BoxesChanged();
  // Children leave from anywhere in O(log n), so many come and go without a quadratic cost.
  TOrderedList<TControl> FControls{&TControl::FParentSlot};
  std::vector<TChildBox> FBoxes;
  mutable std::vector<TRect> FBlockBounds;
  mutable std::vector<TRect> FGroupBounds;
  mutable bool FBlocksStale = true;
  mutable std::vector<size_t> FMeeting;
  mutable TRect FMeetingArea;
  mutable bool FMeetingKept = false;
  TOrderedList<TWinControl> FWinControls{&TControl::FParentSlot};
  size_t FTabSlot = 0;
  TOrderedList<TWinControl> FTabList{&TWinControl::FTabSlot};
  TColor FColor = clBtnFace;
  int FTabOrder = -1;
  bool FAligning = false;
};

// The font of a control that has one: its own, or its parent's (FontForChildren) while
// ParentFont is set. The control repaints or measures again itself when Set or SetParent says
// that what shows changed.
class TControlFont {
 public:
  const TFont& Shown(const TControl& control) const;
  // The own font to change in place, the shown one until then; Set(Changed()) puts the change
  // into use.
  TFont& Own(const TControl& control);
  const TFont& Changed() const { return FOwn; }
  void Set(const TFont& value);
  bool Parent() const { return FParent; }
  // False when nothing changed.
  bool SetParent(const TControl& control, bool value);

 private:
  TFont FOwn;
  bool FParent = true;
};

inline TWinControl* TControl::AsWinControl() {
  return FKind >= TKind::Windowed ? static_cast<TWinControl*>(this) : nullptr;
}
inline const TWinControl* TControl::AsWinControl() const {
  return FKind >= TKind::Windowed ? static_cast<const TWinControl*>(this) : nullptr;
}
inline TGraphicControl* TControl::AsGraphicControl() {
  return FKind == TKind::Graphic ? static_cast<TGraphicControl*>(this) : nullptr;
}

// The form a control is placed on, if any.
TCustomForm* GetParentForm(const TControl* control);

// Enumeration names of the form format.
const TIdentMap& AlignIdents();
const TIdentMap& DragModeIdents();
const TIdentMap& CursorIdents();

// Table entries of the platform's own properties, for classes that publish them.
namespace ControlProps {
TPropInfo Align();
TPropInfo DragCursor();
TPropInfo DragMode();
TPropInfo Enabled();
TPropInfo ParentShowHint();
TPropInfo PopupMenu();
TPropInfo ShowHint();
TPropInfo Visible();
TPropInfo Color();
// The mouse and drag events in the order every control's table has them: OnClick, OnDblClick,
// OnDragDrop, OnDragOver, OnEndDrag, then AfterDrag, OnMouseDown, OnMouseMove, OnMouseUp, then
// BeforeStartDrag, and OnStartDrag last.
std::vector<TPropInfo> MouseEvents(std::vector<TPropInfo> AfterDrag = {},
                                   std::vector<TPropInfo> BeforeStartDrag = {});
TPropInfo OnResize();
// Font.Charset, Font.Color, Font.Height, Font.Name and Font.Style of the font that font(c) gives;
// changed(c) runs after each write.
std::vector<TPropInfo> Font(std::function<TFont&(TComponent&)> font,
                            std::function<void(TComponent&)> changed);
// The Font fields of a control with a font of its own beside ParentFont: a field written alone
// starts from the font shown (own) and turns ParentFont off (changed); they are stored only while
// ParentFont is off.
template <class C>
std::vector<TPropInfo> OwnFont(TFont& (C::*own)(), void (C::*changed)()) {
  std::vector<TPropInfo> props =
      Font([own](TComponent& c) -> TFont& { return (static_cast<C&>(c).*own)(); },
           [changed](TComponent& c) { (static_cast<C&>(c).*changed)(); });
  for (TPropInfo& p : props)
    p.Stored = [](TComponent& c) { return !static_cast<C&>(c).ParentFont(); };
  return props;
}
}  // namespace ControlProps

}  // namespace bc
