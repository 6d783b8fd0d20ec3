#include <BitmapControls/Controls.h>

#include <algorithm>

#include <BitmapControls/ControlHost.h>
#include <BitmapControls/FormWindow.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/ScopedValue.h>
#include <BitmapControls/Scratch.h>

namespace bc {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

// Defined here rather than inline like AsWinControl, because the static_cast needs the complete
// TCustomForm and the header only declares it forward.
TCustomForm* TControl::AsForm() {
  return FKind == TKind::Form ? static_cast<TCustomForm*>(this) : nullptr;
}

const TCustomForm* TControl::AsForm() const {
  return FKind == TKind::Form ? static_cast<const TCustomForm*>(this) : nullptr;
}

TControl::~TControl() {
  // Owned components may still reach this control while they go.
  DestroyComponents();
  // A windowed control has already left its parent in ~TWinControl and has a null FParent by now,
  // so this serves the other kinds.
  if (FParent) FParent->RemoveControl(this);
  ControlHost().ControlGone(this);
  Announce(*this, acDestroyed);
}

void TControl::SetParent(TWinControl* value) {
  if (value == FParent) return;
  if (value == this) throw EInvalidOperation("A control cannot be its own parent");
  // Leaving the old parent realigns it, and its children's OnResize may destroy this control or
  // the new parent.
  const TComponentRef self(this);
  const TComponentRef<TWinControl> parent(value);
  if (FParent) FParent->RemoveControl(this);
  if (self && parent) parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const {
  return FParent;
}

// Anything that is not a windowed control, null included, gives false and leaves the present
// parent in place.
bool TControl::SetParentComponent(TComponent* value) {
  auto* parent = dynamic_cast<TWinControl*>(value);
  if (!parent) return false;
  SetParent(parent);
  return true;
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  left = std::clamp(left, -MaxCoordinate, MaxCoordinate);
  top = std::clamp(top, -MaxCoordinate, MaxCoordinate);
  width = std::clamp(width, 0, MaxCoordinate);
  height = std::clamp(height, 0, MaxCoordinate);
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  const bool resized = width != FWidth || height != FHeight;
  const TComponentRef self(this);
  Invalidate();
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  ++FHitTestChanges;
  if (FParent) FParent->ChildChanged(this);
  Invalidate();
  // Aligned controls are placed again before OnResize reports the new size; the siblings' and
  // children's OnResize may destroy this control.
  if (FAlign != alNone && FParent) FParent->AlignControl(this);
  if (!self || !resized) return;
  if (TWinControl* win = AsWinControl()) win->Realign();
  if (self) Resize();
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// The form's own position is left out, so a form gives (0, 0). A control at (10, 5) in a panel at
// (20, 30) on a form gives (30, 35).
TPoint TControl::FormOrigin() const {
  TPoint p;
  for (const TControl* c = this; c && !c->AsForm(); c = c->FParent) {
    p.X += c->FLeft;
    p.Y += c->FTop;
  }
  return p;
}

TCustomForm* TControl::Form() const {
  return GetParentForm(this);
}

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  if (!value) Invalidate();
  FVisible = value;
  ++FHitTestChanges;
  if (FParent) FParent->ChildChanged(this);
  if (value) Invalidate();
  // The siblings' OnResize may destroy this control.
  const TComponentRef self(this);
  if (FAlign != alNone && FParent) FParent->AlignControl(this);
  if (!self) return;
  Announce(*this, value ? acShown : acHidden);
  if (TCustomForm* form = Form(); form && !value) form->FocusableChanged();
}

void TControl::SetControlStyle(TControlStyle value) {
  FControlStyle = value;
  // The parent's box for a graphic child carries a copy of csOpaque. For a windowed child the call
  // does nothing, since PaintTree reads its style directly.
  if (FParent) FParent->ChildChanged(this);
}

void TControl::SetOpaque(bool value) {
  TControlStyle style = FControlStyle;
  if (value)
    style.Include(csOpaque);
  else
    style.Exclude(csOpaque);
  SetControlStyle(style);
}

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Invalidate();
  Announce(*this, acStates);
  if (TCustomForm* form = Form(); form && !value) form->FocusableChanged();
}

void TControl::SetHint(const std::string& value) {
  if (value == FHint) return;
  FHint = value;
  Announce(*this, acName);
}

void TControl::SetAlign(TAlign value) {
  if (value == FAlign) return;
  FAlign = value;
  // Also needed when the new value is alNone: the remaining aligned siblings then fill the room
  // this control gave up.
  if (FParent) FParent->AlignControl(this);
}

const TFont& TControlFont::Shown(const TControl& control) const {
  return FParent && control.Parent() ? control.Parent()->FontForChildren() : FOwn;
}

TFont& TControlFont::Own(const TControl& control) {
  if (FParent) FOwn = Shown(control);
  return FOwn;
}

void TControlFont::Set(const TFont& value) {
  FOwn = value;
  FParent = false;
}

bool TControlFont::SetParent(const TControl& control, bool value) {
  if (value == FParent) return false;
  if (!value) FOwn = Shown(control);
  FParent = value;
  return true;
}

const TFont& TControl::FontForChildren() const {
  if (const TCustomForm* form = AsForm()) return form->Font;
  if (FParent) return FParent->FontForChildren();
  // Static because the caller receives a reference, which has to outlive this call.
  static const TFont standard;
  return standard;
}

void TControl::Invalidate() {
  if (!FVisible || AsForm()) return;
  // Only what shows inside every enclosing control can need a repaint.
  TRect r = Bounds(0, 0, FWidth, FHeight);
  TPoint offset{FLeft, FTop};
  // Here r stays in the control's own coordinates and offset is the control's position within p.
  // Each step moves r into p, clips it to p's size and moves it back. A 50 by 20 control at (90,
  // 0) in a panel 100 wide at (10, 10) keeps only its first 10 columns, and the form gets (100,
  // 10) to (110, 30). Without a form at the top nothing is marked.
  for (TWinControl* p = FParent; p; p = p->FParent) {
    if (!p->FVisible) return;
    if (TCustomForm* form = p->AsForm()) {
      form->InvalidateRect(r.Offset(offset.X, offset.Y));
      return;
    }
    r = r.Offset(offset.X, offset.Y).Intersection(Bounds(0, 0, p->FWidth, p->FHeight));
    r = r.Offset(-offset.X, -offset.Y);
    offset.X += p->FLeft;
    offset.Y += p->FTop;
  }
}

void TControl::Update() {
  if (TCustomForm* form = Form()) form->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

intptr_t TControl::Perform(uint32_t msg, intptr_t wParam, intptr_t lParam) {
  TMessage m{msg, wParam, lParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case CM_MOUSEENTER:
      CMMouseEnter(message);
      break;
    case CM_MOUSELEAVE:
      CMMouseLeave(message);
      break;
    default:
      break;
  }
}

void TControl::CMMouseEnter(TMessage&) {
  // A parent that keeps this default passes the message on with itself as lParam, so each level is
  // told of its direct child and not of the control where the message began.
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, reinterpret_cast<intptr_t>(this));
}

void TControl::CMMouseLeave(TMessage&) {
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<intptr_t>(this));
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

TCustomForm* GetParentForm(const TControl* control) {
  // The search starts at the control itself, so a form yields itself; a null control yields null.
  for (const TControl* c = control; c; c = c->Parent())
    if (const TCustomForm* form = c->AsForm()) return const_cast<TCustomForm*>(form);
  return nullptr;
}

TCanvas* TGraphicControl::Canvas() {
  if (!FInPaintCycle) {
    // Drawn outside the paint cycle: onto the form's surface where the control shows now.
    TCustomForm* form = Form();
    TSurface* surface =
        form && form->Visible() && !form->Surface().Empty() ? &form->Surface() : nullptr;
    TRect clip;
    const TPoint origin = FormOrigin();
    if (surface) {
      clip = Bounds(origin.X, origin.Y, Width(), Height());
      for (TWinControl* p = Parent(); p && p != form; p = p->Parent()) {
        const TPoint o = p->FormOrigin();
        clip = clip.Intersection(Bounds(o.X, o.Y, p->Width(), p->Height()));
      }
      TFormWindow::MarkPresented(*form, clip);
    }
    FCanvas.Bind(surface, origin, clip);
  }
  return &FCanvas;
}

// The dashed pen and the clear brush stay set on the canvas afterwards; PaintOn resets both before
// the next paint.
void TGraphicControl::PaintDesignOutline(TCanvas& canvas) {
  if (!ComponentState().Contains(csDesigning)) return;
  canvas.Pen.Style = psDash;
  canvas.Brush.Style = bsClear;
  canvas.Rectangle(0, 0, Width(), Height());
}

void TGraphicControl::PaintOn(TSurface& surface, TPoint origin, const TRect& clip) {
  FCanvas.Bind(&surface, origin, clip);
  // Pen and brush start from their defaults in each cycle, so nothing set during an earlier paint
  // carries over.
  FCanvas.Pen = TPen{};
  FCanvas.Brush = TBrush{};
  FInPaintCycle = true;
  // Paint may destroy this control.
  const TComponentRef self(this);
  try {
    Paint();
  } catch (...) {
    // If the flag stayed up after a failed paint, Canvas() would go on handing out the binding of
    // that paint.
    if (self) FInPaintCycle = false;
    throw;
  }
  if (self) FInPaintCycle = false;
}

TWinControl::~TWinControl() {
  // Children owned elsewhere outlive their parent: they lose it quietly, and the focus with it.
  DestroyComponents();
  if (TCustomForm* form = GetParentForm(this)) form->ControlRemoved(this);
  for (TControl* c : FControls)
    c->FParent = nullptr;
  for (TControl* c : FWinControls)
    c->FParent = nullptr;
  // The links above were cut directly and not through RemoveControl, so the change has to be
  // counted here.
  ++FHitTestChanges;
  // Leave the parent while this is still known to be a windowed control.
  if (Parent()) Parent()->RemoveControl(this);
  // Has to follow RemoveControl, which picks the list by AsWinControl. With the kind reset earlier
  // it would search the graphic children and leave this pointer among the windowed ones.
  FKind = TKind::Control;
}

// Windowed children are numbered after the graphic ones: with 3 graphic and 2 windowed children,
// index 3 is the first windowed one. An index outside the range throws.
TControl* TWinControl::Controls(int index) const {
  const auto n = static_cast<int>(FControls.size());
  if (index < 0 || index >= ControlCount()) throw EInvalidOperation("Control index out of bounds");
  return index < n ? FControls[index] : FWinControls[static_cast<size_t>(index - n)];
}

// Expects a child without a parent, as SetParent ensures. A graphic child's box is appended
// together with the child, so that the same slot number serves FControls and FBoxes.
void TWinControl::InsertControl(TControl* c) {
  TWinControl* w = c->AsWinControl();
  if (w) {
    FWinControls.push_back(w);
    FTabList.push_back(w);
  } else {
    FControls.push_back(c);
    FBoxes.push_back(BoxOf(c));
    BoxesChanged();
  }
  // Set before the calls below: SetTabOrder only stores its value while there is no parent, and
  // Invalidate finds the form through FParent.
  c->FParent = this;
  ++FHitTestChanges;
  // A place in the tab sequence asked for while there was no parent.
  if (w && w->FTabOrder >= 0) w->SetTabOrder(w->FTabOrder);
  c->Invalidate();
  if (c->FAlign != alNone) AlignControl(c);
}

void TWinControl::RemoveControl(TControl* c) {
  // Done while the child is still linked, since Invalidate climbs through FParent to reach the
  // form.
  c->Invalidate();
  if (TCustomForm* form = GetParentForm(this)) form->ControlRemoved(c);
  if (TWinControl* w = c->AsWinControl()) {
    if (FWinControls.Contains(w)) FWinControls.erase(w);
    if (FTabList.Contains(w)) FTabList.erase(w);
  } else if (FControls.Contains(c)) {
    const size_t slot = c->FParentSlot;
    // When erase returns true, all boxes are built again in list order. Otherwise the other
    // children keep their slots and the vacated one becomes an invisible box: if slot 2 of 5
    // empties, 3 and 4 keep their numbers. The size test covers a list that now ends before that
    // slot.
    if (FControls.erase(c)) {
      FBoxes.clear();
      for (const TControl* child : FControls)
        FBoxes.push_back(BoxOf(child));
    } else {
      FBoxes.resize(FControls.Slots());
      if (slot < FBoxes.size()) FBoxes[slot] = TChildBox{};
    }
    BoxesChanged();
  }
  c->FParent = nullptr;
  ++FHitTestChanges;
  // Runs after the child is unlinked, so the pass shares out its room without placing the child
  // again.
  if (c->FAlign != alNone) Realign();
}

TWinControl::TChildBox TWinControl::BoxOf(const TControl* c) {
  return {c->BoundsRect(), c->FVisible, c->FControlStyle.Contains(csOpaque)};
}

void TWinControl::ChildChanged(const TControl* c) {
  // Windowed children have no box and are ignored here; painting and hit testing look at those
  // objects themselves.
  if (!FControls.Contains(c)) return;
  FBoxes[c->FParentSlot] = BoxOf(c);
  BoxesChanged();
}

void TWinControl::BoxesChanged() {
  // Only flags are set, so several changes in a row cost a single rebuild, at the next scan.
  FBlocksStale = true;
  FMeetingKept = false;
}

void TWinControl::UpdateBlockBounds() const {
  if (!FBlocksStale) return;
  // Both divisions round up: 130 boxes make 9 blocks and 2 groups, and box 129 falls in block 8
  // and group 1. Hidden children and holes add nothing to a union.
  FBlockBounds.assign((FBoxes.size() + kBlock - 1) / kBlock, TRect{});
  for (size_t i = 0; i < FBoxes.size(); ++i)
    if (FBoxes[i].Visible)
      FBlockBounds[i / kBlock] = FBlockBounds[i / kBlock].Union(FBoxes[i].Bounds);
  FGroupBounds.assign((FBlockBounds.size() + kGroup - 1) / kGroup, TRect{});
  for (size_t b = 0; b < FBlockBounds.size(); ++b)
    FGroupBounds[b / kGroup] = FGroupBounds[b / kGroup].Union(FBlockBounds[b]);
  FBlocksStale = false;
}

// Groups, blocks and boxes are walked in the same direction, so the visits keep slot order or its
// exact reverse. The test passed as touches must accept a union whenever it accepts a box inside
// it, or children would be missed. The visitor must not change the boxes during the scan.
template <class Touches, class Visit>
void TWinControl::ScanBoxes(bool fromLast, Touches touches, Visit visit) const {
  UpdateBlockBounds();
  // The k-th index of [first, end) in the order asked for.
  const auto at = [fromLast](size_t first, size_t end, size_t k) {
    // For the range 16 to 32, k = 0 gives 31 from the last and 16 from the first.
    return fromLast ? end - 1 - k : first + k;
  };
  const size_t groups = FGroupBounds.size(), blocks = FBlockBounds.size();
  for (size_t g = 0; g < groups; ++g) {
    const size_t group = at(0, groups, g);
    if (!touches(FGroupBounds[group])) continue;
    const size_t firstBlock = group * kGroup, endBlock = std::min(blocks, firstBlock + kGroup);
    for (size_t b = 0; b < endBlock - firstBlock; ++b) {
      const size_t block = at(firstBlock, endBlock, b);
      if (!touches(FBlockBounds[block])) continue;
      const size_t first = block * kBlock, end = std::min(FBoxes.size(), first + kBlock);
      for (size_t k = 0; k < end - first; ++k) {
        const size_t i = at(first, end, k);
        if (FBoxes[i].Visible && touches(FBoxes[i].Bounds) && visit(i)) return;
      }
    }
  }
}

const std::vector<size_t>& TWinControl::ChildrenMeeting(const TRect& area) const {
  // The result refers to a member that a later call with another area overwrites, so callers have
  // to finish with it before running code that could paint or change children.
  if (FMeetingKept && area == FMeetingArea) return FMeeting;
  FMeeting.clear();
  ScanBoxes(
      false,
      [&](const TRect& b) {
        // Boxes that only share an edge do not meet: with the area ending at 10, a box starting at
        // 10 fails. An empty box inside the area, with Left and Right both 5, passes the four
        // comparisons, hence IsEmpty.
        return b.Left < area.Right && b.Right > area.Left && b.Top < area.Bottom &&
               b.Bottom > area.Top && !b.IsEmpty();
      },
      [&](size_t i) {
        FMeeting.push_back(i);
        return false;
      });
  FMeetingArea = area;
  FMeetingKept = true;
  return FMeeting;
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  return static_cast<int>(Parent()->FTabList.IndexOf(this));
}

// FTabOrder holds only a wish made without a parent and returns to -1 once it is applied;
// afterwards the position in the parent's FTabList is what counts.
void TWinControl::SetTabOrder(int value) {
  FTabOrder = value;
  if (!Parent()) return;
  auto& list = Parent()->FTabList;
  if (list.Contains(this)) list.erase(this);
  // Clamped after the control has left the list, so the limit is the number of its siblings: among
  // 4 controls, a value of 9 becomes 3, the last place.
  const int at = std::clamp(value, 0, static_cast<int>(list.size()));
  list.insert(static_cast<size_t>(at), this);
  FTabOrder = -1;
}

void TWinControl::AlignControl(TControl* changed) {
  // Placing a child asks for alignment again; the pass under way covers it.
  if (FAligning || ComponentState().Contains(csDestroying)) return;
  // The children's OnResize may destroy this control: the flag goes back only while it lives.
  const TScopedValue aligning(*this, FAligning, true);
  AlignControls(changed);
}

void TWinControl::AlignControls(TControl* changed) {
  TRect rest = ClientRect();
  AdjustClientRect(rest);
  const TComponentRef self(this);
  std::vector<TControl*> aligned;
  // Each placement may run an OnResize that destroys any control here, this one included.
  std::vector<TComponentRef<TControl>> placing;
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    aligned.clear();
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (c->Visible() && c->FAlign == a) aligned.push_back(c);
    }
    // Each side is filled from the edge inwards, in the order the controls lie now; of two
    // at the same place the one that changed goes first.
    const auto depth = [a](const TControl* c) {
      switch (a) {
        case alTop:
          return c->FTop;
        case alBottom:
          return -(c->FTop + c->FHeight);
        case alLeft:
          return c->FLeft;
        case alRight:
          return -(c->FLeft + c->FWidth);
        default:
          return 0;
      }
    };
    std::stable_sort(aligned.begin(), aligned.end(), [&](const TControl* x, const TControl* y) {
      const int dx = depth(x), dy = depth(y);
      return dx < dy || (dx == dy && x == changed && y != changed);
    });
    placing.assign(aligned.begin(), aligned.end());
    for (const TComponentRef<TControl>& ref : placing) {
      if (!self) return;
      TControl* c = ref;
      if (!c) continue;
      switch (a) {
        case alTop:
          c->SetBounds(rest.Left, rest.Top, rest.Width(), c->FHeight);
          break;
        case alBottom:
          c->SetBounds(rest.Left, rest.Bottom - c->FHeight, rest.Width(), c->FHeight);
          break;
        case alLeft:
          c->SetBounds(rest.Left, rest.Top, c->FWidth, rest.Height());
          break;
        case alRight:
          c->SetBounds(rest.Right - c->FWidth, rest.Top, c->FWidth, rest.Height());
          break;
        default:
          c->SetBounds(rest.Left, rest.Top, rest.Width(), rest.Height());
          break;
      }
      // A control destroyed by its own OnResize leaves its room to the others.
      if (!self) return;
      if (!ref) continue;
      switch (a) {
        case alTop:
          rest.Top = std::min(rest.Top + c->FHeight, rest.Bottom);
          break;
        case alBottom:
          rest.Bottom = std::max(rest.Bottom - c->FHeight, rest.Top);
          break;
        case alLeft:
          rest.Left = std::min(rest.Left + c->FWidth, rest.Right);
          break;
        case alRight:
          rest.Right = std::max(rest.Right - c->FWidth, rest.Left);
          break;
        default:
          break;
      }
    }
    if (!self) return;
  }
}

void TWinControl::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Invalidate();
}

// PaintTree calls this once for each piece of background left uncovered, with the canvas clipped
// to that piece. In one paint it can therefore run several times, or not at all when opaque
// children cover the area.
void TWinControl::PaintWindow(TCanvas& canvas) {
  canvas.Brush.Color = FColor;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(ClientRect());
}

namespace {

// Splits r into the parts that lie outside hole.
void Subtract(const TRect& r, const TRect& hole, std::vector<TRect>& out) {
  const TRect h = r.Intersection(hole);
  if (h.IsEmpty()) {
    out.push_back(r);
    return;
  }
  // The upper and lower strips take the full width and the side strips only the height of the
  // hole, so no two parts overlap. Cutting (20, 30, 60, 80) out of (0, 0, 100, 100) gives (0, 0,
  // 100, 30), (0, 80, 100, 100), (0, 30, 20, 80) and (60, 30, 100, 80). A hole that covers r adds
  // nothing.
  if (r.Top < h.Top) out.push_back({r.Left, r.Top, r.Right, h.Top});
  if (h.Bottom < r.Bottom) out.push_back({r.Left, h.Bottom, r.Right, r.Bottom});
  if (r.Left < h.Left) out.push_back({r.Left, h.Top, h.Left, h.Bottom});
  if (h.Right < r.Right) out.push_back({h.Right, h.Top, r.Right, h.Bottom});
}

}  // namespace

// Both origin, the position of this control's corner, and clip are in surface coordinates. The
// lists of background pieces and graphic children are settled before any control code runs.
void TWinControl::PaintTree(TSurface& surface, TPoint origin, const TRect& clip) {
  const TRect area = clip.Intersection(Bounds(origin.X, origin.Y, Width(), Height()));
  if (area.IsEmpty()) return;

  // Only the graphic children that touch the area take part; the others cost at most one look
  // at their box, none when the area is the one painted last and no box changed since.
  const TRect local = area.Offset(-origin.X, -origin.Y);
  // Painting runs code of the controls (and of their users), which may destroy any of them, this
  // one included: each is held by a weak reference.
  const TComponentRef self(this);
  TScratch<TComponentRef<TControl>> graphic;
  TScratch<TRect> background, rest;
  background->assign(1, area);
  // Cuts one child's rectangle out of every remaining background piece; a child given later works
  // on what the earlier ones left.
  const auto leaveOut = [&](const TRect& bounds) {
    const TRect cr = bounds.Offset(origin.X, origin.Y);
    if (!cr.Intersects(area)) return;
    rest->clear();
    for (const TRect& r : *background)
      Subtract(r, cr, *rest);
    background->swap(*rest);
  };
  for (const size_t i : ChildrenMeeting(local)) {
    // A copy: a paint may add or remove controls.
    graphic->push_back(FControls.AtSlot(i));
    if (FBoxes[i].Opaque) leaveOut(FBoxes[i].Bounds);
  }
  // An opaque windowed child (a panel) paints all of itself that the area holds, over whatever
  // is painted here before it.
  for (const TWinControl* w : FWinControls)
    if (w->FVisible && w->FControlStyle.Contains(csOpaque)) leaveOut(w->BoundsRect());
  TCanvas canvas;
  for (const TRect& r : *background) {
    canvas.Bind(&surface, origin, r);
    PaintWindow(canvas);
    if (!self) return;
  }

  for (const TComponentRef<TControl>& ref : *graphic) {
    TControl* c = ref;
    if (!self) return;
    // Visibility and bounds are read again from the control, since the paint of an earlier sibling
    // may have changed them after the boxes were read.
    if (!c || !c->Visible()) continue;
    const TRect cr = c->BoundsRect().Offset(origin.X, origin.Y).Intersection(area);
    if (cr.IsEmpty()) continue;
    if (TGraphicControl* g = c->AsGraphicControl()) {
      try {
        g->PaintOn(surface, {origin.X + c->Left(), origin.Y + c->Top()}, cr);
      } catch (...) {
        // Passes ref and not c, because c may point to a control that the failed paint destroyed.
        ControlHost().HandleException(ref);
      }
    }
  }
  if (!self) return;
  TScratch<TComponentRef<TWinControl>> windowed;
  // Copied only now, so windowed children added or removed while the graphic ones were painting
  // are taken into account.
  windowed->assign(FWinControls.begin(), FWinControls.end());
  for (const TComponentRef<TWinControl>& ref : *windowed) {
    TWinControl* w = ref;
    if (!self) return;
    if (!w) continue;
    const TPoint at{origin.X + w->Left(), origin.Y + w->Top()};
    // A child that the area misses gets no paint request: it may act on one (a bitmap panel
    // sizes itself), and only what is shown acts.
    if (!w->Visible() || !Bounds(at.X, at.Y, w->Width(), w->Height()).Intersects(area)) continue;
    // A paint request may run handlers; one that fails must not stop the rest of the tree.
    try {
      // The child gets the whole area as its clip; PaintTree narrows it to the child's own bounds.
      w->WMPaint(surface, at, area);
    } catch (...) {
      ControlHost().HandleException(ref);
    }
  }
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled) const {
  const auto holds = [&](const TControl* c) {
    return c->Visible() && (allowDisabled || c->Enabled()) && c->BoundsRect().Contains(p);
  };
  // Windowed children are asked first because they are painted over the graphic ones, and from the
  // last because later ones lie on top. An emptied slot gives null.
  for (size_t i = FWinControls.Slots(); i-- > 0;)
    if (TWinControl* w = FWinControls.AtSlot(i); w && holds(w)) return w;
  // The last child that holds the point wins.
  TControl* found = nullptr;
  ScanBoxes(
      true, [&](const TRect& b) { return b.Contains(p); },
      [&](size_t i) {
        TControl* c = FControls.AtSlot(i);
        // A box knows bounds and visibility but not Enabled, so the control itself is asked. When
        // disabled ones do not count, the scan goes on to the child beneath.
        if (!holds(c)) return false;
        found = c;
        return true;
      });
  return found;
}

TControl* TWinControl::DeepControlAtPos(TPoint p, bool allowDisabled) {
  TWinControl* parent = this;
  TControl* found = this;
  while (TControl* c = parent->ControlAtPos(p, allowDisabled)) {
    found = c;
    // The point moves into the child's coordinates before the next level: (50, 40) inside a panel
    // at (20, 10) becomes (30, 30). A child that is not windowed has no children and ends the
    // descent.
    p = {p.X - c->Left(), p.Y - c->Top()};
    parent = c->AsWinControl();
    if (!parent) break;
  }
  return found;
}

}  // namespace bc
