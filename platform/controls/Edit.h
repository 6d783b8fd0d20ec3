#pragma once
// TEdit: one line of text to type into, in a sunken frame, with a caret, a selection, cut, copy
// and paste through the clipboard, and horizontal scrolling that keeps the caret in view.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include <BitmapControls/Controls.h>

namespace bc {

class TTimer;

class TEdit : public TWinControl {
 public:
  // How often the caret of the focused edit blinks, in milliseconds.
  static constexpr uint32_t CaretBlinkMs = 500;

  explicit TEdit(TComponent* AOwner);
  ~TEdit() override;
  const char* ClassName() const override { return "TEdit"; }
  static const TPropList& ClassProperties();
  const TPropList& PublishedProperties() const override { return ClassProperties(); }
  void DescribeAccessible(TAccessible& info) const override;

  // UTF-8. Writing it puts the caret at the end with nothing selected; OnChange runs when it
  // differs. MaxLength holds only for what a person types or pastes.
  const std::string& Text() const { return FText; }
  void SetText(const std::string& value);
  // The most characters (code points) typing and pasting may leave; 0 for no limit.
  int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t value);
  // The text can be selected and copied, not changed by the keyboard or a paste.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }

  // The selection, in bytes of Text; the caret lies at one of its ends. Offsets inside a
  // character are taken back to its start. Writing SelStart selects nothing and puts the caret
  // there; writing SelLength selects that many bytes from SelStart.
  size_t SelStart() const { return std::min(FCaret, FAnchor); }
  void SetSelStart(size_t value);
  size_t SelLength() const { return FCaret > FAnchor ? FCaret - FAnchor : FAnchor - FCaret; }
  void SetSelLength(size_t value);
  std::string SelText() const { return FText.substr(SelStart(), SelLength()); }
  // Replaces the selection and puts the caret after the new text.
  void SetSelText(const std::string& value);
  void SelectAll();
  // The clipboard's part: the selection copied, cut (unless ReadOnly), or replaced by the
  // clipboard's first line (unless ReadOnly, and within MaxLength).
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  // While ParentFont is set the edit draws with its parent's font; writing Font clears it.
  const TFont& Font() const;
  void SetFont(const TFont& value);
  bool ParentFont() const { return FFont.Parent(); }
  void SetParentFont(bool value);

  // The text changed, typed or set.
  TNotifyEvent OnChange;

  bool WantsFocus() const override { return true; }
  bool ShowsOwnFocus() const override { return true; }
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // Typed text arrives a byte of UTF-8 at a time: a character goes in once it is whole.
  void KeyPress(char& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DoEnter() override;
  void DoExit() override;
  // The frame, the background in Color, the text scrolled to keep the caret in view, the
  // selection while focused, and the caret.
  void PaintWindow(TCanvas& canvas) override;

 private:
  TFont& OwnFont();
  void OwnFontChanged() { SetFont(FFont.Changed()); }
  // Where the text is drawn, inside the frame, in the edit's coordinates.
  TRect TextArea() const;
  int TextX(size_t offset) const;
  // The offset of the character boundary nearest to x of the edit's coordinates.
  size_t OffsetAt(int x) const;
  size_t WordLeft(size_t from) const;
  size_t WordRight(size_t from) const;
  // Moves the caret; the anchor stays with extend, else follows.
  void MoveCaret(size_t to, bool extend);
  // The selection replaced by what a person typed or pasted, cut to MaxLength.
  void TypeIn(std::string text);
  void Replace(const std::string& text);
  void ScrollToCaret();
  void TextChanged();
  // The caret shows again from now; the input method learns where it is.
  void CaretMoved();
  void Blink();
  void StopBlinking();

  std::string FText;
  int32_t FMaxLength = 0;
  bool FReadOnly = false;
  size_t FCaret = 0;
  size_t FAnchor = 0;
  // How far the text is scrolled to the left, in pixels.
  int FScroll = 0;
  // A character typed so far, while more of its bytes are to come.
  std::string FPending;
  bool FSelecting = false;
  // The blink timer, only while the edit has the focus.
  TTimer* FBlink = nullptr;
  bool FCaretShown = true;
  TControlFont FFont;
};

}  // namespace bc
