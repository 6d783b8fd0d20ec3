/*
 * Edits one line of UTF-8 text, with caret and anchor held as byte offsets on character boundaries
 * and the selection being the span between them. Input either moves those offsets or changes the
 * text through Replace; typed and pasted text passes TypeIn first, which applies the read-only
 * flag and the length limit. Both ways end in CaretMoved, which scrolls, repaints and, while the
 * blink timer exists, reports the caret's place to the backend. DoEnter makes that timer and
 * StopBlinking removes it. Painting and hit-testing both measure through TextX, so they agree on
 * the scrolling.
 */
#include <BitmapControls/Edit.h>

#include <BitmapControls/Backend.h>
#include <BitmapControls/Clipboard.h>
#include <BitmapControls/ExtCtrls.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/Panel.h>

namespace bc {

namespace {

// UTF-8 bytes after the first have the form 10xxxxxx. In the two bytes C3 A9, A9 & C0 gives 80 and
// continues a character, while C3 & C0 gives C0 and starts one.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes of the UTF-8 character that starts with lead; 0 for a byte that starts none.
size_t SequenceLength(char lead) {
  const auto c = static_cast<unsigned char>(lead);
  if (c < 0x80) return 1;
  // C0 and C1 could only start overlong forms, and bytes above F4 would pass the last Unicode code
  // point, so these ranges leave them out.
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

// Steps at least one byte before looking for a boundary, so loops built on it advance until they
// reach the end, where it stays put.
size_t NextChar(const std::string& s, size_t at) {
  if (at >= s.size()) return s.size();
  do
    ++at;
  while (at < s.size() && IsContinuation(s[at]));
  return at;
}

size_t PrevChar(const std::string& s, size_t at) {
  if (at == 0) return 0;
  do
    --at;
  while (at > 0 && IsContinuation(s[at]));
  return at;
}

// The start of the character that holds the byte at, within the text.
size_t CharStart(const std::string& s, size_t at) {
  // The end of the text is a boundary too, so an offset clamped to it is returned without reading
  // a byte there.
  at = std::min(at, s.size());
  while (at > 0 && at < s.size() && IsContinuation(s[at]))
    --at;
  return at;
}

size_t CharCount(const std::string& s) {
  size_t n = 0;
  for (const char c : s)
    n += IsContinuation(c) ? 0 : 1;
  return n;
}

// Words are runs of letters, digits, underscores and characters beyond ASCII; spaces and
// punctuation part them.
enum TCharClass { ccSpace, ccWord, ccPunct };
TCharClass ClassAt(const std::string& s, size_t at) {
  const auto c = static_cast<unsigned char>(s[at]);
  if (c == ' ' || c == '\t') return ccSpace;
  // Setting bit 0x20 folds capitals onto small letters: 'Q' (51) becomes 'q' (71). The neighbours
  // stay out, as '@' becomes 60, below 'a', and '[' becomes 7B, above 'z'.
  if (c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
    return ccWord;
  return ccPunct;
}

// The first line, without its line break.
std::string FirstLine(const std::string& s) {
  // Without a line break the search gives npos, and substr then takes the whole text.
  return s.substr(0, s.find_first_of("\r\n"));
}

}  // namespace

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks});
  SetColor(clWindow);
  SetCursor(crIBeam);
  SetBounds(Left(), Top(), 121, 21);
}

TEdit::~TEdit() {
  // An edit destroyed while its timer still exists has had no StopBlinking, so text input is ended
  // here.
  if (FBlink)
    if (TBackend* backend = InstalledBackend()) backend->StopTextInput();
}

void TEdit::SetText(const std::string& value) {
  if (value == FText) return;
  FText = value;
  // The old offsets may lie beyond a shorter text, so they are reset before TextChanged measures
  // up to the caret.
  FCaret = FAnchor = FText.size();
  TextChanged();
}

void TEdit::SetMaxLength(int32_t value) {
  // A negative limit becomes 0, no limit. Text already longer than the new limit is not cut.
  FMaxLength = std::max(value, 0);
}

void TEdit::SetSelStart(size_t value) {
  FAnchor = FCaret = CharStart(FText, value);
  CaretMoved();
}

void TEdit::SetSelLength(size_t value) {
  const size_t start = SelStart();
  FAnchor = start;
  // The length is capped by what follows start before it is added, so a huge value cannot
  // overflow: with 5 bytes of text and start 2, a value of 100 becomes 3 and the caret goes to 5.
  FCaret = CharStart(FText, start + std::min(value, FText.size() - start));
  CaretMoved();
}

void TEdit::SetSelText(const std::string& value) {
  Replace(value);
}

void TEdit::SelectAll() {
  FAnchor = 0;
  FCaret = FText.size();
  CaretMoved();
}

void TEdit::CopyToClipboard() {
  if (SelLength() > 0) SetClipboardText(SelText());
}

void TEdit::CutToClipboard() {
  if (FReadOnly || SelLength() == 0) return;
  SetClipboardText(SelText());
  Replace({});
}

void TEdit::PasteFromClipboard() {
  TypeIn(FirstLine(ClipboardText()));
}

const TFont& TEdit::Font() const {
  return FFont.Shown(*this);
}

TFont& TEdit::OwnFont() {
  return FFont.Own(*this);
}

void TEdit::SetFont(const TFont& value) {
  FFont.Set(value);
  CaretMoved();
}

void TEdit::SetParentFont(bool value) {
  if (!FFont.SetParent(*this, value)) return;
  CaretMoved();
}

// The lower bounds keep the area from turning inside out in a tiny edit. At the initial 121 by 21
// it is 115 wide and 17 high.
TRect TEdit::TextArea() const {
  // Two pixels of frame all round, one more of room left and right.
  return Rect(3, 2, std::max(Width() - 3, 3), std::max(Height() - 2, 2));
}

// The offset must not exceed the text's size, or substr throws. The result may lie outside the
// text area: a prefix 100 wide scrolled by 120 ends at 3 - 120 + 100 = -17.
int TEdit::TextX(size_t offset) const {
  TCanvas measure;
  measure.Font = Font();
  return TextArea().Left - FScroll + measure.TextWidth(FText.substr(0, offset));
}

size_t TEdit::OffsetAt(int x) const {
  // Widths grow with the prefix: halving finds the last boundary at or left of x in a few
  // measures however long the text, then the nearer of it and the next one wins.
  size_t lo = 0, hi = FText.size();
  while (lo < hi) {
    // Rounding up makes lo = mid always advance: lo 4 and hi 5 give mid 5, where rounding down
    // would give 4 again and never end.
    const size_t mid = lo + (hi - lo + 1) / 2;
    if (TextX(CharStart(FText, mid)) <= x)
      lo = mid;
    else
      hi = mid - 1;
  }
  const size_t at = CharStart(FText, lo), next = NextChar(FText, at);
  // A tie goes to the left boundary. Between boundaries at 10 and 18, x = 14 gives the one at 10
  // and x = 15 the one at 18.
  return next != at && TextX(next) - x < x - TextX(at) ? next : at;
}

// Passes the spaces before the offset, then the run of one class before those. In "foo bar" it
// goes from 7 to 4, and from 4 to 0.
size_t TEdit::WordLeft(size_t from) const {
  while (from > 0 && ClassAt(FText, PrevChar(FText, from)) == ccSpace)
    from = PrevChar(FText, from);
  if (from == 0) return 0;
  const TCharClass cls = ClassAt(FText, PrevChar(FText, from));
  while (from > 0 && ClassAt(FText, PrevChar(FText, from)) == cls)
    from = PrevChar(FText, from);
  return from;
}

// Passes the rest of the run at the offset, then the spaces after it, so it stops where the next
// run starts: in "foo bar" from 0 to 4. Starting among spaces it passes only those.
size_t TEdit::WordRight(size_t from) const {
  if (from < FText.size()) {
    const TCharClass cls = ClassAt(FText, from);
    if (cls != ccSpace)
      while (from < FText.size() && ClassAt(FText, from) == cls)
        from = NextChar(FText, from);
  }
  while (from < FText.size() && ClassAt(FText, from) == ccSpace)
    from = NextChar(FText, from);
  return from;
}

void TEdit::MoveCaret(size_t to, bool extend) {
  FCaret = to;
  if (!extend) FAnchor = to;
  CaretMoved();
}

void TEdit::TypeIn(std::string text) {
  if (FReadOnly) return;
  if (FMaxLength > 0) {
    // Selected characters are about to go, so they give their room back: with a limit of 5,
    // "hello" and two characters selected, 3 are kept and 2 may come in.
    const size_t kept = CharCount(FText) - CharCount(SelText());
    // SetText may have left more characters than the limit; the comparison keeps the unsigned
    // subtraction from wrapping round to a huge room.
    const size_t room = kept < static_cast<size_t>(FMaxLength) ? FMaxLength - kept : 0;
    size_t end = 0;
    for (size_t n = 0; n < room && end < text.size(); ++n)
      end = NextChar(text, end);
    text.resize(end);
  }
  // With nothing to insert and nothing selected, OnChange stays silent. With a selection, an empty
  // text still goes on and deletes it.
  if (text.empty() && SelLength() == 0) return;
  Replace(text);
}

void TEdit::Replace(const std::string& text) {
  // The start has to be read before the caret and anchor change, since it is worked out from them.
  const size_t start = SelStart();
  FText.replace(start, SelLength(), text);
  FCaret = FAnchor = start + text.size();
  TextChanged();
}

// OnChange comes last, so its handler finds the text, caret and scrolling already in step.
void TEdit::TextChanged() {
  CaretMoved();
  Announce(*this, acName);
  if (OnChange) OnChange(this);
}

void TEdit::ScrollToCaret() {
  TCanvas measure;
  measure.Font = Font();
  // One pixel is kept back for the caret, so that it still shows at the end of the text. In a 115
  // pixel area room is 114, and a caret 200 pixels into unscrolled text scrolls it by 86.
  const int room = std::max(TextArea().Width() - 1, 0);
  const int caret = measure.TextWidth(FText.substr(0, FCaret));
  // A text that got shorter gives back what was scrolled beyond its end.
  FScroll = std::min(FScroll, std::max(measure.TextWidth(FText) - room, 0));
  if (caret - FScroll > room) FScroll = caret - room;
  if (caret < FScroll) FScroll = caret;
}

void TEdit::CaretMoved() {
  ScrollToCaret();
  FCaretShown = true;
  Invalidate();
  // Without the timer the edit has no focus to serve, and an offset set by code must not start
  // text input.
  if (!FBlink) return;
  // A moved caret shows for a whole blink, as on desktops.
  FBlink->SetEnabled(false);
  FBlink->SetEnabled(true);
  TBackend* backend = InstalledBackend();
  TCustomForm* form = GetParentForm(this);
  if (!backend || !form) return;
  TCanvas measure;
  measure.Font = Font();
  const TPoint o = FormOrigin();
  const TRect area = TextArea();
  // The rectangle is in the form's coordinates, so the edit's origin is added. The call is
  // repeated for each caret move while the timer exists, which keeps the reported place current.
  backend->StartTextInput(*form, Bounds(o.X + TextX(FCaret), o.Y + area.Top, 1,
                                        std::min(measure.TextHeight(" "), area.Height())));
}

void TEdit::Blink() {
  // The focus went without an exit (the edit was taken off its form).
  if (!Focused()) return StopBlinking();
  FCaretShown = !FCaretShown;
  Invalidate();
}

void TEdit::StopBlinking() {
  // DoExit may come after Blink has already stopped things; returning here keeps StopTextInput
  // from being called twice.
  if (!FBlink) return;
  delete FBlink;
  FBlink = nullptr;
  if (TBackend* backend = InstalledBackend()) backend->StopTextInput();
  Invalidate();
}

void TEdit::DoEnter() {
  // A timer left from a focus lost without an exit is used again rather than doubled.
  if (!FBlink) {
    FBlink = new TTimer(this);
    FBlink->SetInterval(CaretBlinkMs);
    FBlink->SetOnTimer([this](TObject*) { Blink(); });
  }
  // Has to follow the timer's creation: CaretMoved returns early without it and would not start
  // text input.
  CaretMoved();
  TWinControl::DoEnter();
}

void TEdit::DoExit() {
  StopBlinking();
  // Bytes of an unfinished character must not join what is typed when the focus comes back.
  FPending.clear();
  FSelecting = false;
  TWinControl::DoExit();
}

// Setting key to 0 at the end marks it as used; cases that return instead leave it for others to
// handle.
void TEdit::KeyDown(uint16_t& key, TShiftState shift) {
  const bool extend = shift.Contains(ssShift);
  const bool ctrl = shift.Contains(ssCtrl);
  const bool selected = SelLength() > 0;
  switch (key) {
    case VK_LEFT:
      // A plain arrow with a selection collapses it to the edge on that side: with bytes 1 to 4
      // selected, Left goes to 1 and Right to 4.
      if (selected && !extend)
        MoveCaret(SelStart(), false);
      else
        MoveCaret(ctrl ? WordLeft(FCaret) : PrevChar(FText, FCaret), extend);
      break;
    case VK_RIGHT:
      if (selected && !extend)
        MoveCaret(SelStart() + SelLength(), false);
      else
        MoveCaret(ctrl ? WordRight(FCaret) : NextChar(FText, FCaret), extend);
      break;
    case VK_HOME:
      MoveCaret(0, extend);
      break;
    case VK_END:
      MoveCaret(FText.size(), extend);
      break;
    case VK_BACK:
      if (FReadOnly) break;
      // Deleting selects the character or word first and then replaces it with nothing. At the
      // start of the text the selection stays empty, so neither the text nor OnChange is touched.
      if (!selected) MoveCaret(ctrl ? WordLeft(FCaret) : PrevChar(FText, FCaret), true);
      if (SelLength() > 0) Replace({});
      break;
    case VK_DELETE:
      if (extend) {
        CutToClipboard();
        break;
      }
      if (FReadOnly) break;
      if (!selected) MoveCaret(ctrl ? WordRight(FCaret) : NextChar(FText, FCaret), true);
      if (SelLength() > 0) Replace({});
      break;
    case VK_INSERT:
      if (extend)
        PasteFromClipboard();
      else if (ctrl)
        CopyToClipboard();
      else
        return;
      break;
    case 'A':
    case 'C':
    case 'V':
    case 'X':
      // Without Ctrl these are ordinary letters, left alone so that they can arrive as text
      // through KeyPress.
      if (!ctrl) return;
      if (key == 'A') SelectAll();
      if (key == 'C') CopyToClipboard();
      if (key == 'V') PasteFromClipboard();
      if (key == 'X') CutToClipboard();
      break;
    default:
      return;
  }
  key = 0;
}

void TEdit::KeyPress(char& key) {
  const auto c = static_cast<unsigned char>(key);
  if (!IsContinuation(key)) FPending.clear();  // a character cut short is dropped
  if (c < 0x20 || c == 0x7F) return;           // Enter, Tab, Backspace, Escape: keys, not text
  if (IsContinuation(key) && FPending.empty()) return;
  if (!IsContinuation(key) && SequenceLength(key) == 0) return;
  FPending += key;
  // Waits until the lead byte's length is reached: for E2 82 AC the first two bytes only wait, and
  // the third sends all three to TypeIn.
  if (FPending.size() < SequenceLength(FPending[0])) return;
  std::string text;
  // FPending is emptied before TypeIn, which may run OnChange, so the handler never meets a
  // finished character still pending.
  text.swap(FPending);
  TypeIn(text);
}

void TEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // OnMouseDown may destroy the edit.
  const TComponentRef self(this);
  TWinControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft) return;
  if (shift.Contains(ssDouble)) {
    // The word (or run of spaces or punctuation) under the pointer.
    size_t at = OffsetAt(x);
    // Past the last character there is no byte to classify, so the last one is taken. An empty
    // text has none either and leaves just below.
    if (at == FText.size()) at = PrevChar(FText, at);
    if (FText.empty()) return;
    const TCharClass cls = ClassAt(FText, at);
    size_t start = at, end = at;
    while (start > 0 && ClassAt(FText, PrevChar(FText, start)) == cls)
      start = PrevChar(FText, start);
    while (end < FText.size() && ClassAt(FText, end) == cls)
      end = NextChar(FText, end);
    // The anchor goes to the run's start and the caret to its end. FSelecting is not set on this
    // path, so dragging on does not disturb the selected run.
    FAnchor = start;
    MoveCaret(end, true);
    return;
  }
  FSelecting = true;
  MoveCaret(OffsetAt(x), shift.Contains(ssShift));
}

void TEdit::MouseMove(TShiftState shift, int x, int y) {
  const TComponentRef self(this);
  TWinControl::MouseMove(shift, x, y);
  // The button is checked as well as FSelecting, so a release that never reached MouseUp does not
  // leave the selection following the pointer.
  if (self && FSelecting && shift.Contains(ssLeft)) MoveCaret(OffsetAt(x), true);
}

void TEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) FSelecting = false;
  TWinControl::MouseUp(button, shift, x, y);
}

void TEdit::PaintWindow(TCanvas& canvas) {
  TRect inside = Frame3D(canvas, ClientRect(), clBtnShadow, clBtnHighlight, 1);
  inside = Frame3D(canvas, inside, cl3DDkShadow, cl3DLight, 1);
  canvas.Brush.Color = Color();
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(inside);
  // The width or an inherited font may have changed since the caret last moved, so the scrolling
  // is worked out again before anything is placed.
  ScrollToCaret();

  const TRect area = TextArea();
  const TPoint o = canvas.Origin();
  // Clips to the text area, moved by the origin into the surface's coordinates, so scrolled text
  // cannot run over the frame.
  canvas.Bind(canvas.Surface(), o, canvas.ClipRect().Intersection(area).Offset(o.X, o.Y));
  canvas.Font = Font();
  if (!Enabled()) canvas.Font.Color = clGrayText;
  const int height = canvas.TextHeight(" ");
  const int y = area.Top + (area.Height() - height) / 2;
  // What lies scrolled off to the left is not drawn: a long text costs the part in view.
  const size_t first = PrevChar(FText, OffsetAt(area.Left));
  canvas.Brush.Style = bsClear;
  canvas.TextOut(TextX(first), y, FText.substr(first));
  const bool focused = Focused();
  if (focused && SelLength() > 0) {
    // The highlight below starts at the true selection start and is clipped, while the text is
    // redrawn only from first on.
    const size_t start = std::max(SelStart(), first), end = SelStart() + SelLength();
    const int left = TextX(start);
    canvas.Brush.Color = clHighlight;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(Rect(TextX(SelStart()), y, TextX(end), y + height));
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = clHighlightText;
    // A selection wholly scrolled off has its end before start: with first 40 and bytes 5 to 10
    // selected, 10 - 40 would wrap, so nothing is drawn.
    canvas.TextOut(left, y, FText.substr(start, end > start ? end - start : 0));
  }
  if (focused && FCaretShown) {
    const int x = TextX(FCaret);
    canvas.Pen.Color = clWindowText;
    canvas.Line(x, y, x, y + height);
  }
}

void TEdit::DescribeAccessible(TAccessible& info) const {
  TWinControl::DescribeAccessible(info);
  info.Role = arText;
  // The text itself serves as the accessible name, which is why TextChanged announces acName.
  info.Name = FText;
}

const TPropList& TEdit::ClassProperties() {
  using C = TEdit;
  // Built once, on the first call, and shared by later ones. The Color and Cursor defaults repeat
  // what the constructor sets, so the two places have to change together.
  static const TPropList props = [] {
    TPropList list(TControl::ClassProperties(),
                   {
                       ControlProps::Align(),
                       Prop::Ordinal<TWinControl>("Color", TPropKind::Color, &TWinControl::Color,
                                                  &TWinControl::SetColor, clWindow, &ColorIdents()),
                       ControlProps::DragCursor(),
                       ControlProps::DragMode(),
                       ControlProps::Enabled(),
                       ControlProps::OwnFont(&C::OwnFont, &C::OwnFontChanged),
                       Prop::Integer<C>("MaxLength", &C::MaxLength, &C::SetMaxLength, 0),
                       Prop::Boolean<C>("ParentFont", &C::ParentFont, &C::SetParentFont, true),
                       ControlProps::ParentShowHint(),
                       ControlProps::PopupMenu(),
                       Prop::Boolean<C>("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false),
                       ControlProps::ShowHint(),
                       Prop::Integer<TWinControl>("TabOrder", &TWinControl::TabOrder,
                                                  &TWinControl::SetTabOrder, -1),
                       Prop::String<C>("Text", &C::Text, &C::SetText),
                       ControlProps::Visible(),
                       Prop::Event("OnChange", &C::OnChange),
                       ControlProps::MouseEvents({Prop::Event("OnEnter", &TWinControl::OnEnter),
                                                  Prop::Event("OnExit", &TWinControl::OnExit)}),
                   });
    // The I-beam over text is the edit's default.
    list.Republish("Cursor", [](TPropInfo& p) { p.Default = crIBeam; });
    return list;
  }();
  return props;
}

}  // namespace bc
