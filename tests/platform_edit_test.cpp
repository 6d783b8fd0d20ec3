// TEdit through the headless backend's keys, mouse and clock: the caret by characters and
// words, the selection, the clipboard, typed UTF-8, MaxLength, ReadOnly, OnChange, scrolling,
// the blinking caret and text input, and its form description.

#include <BitmapControls/Clipboard.h>
#include <BitmapControls/Edit.h>
#include <BitmapControls/Streaming.h>
#include "PanelTestSupport.h"
#include "TestSupport.h"

namespace {

// "héllo wörld, 日本": characters of one, two and three bytes.
const std::string kText = "h\xC3\xA9llo w\xC3\xB6rld, \xE6\x97\xA5\xE6\x9C\xAC";

// Drives two edits on one form through the headless backend's simulated keys, mouse, clipboard and
// clock, and reads the outcome back from the controls or from the pixels they draw. SetUp builds
// the edits, Start focuses the first and gives it a known text and caret, Press and Type send
// input, and Sel and CaretColumns tell what came of it. Offsets are in bytes, while a character of
// kText takes one to three of them. A test whose keys are meant for Edit has to focus it first,
// mostly through Start.
class PlatformEdit : public HeadlessTest {
 protected:
  // The base class goes first, as NewEdit needs its Form. Edit takes x 10 to 129 and Other 150 to
  // 189, so that a click or a pixel scan in one does not touch the other.
  void SetUp() override {
    HeadlessTest::SetUp();
    Edit = NewEdit("Edit1", 10);
    Other = NewEdit("Edit2", 150);
    Other->SetWidth(40);
    Edit->OnChange = [this](TObject*) { ++Changes; };
  }
  // The red font lets the tests tell text from caret by colour: ColorExtent is asked for clRed,
  // CaretColumns for clWindowText.
  TEdit* NewEdit(const std::string& name, int left) {
    auto* edit = new TEdit(Form);
    edit->SetName(name);
    edit->SetParent(Form);
    edit->SetBounds(left, 10, 120, 24);
    // Font is changed on a copy and handed back through SetFont.
    TFont font = edit->Font();
    font.Color = clRed;
    edit->SetFont(font);
    return edit;
  }
  // Focuses the edit with a click and gives it kText, the caret at the end.
  void Start(const std::string& text = kText) {
    Advance(1000);  // no double click with the last one
    // The click is there for the focus; the caret place it picks is overwritten by SetSelStart
    // below.
    Headless->Click(*Form, 12, 20);
    Edit->SetText(text);
    Edit->SetSelStart(text.size());
    // Comes last, because SetText counts as a change when the text differs from the one before.
    Changes = 0;
  }
  void Press(uint16_t key, TShiftState shift = {}) { Headless->PressKey(*Form, key, shift); }
  void Type(const std::string& text) { Headless->TypeText(*Form, text); }
  // Where on the form the boundary before byte offset of the edit's text lies (unscrolled).
  int FormX(size_t offset) const {
    // Measures on a canvas of its own with the edit's font, so the edit need not be painted first.
    // Offset 0 has width 0 and gives Left + 3, which is 13 for Edit. The offset must lie between
    // two characters, or substr would cut one in half.
    TCanvas measure;
    measure.Font = Edit->Font();
    return Edit->Left() + 3 + measure.TextWidth(Edit->Text().substr(0, offset));
  }
  // The columns inside the edit's frame that show the caret (the text is red).
  std::vector<int> CaretColumns() {
    // Has to come before the pixels are read, which are to show the edit as the last input left
    // it.
    Settle();
    std::vector<int> columns;
    // One row at half the height is enough to meet the caret. Two columns are left out at either
    // side: with Left 10 and Width 120, x runs from 12 to 127. An empty result means that no caret
    // is drawn.
    for (int x = Edit->Left() + 2; x < Edit->Left() + Edit->Width() - 2; ++x)
      if (FormPixel(x, Edit->Top() + Edit->Height() / 2) == ColorToRGB(clWindowText))
        columns.push_back(x);
    return columns;
  }
  // Start and length in bytes, as a pair so that one comparison checks both; length 0 is a bare
  // caret.
  std::pair<size_t, size_t> Sel() const { return {Edit->SelStart(), Edit->SelLength()}; }

  TEdit* Edit = nullptr;
  TEdit* Other = nullptr;
  // Raised by Edit's OnChange alone and put back to 0 by Start; changes in Other are not counted.
  int Changes = 0;
};

struct TKey {
  uint16_t Key;
  TShiftState Shift;
};

TEST_F(PlatformEdit, KeysMoveTheCaretAndSelect) {
  const TShiftState shift{ssShift}, ctrl{ssCtrl}, both{ssShift, ssCtrl};
  // The keys are pressed in order after Start, so from a caret at the end of kText. The start and
  // length are the selection expected afterwards.
  struct Case {
    const char* name;
    std::vector<TKey> keys;
    size_t start, length;
  };
  const size_t end = kText.size();
  // In kText é takes bytes 1 and 2, w is at 7, ö at 8 and 9, the comma at 13, and the two last
  // characters start at 15 and 18 of 21. So two Rights from Home pass h and é and end at 3, and
  // Ctrl+Left from the end takes both last characters as one word, back to 15.
  const Case cases[] = {
      {"Home", {{VK_HOME, {}}}, 0, 0},
      {"Right over a two-byte character", {{VK_HOME, {}}, {VK_RIGHT, {}}, {VK_RIGHT, {}}}, 3, 0},
      {"Left over a three-byte character", {{VK_LEFT, {}}}, end - 3, 0},
      {"Ctrl+Right to the next word", {{VK_HOME, {}}, {VK_RIGHT, ctrl}}, 7, 0},
      {"Ctrl+Right twice stops at punctuation",
       {{VK_HOME, {}}, {VK_RIGHT, ctrl}, {VK_RIGHT, ctrl}},
       13,
       0},
      {"Ctrl+Left to the word's start", {{VK_LEFT, ctrl}}, 15, 0},
      {"Shift+Right selects", {{VK_HOME, {}}, {VK_RIGHT, shift}, {VK_RIGHT, shift}}, 0, 3},
      {"Shift+Home selects back", {{VK_LEFT, {}}, {VK_HOME, shift}}, 0, end - 3},
      {"Shift+End from the start", {{VK_HOME, {}}, {VK_END, shift}}, 0, end},
      {"Ctrl+Shift+Left selects a word", {{VK_LEFT, both}}, 15, end - 15},
      {"Left ends a selection at its start", {{VK_LEFT, both}, {VK_LEFT, {}}}, 15, 0},
      {"Right ends it at its end", {{VK_HOME, {}}, {VK_RIGHT, both}, {VK_RIGHT, {}}}, 7, 0},
      {"Ctrl+A selects all", {{VK_HOME, {}}, {'A', ctrl}}, 0, end},
      {"Home with nothing to its left stays", {{VK_HOME, {}}, {VK_LEFT, {}}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts back text, caret and focus, so that no case depends on the one before it.
    Start();
    for (const TKey& k : c.keys)
      Press(k.Key, k.Shift);
    EXPECT_EQ(Sel(), std::make_pair(c.start, c.length));
  }
  EXPECT_EQ(Changes, 0) << "moving the caret changes no text";
}

TEST_F(PlatformEdit, TheCaretNeverStopsInsideACharacter) {
  Start();
  Press(VK_HOME);
  std::vector<size_t> stops{Edit->SelStart()};
  // Ends when the caret reaches offset 21. Each Right must move the caret, or the loop would not
  // end.
  while (Edit->SelStart() < kText.size()) {
    Press(VK_RIGHT);
    stops.push_back(Edit->SelStart());
  }
  // The gaps wider than one byte are the long characters: 1 to 3 and 8 to 10 are é and ö, 15 to 18
  // and 18 to 21 the two of three bytes.
  EXPECT_EQ(stops, (std::vector<size_t>{0, 1, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 18, 21}));
  // 17 is the last byte of the character that takes 15 to 17.
  Edit->SetSelStart(17);
  EXPECT_EQ(Edit->SelStart(), 15u) << "an offset inside a character goes back to its start";
}

TEST_F(PlatformEdit, TheMouseSetsTheCaretDragsASelectionAndDoubleClickSelectsAWord) {
  Start("one two three");
  // The pauses in this test keep one gesture's press from counting as a double click with the
  // press before it.
  Advance(1000);
  Headless->Click(*Form, FormX(5), 20);
  EXPECT_EQ(Sel(), std::make_pair(size_t{5}, size_t{0})) << "a click sets the caret";
  EXPECT_TRUE(Edit->Focused());

  Advance(1000);
  // The drag runs from boundary 1 to boundary 6 of "one two three", which takes in bytes 1 to 5.
  // It also leaves the anchor at 1 for the Shift+click that follows.
  Headless->MouseMove(*Form, FormX(1), 20);
  Headless->MouseDown(*Form, mbLeft, FormX(1), 20);
  Headless->MouseMove(*Form, FormX(6), 20);
  Headless->MouseUp(*Form, mbLeft, FormX(6), 20);
  EXPECT_EQ(Edit->SelText(), "ne tw") << "a drag selects";

  Advance(1000);
  // The anchor is still 1, where the drag began, so the selection now covers bytes 1 to 10. Were
  // the anchor moved to the drag's end, only "o thr" would be selected.
  Headless->MouseDown(*Form, mbLeft, FormX(11), 20, {ssShift});
  Headless->MouseUp(*Form, mbLeft, FormX(11), 20, {ssShift});
  EXPECT_EQ(Edit->SelText(), "ne two thr") << "Shift+click extends from the anchor";

  Advance(1000);
  // Two clicks with no time between them make the double click. The point is one pixel past
  // boundary 9, inside "three", which takes bytes 8 to 12.
  Headless->Click(*Form, FormX(9) + 1, 20);
  Headless->Click(*Form, FormX(9) + 1, 20);
  EXPECT_EQ(Edit->SelText(), "three") << "a double click selects the word";
}

TEST_F(PlatformEdit, ClipboardKeysCutCopyAndPaste) {
  struct Case {
    const char* name;
    std::vector<TKey> keys;
    std::string text, clipboard;
  };
  const TShiftState shift{ssShift}, ctrl{ssCtrl};
  // Each case starts with "hello world", "world" selected and "<clip>" on the clipboard.
  const Case cases[] = {
      {"Ctrl+C", {{'C', ctrl}}, "hello world", "world"},
      {"Ctrl+Insert", {{VK_INSERT, ctrl}}, "hello world", "world"},
      {"Ctrl+X", {{'X', ctrl}}, "hello ", "world"},
      {"Shift+Delete", {{VK_DELETE, shift}}, "hello ", "world"},
      {"Ctrl+V", {{'V', ctrl}}, "hello <clip>", "<clip>"},
      {"Shift+Insert", {{VK_INSERT, shift}}, "hello <clip>", "<clip>"},
      {"cut, then paste twice",
       {{'X', ctrl}, {'V', ctrl}, {'V', ctrl}},
       "hello worldworld",
       "world"},
      {"copying nothing keeps the clipboard", {{VK_END, {}}, {'C', ctrl}}, "hello world", "<clip>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start("hello world");
    // Set afresh for each case, since the cut and copy cases overwrite it.
    Headless->Clipboard = "<clip>";
    // Home, then Ctrl+Right to offset 6 past the space, then Shift+End to 11: this selects "world"
    // with the caret at the end of the text.
    Press(VK_HOME);
    Press(VK_RIGHT, {ssCtrl});
    Press(VK_END, {ssShift});
    for (const TKey& k : c.keys)
      Press(k.Key, k.Shift);
    EXPECT_EQ(Edit->Text(), c.text);
    EXPECT_EQ(Headless->Clipboard, c.clipboard);
    EXPECT_EQ(ClipboardText(), c.clipboard) << "the program reads the same clipboard";
  }
  // The caret is at 2, after "ab". The text pasted stops at the line break, so neither the break
  // nor "line two" gets in.
  Start("ab");
  SetClipboardText("line one\r\nline two");
  Press('V', {ssCtrl});
  EXPECT_EQ(Edit->Text(), "abline one") << "a single line takes the first line pasted";
}

TEST_F(PlatformEdit, TypedUtf8GoesInWholeAndBackspaceTakesAWholeCharacter) {
  Start("");
  // Characters of one, two, three and four bytes, ten bytes in all. OnChange must run once they
  // are complete, so four times.
  Type("a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");  // a ñ € 😀
  EXPECT_EQ(Edit->Text(), "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(Edit->SelStart(), Edit->Text().size());
  EXPECT_EQ(Changes, 4) << "one change per character, none per byte";
  // Takes off the four bytes of the last character together; one byte less would leave broken
  // UTF-8 behind.
  Press(VK_BACK);
  EXPECT_EQ(Edit->Text(), "a\xC3\xB1\xE2\x82\xAC");
  Press(VK_HOME);
  Press(VK_DELETE);
  EXPECT_EQ(Edit->Text(), "\xC3\xB1\xE2\x82\xAC");

  Edit->SetText("");
  // FF occurs nowhere in UTF-8, 80 is a continuation byte with no lead, and E2 82 lacks its third
  // byte when d comes. The d must still get in after the broken character. The literal is split
  // because b, c and d are hex digits and would be read as part of the escape before them.
  Type(
      "a\xFF"
      "b\x80"
      "c\xE2\x82"
      "d\r\t\x1B");
  EXPECT_EQ(Edit->Text(), "abcd")
      << "stray bytes, a character cut short and control keys type nothing";

  Edit->SetText("one two");
  // The caret has to be at the end here, offset 7: from 4 the same key would take "one " and leave
  // "two".
  Press(VK_BACK, {ssCtrl});
  EXPECT_EQ(Edit->Text(), "one ") << "Ctrl+Backspace takes the word";
  Press(VK_HOME);
  Press(VK_DELETE, {ssCtrl});
  EXPECT_EQ(Edit->Text(), "") << "Ctrl+Delete takes the word and the space after it";
}

TEST_F(PlatformEdit, MaxLengthCountsCharactersOfWhatIsTypedOrPasted) {
  Start("");
  Edit->SetMaxLength(3);
  // The third character fills the limit, so y is dropped. Counted in bytes, the limit would have
  // been used up by the first character alone.
  Type(
      "\xE6\x97\xA5\xE6\x9C\xAC"
      "xy");
  EXPECT_EQ(Edit->Text(),
            "\xE6\x97\xA5\xE6\x9C\xAC"
            "x")
      << "three characters, seven bytes";
  Press(VK_HOME);
  Headless->Clipboard = "12345";
  // Selects the first character. A paste replaces it, so two characters remain, the limit of 3
  // leaves room for one, and of "12345" just the 1 goes in.
  Press(VK_RIGHT, {ssShift});
  Press('V', {ssCtrl});
  EXPECT_EQ(Edit->Text(),
            "1\xE6\x9C\xAC"
            "x")
      << "a paste over the selection fills its room only";
  // SetText does not apply the limit: 17 characters stay although MaxLength is 3.
  Edit->SetText("longer than three");
  EXPECT_EQ(Edit->Text(), "longer than three") << "the program's text is kept whole";
}

TEST_F(PlatformEdit, ReadOnlyCanBeSelectedAndCopiedButNotChanged) {
  Start("fixed");
  Edit->SetReadOnly(true);
  Headless->Clipboard = "other";
  Type("x");
  Press(VK_BACK);
  Press(VK_HOME);
  Press(VK_DELETE);
  // Selects the whole text, so that Ctrl+X has something it could take. It must neither delete nor
  // copy, which the clipboard's "other" shows.
  Press(VK_END, {ssShift});
  Press('X', {ssCtrl});
  Press('V', {ssCtrl});
  EXPECT_EQ(Edit->Text(), "fixed");
  EXPECT_EQ(Headless->Clipboard, "other");
  // The selection has outlived the refused cut and paste, so the copy takes all of it.
  Press('C', {ssCtrl});
  EXPECT_EQ(Headless->Clipboard, "fixed");
  EXPECT_EQ(Changes, 0);
}

TEST_F(PlatformEdit, OnChangeRunsForEachChangeOfTheText) {
  Start("");
  Type("ab");
  Press(VK_LEFT);
  Press(VK_END);
  Press(VK_BACK);
  Edit->SetText("new");
  // Setting the text it already has must not count as a change.
  Edit->SetText("new");
  Edit->SelectAll();
  // Replacing the selected "new" by "x" is one change, not a deletion and an insertion.
  Edit->SetSelText("x");
  EXPECT_EQ(Changes, 5) << "two typed, one deleted, one set, one replaced; nothing for the rest";
  EXPECT_EQ(Edit->Text(), "x");
}

TEST_F(PlatformEdit, TheTextScrollsSoThatTheCaretStaysInView) {
  Start("");
  // Far too narrow for thirty W, so the text must scroll while it is typed.
  Edit->SetWidth(60);
  Type(std::string(30, 'W'));
  std::vector<int> caret = CaretColumns();
  ASSERT_EQ(caret.size(), 1u);
  EXPECT_GE(caret[0], Edit->Left() + 3);
  EXPECT_LT(caret[0], Edit->Left() + Edit->Width() - 2) << "the caret at the end is in view";
  // The edit without two pixels on each side: 60 - 4 = 56 wide and 24 - 4 = 20 high.
  const TRect inside = Bounds(Edit->Left() + 2, Edit->Top() + 2, 56, 20);
  // The rightmost red pixel must come within 6 pixels of the caret. Text scrolled too far, or not
  // redrawn, would end short of it.
  EXPECT_GE(ColorExtent(Form->Surface(), inside, clRed).Right, caret[0] - 6)
      << "the text ends at the caret";
  // Searches the form left of the edit together with the frame's two columns, where scrolled text
  // would spill over. Left and top at the area's far edges, with right and bottom 0, is how
  // ColorExtent answers that the colour was not found.
  EXPECT_EQ(ColorExtent(Form->Surface(), Bounds(0, 0, Edit->Left() + 2, 100), clRed),
            Rect(Edit->Left() + 2, 100, 0, 0))
      << "nothing is drawn outside the frame";

  Press(VK_HOME);
  caret = CaretColumns();
  ASSERT_EQ(caret.size(), 1u);
  EXPECT_EQ(caret[0], Edit->Left() + 3) << "Home scrolls back to the start";
  // After Home the view is at the start again, so End has to scroll anew, and deleting the last W
  // must not leave the caret out of view.
  Press(VK_END);
  Press(VK_BACK);
  Press(VK_END);
  caret = CaretColumns();
  ASSERT_EQ(caret.size(), 1u);
  EXPECT_LT(caret[0], Edit->Left() + Edit->Width() - 2);

  // A long paste: the caret at its end stays in view, and a click finds its place there.
  Headless->Clipboard = std::string(50000, 'i') + "W";
  Press('V', {ssCtrl});
  caret = CaretColumns();
  ASSERT_EQ(caret.size(), 1u);
  EXPECT_LT(caret[0], Edit->Left() + Edit->Width() - 2);
  EXPECT_FALSE(ColorExtent(Form->Surface(), inside, clRed).IsEmpty());
  Advance(1000);
  // The click is turned back into an offset through the scrolled position. It must give the text's
  // full size, so the drawing and the mouse have to agree on the scroll.
  Headless->Click(*Form, caret[0], 20);
  EXPECT_EQ(Edit->SelStart(), Edit->Text().size()) << "a click on the caret's place";
}

TEST_F(PlatformEdit, TheCaretBlinksOnlyWhileFocusedAndTextInputFollowsIt) {
  // Checked before Start, while neither edit has been focused.
  EXPECT_FALSE(EventLoop().NextTimerDue()) << "an edit without the focus runs no timer";
  EXPECT_TRUE(CaretColumns().empty());
  Start("abc");
  ASSERT_EQ(CaretColumns().size(), 1u);
  ASSERT_TRUE(Headless->TextInput);
  // No text is scrolled off here, so FormX gives the caret's place directly.
  EXPECT_EQ(Headless->TextInput->Left, FormX(3)) << "the input method's window goes to the caret";
  Press(VK_HOME);
  EXPECT_EQ(Headless->TextInput->Left, FormX(0));

  Advance(TEdit::CaretBlinkMs);
  EXPECT_TRUE(CaretColumns().empty()) << "blinked off";
  Advance(TEdit::CaretBlinkMs);
  EXPECT_EQ(CaretColumns().size(), 1u) << "and on again";
  // Stops 100 ms before the caret would go off. Right must start the blink afresh: after 200 ms
  // more the old time has passed and the caret still shows, and it goes off one whole CaretBlinkMs
  // after the key.
  Advance(TEdit::CaretBlinkMs - 100);
  Press(VK_RIGHT);
  Advance(200);
  EXPECT_EQ(CaretColumns().size(), 1u) << "a moved caret shows for a whole blink";
  Advance(TEdit::CaretBlinkMs - 200);
  EXPECT_TRUE(CaretColumns().empty());

  Press(VK_TAB);
  EXPECT_TRUE(Other->Focused());
  // Other is the last in the tab order, so this Tab wraps round to Edit.
  Press(VK_TAB);
  EXPECT_TRUE(Edit->Focused());
  Other->SetFocus();
  EXPECT_TRUE(CaretColumns().empty());
  ASSERT_TRUE(Headless->TextInput) << "the other edit takes the text now";
  EXPECT_EQ(Headless->TextInput->Left, Other->Left() + 3);
  // Deleted while it has the focus, which must end both the text input and the blink timer. Other
  // must not be used after this.
  delete Other;
  EXPECT_FALSE(Headless->TextInput) << "no edit with the focus, no text input";
  EXPECT_FALSE(EventLoop().NextTimerDue()) << "and no timer";
}

TEST_F(PlatformEdit, TheFormDrawsNoFocusRectangleOverTheFrame) {
  // Reads row Top + 1 over the edit's whole width, which lies in the frame, so a focus rectangle
  // drawn over it would change some pixels.
  const auto frame = [this] {
    Settle();
    std::vector<TColor> pixels;
    for (int x = Edit->Left(); x < Edit->Left() + Edit->Width(); ++x)
      pixels.push_back(FormPixel(x, Edit->Top() + 1));
    return pixels;
  };
  const std::vector<TColor> unfocused = frame();
  Press(VK_TAB);
  ASSERT_TRUE(Edit->Focused());
  // Without this the comparison below would prove nothing, as the form might not be showing its
  // focus rectangle at all.
  ASSERT_TRUE(Form->FocusRectShown());
  EXPECT_EQ(frame(), unfocused) << "the caret shows the focus";
}

TEST_F(PlatformEdit, ItIsATextToAssistiveTechnologyNamedByItsText) {
  Start("typed");
  const TAccessibleNode tree = AccessibleTree(*Form);
  ASSERT_EQ(tree.Children.size(), 2u);
  const TAccessible& info = tree.Children[0].Info;
  EXPECT_EQ(info.Role, arText);
  EXPECT_STREQ(AccessibleRoleName(info.Role), "text");
  EXPECT_EQ(info.Name, "typed");
  EXPECT_TRUE(info.States.Contains(asFocused));
  // Drops what Start gave rise to, so that just the announcement of the typed character is
  // compared.
  Headless->Announcements.clear();
  Type("!");
  EXPECT_EQ(Headless->Announcements, (std::vector<TRecordedAnnouncement>{{"Edit1", acName}}));
}

TEST_F(PlatformEdit, AFormDescriptionWithAnEditReadsAndWritesBackTheSame) {
  // The reader has to know the class by the name used in the description before it can create the
  // two edits.
  RegisterClass<TEdit>("TEdit");
  Form->PublishMethod<TNotifyEvent>("Changed", [](TObject*) {});
  // The literal is in three parts because escapes such as \xC3 are not read inside a raw string.
  // The doubled quote in Text stands for one quote. Plain has no lines for Text, MaxLength,
  // ReadOnly or OnChange, so the writer must leave them out when they are unset.
  const std::string description = R"(object Form2: TForm
  object Name1: TEdit
    Left = 8
    Top = 8
    Width = 150
    Height = 21
    MaxLength = 20
    ReadOnly = True
    TabOrder = 0
    Text = 'it''s h)"
                                  "\xC3\xA9"
                                  R"(re'
    OnChange = Changed
  end
  object Plain: TEdit
    Left = 8
    Top = 40
    Width = 121
    Height = 21
    TabOrder = 1
  end
end
)";
  auto* form = new TForm(Application);
  // Published before reading, so that the line OnChange = Changed finds a method of that name on
  // this form.
  form->PublishMethod<TNotifyEvent>("Changed", [](TObject*) {});
  ReadComponent(*form, description);
  auto* edit = dynamic_cast<TEdit*>(form->FindComponent("Name1"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Text(), "it's h\xC3\xA9re");
  EXPECT_EQ(edit->MaxLength(), 20);
  EXPECT_TRUE(edit->ReadOnly());
  const std::string written = WriteComponent(*form);
  // Compares from the first edit to the end, character for character. The lines before it belong
  // to the form, which may write more properties of its own than the description gave.
  EXPECT_NE(written.find(description.substr(description.find("  object Name1"))), std::string::npos)
      << written;
  // A second round from the written text covers the form's own lines too: reading and writing it
  // again must change nothing.
  auto* copy = new TForm(Application);
  copy->PublishMethod<TNotifyEvent>("Changed", [](TObject*) {});
  ReadComponent(*copy, written);
  EXPECT_EQ(WriteComponent(*copy), written);
}

}  // namespace
