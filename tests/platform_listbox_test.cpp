// TListBox: selection by mouse and keys, scrolling that keeps the selection in view, the events
// of a change (and of nothing else), what is repainted, the screen reader's view and the form
// description.

#include <algorithm>
#include <functional>

#include <BitmapControls/ComboBox.h>
#include <BitmapControls/ListBox.h>
#include <BitmapControls/Streaming.h>
#include "PanelTestSupport.h"
#include "TestSupport.h"

using namespace bc;

namespace {

// Order and initials matter to the tests: the two names with C lie side by side at 2 and 3, no
// name starts with Z, and the last index is 7.
const std::vector<std::string> kItems{"Alpha", "Bravo", "Charlie", "Cobra",
                                      "Delta", "Echo",  "Foxtrot", "Golf"};
// With eight items and four lines the greatest top index is 8 - 4 = 4.
constexpr int kRows = 4;

class PlatformListBox : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    List = new TListBox(Form);
    List->SetName("List1");
    List->SetParent(Form);
    List->SetItems(kItems);
    LineHeight = List->ItemHeight();
    // The frame is added above and below, so exactly four whole lines fit and no line is cut off
    // at the bottom.
    List->SetBounds(10, 10, 100, kRows * LineHeight + 2 * TListBox::FrameWidth);
    // The index is read when the event arrives, so the log also proves that the selection has
    // already changed by the time of OnClick.
    List->OnClick = [this](TObject*) {
      Log.push_back("click " + std::to_string(List->ItemIndex()));
    };
    List->OnChange = [this](TObject*) { Log.push_back("change"); };
    List->OnDblClick = [this](TObject*) { Log.push_back("double"); };
    Settle();
  }
  // The middle of the line shown at row, in form coordinates.
  TPoint Row(int row) const {
    // A row counts the lines shown, not the items: after scrolling, row 0 is item TopIndex(). The
    // list itself is not asked, so this works even when it has been destroyed.
    return {60, 10 + TListBox::FrameWidth + row * LineHeight + LineHeight / 2};
  }
  void ClickRow(int row) { Headless->Click(*Form, Row(row).X, Row(row).Y); }
  // The lines of the list painted in the highlight colour, as item numbers.
  std::vector<int> HighlightedItems() const {
    // Each line is sampled at x 105, 95 pixels into a list 100 wide, past the end of these short
    // texts, so the pixel is background and not part of a letter. TopIndex() turns the row into an
    // item number.
    std::vector<int> found;
    for (int row = 0; row < kRows; ++row)
      if (FormPixel(105, Row(row).Y) == ColorToRGB(clHighlight))
        found.push_back(List->TopIndex() + row);
    return found;
  }
  // Each event once, and the selection after.
  std::vector<std::string> Changed(int index) const {
    // The order is part of the expectation: OnClick comes before OnChange.
    return {"click " + std::to_string(index), "change"};
  }

  TListBox* List = nullptr;
  int LineHeight = 0;
  std::vector<std::string> Log;
};

TEST_F(PlatformListBox, Defaults) {
  // Without an owner or a parent, so these values come from the list alone and from no form.
  TListBox list(nullptr);
  EXPECT_TRUE(list.Items().empty());
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_EQ(list.TopIndex(), 0);
  EXPECT_EQ(list.Color(), clWindow);
  EXPECT_TRUE(list.ParentFont());
  EXPECT_TRUE(list.WantsFocus());
  EXPECT_TRUE(list.ControlStyle().Contains(csOpaque));
}

TEST_F(PlatformListBox, AClickSelectsTheLineAndTakesTheFocus) {
  ClickRow(2);
  EXPECT_EQ(List->ItemIndex(), 2);
  EXPECT_EQ(Form->ActiveControl(), List);
  EXPECT_EQ(Log, Changed(2));
  EXPECT_EQ(HighlightedItems(), std::vector<int>{2});
  Log.clear();
  // A second press soon after the first would be a double click. A second of virtual time keeps
  // the two apart.
  Advance(1000);
  ClickRow(2);
  EXPECT_TRUE(Log.empty()) << "the same line again changes nothing";
  Advance(1000);
  ClickRow(0);
  EXPECT_EQ(Log, Changed(0));
  EXPECT_EQ(HighlightedItems(), std::vector<int>{0});
}

TEST_F(PlatformListBox, APressBelowTheItemsSelectsNothing) {
  // Two items leave rows 2 and 3 empty, so the press on row 3 lands inside the list but on no
  // item.
  List->SetItems({"One", "Two"});
  ClickRow(3);
  EXPECT_EQ(List->ItemIndex(), -1);
  EXPECT_TRUE(Log.empty());
}

TEST_F(PlatformListBox, ADoubleClickIsToldOnceAndChangesTheSelectionOnce) {
  ClickRow(1);
  // No time passes between the clicks, so they make a double click. The second press finds item 1
  // already selected, so "double" is all it adds to the log.
  ClickRow(1);
  EXPECT_EQ(List->ItemIndex(), 1);
  std::vector<std::string> expected = Changed(1);
  expected.push_back("double");
  EXPECT_EQ(Log, expected);
}

TEST_F(PlatformListBox, KeysMoveTheSelectionAndScrollToShowIt) {
  struct Case {
    const char* name;
    int from;
    uint16_t key;
    int to;
    // The first line shown after the key. A list scrolls no further than it must: from item 3 down
    // to 4 the top goes from 0 to 1.
    int top;
  };
  const int last = static_cast<int>(kItems.size()) - 1;
  // A page is one line less than the list shows, 3 here: 0 to 3, 3 to 6 with top 3, then 6 to 7 at
  // the end with top 4. Page up from 7 gives 4, which is already the top line, so nothing scrolls.
  const Case cases[] = {
      {"down from none", -1, VK_DOWN, 0, 0},
      {"down", 2, VK_DOWN, 3, 0},
      {"down past the shown lines", 3, VK_DOWN, 4, 1},
      {"down at the end", last, VK_DOWN, last, last - kRows + 1},
      {"up", 2, VK_UP, 1, 0},
      {"up at the start", 0, VK_UP, 0, 0},
      {"end", 1, VK_END, last, last - kRows + 1},
      {"home", 6, VK_HOME, 0, 0},
      {"page down", 0, VK_NEXT, kRows - 1, 0},
      {"page down again", kRows - 1, VK_NEXT, 2 * (kRows - 1), 2 * (kRows - 1) - kRows + 1},
      {"page down at the end", 6, VK_NEXT, last, last - kRows + 1},
      {"page up", last, VK_PRIOR, last - kRows + 1, last - kRows + 1},
      {"page up at the start", 1, VK_PRIOR, 0, 0},
  };
  ASSERT_TRUE(List->SetFocus());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the top left by the case before would carry over. With nothing selected the
    // list goes back to 0, and selecting the start then scrolls just as far as needed: item 7
    // gives top 4.
    List->SetItemIndex(-1);
    List->SetTopIndex(0);
    List->SetItemIndex(c.from);
    Log.clear();
    Headless->PressKey(*Form, c.key);
    EXPECT_EQ(List->ItemIndex(), c.to);
    EXPECT_EQ(List->TopIndex(), c.top);
    // A key that cannot move the selection, such as Down on the last item, raises no event at all.
    EXPECT_EQ(Log, c.to == c.from ? std::vector<std::string>{} : Changed(c.to));
    EXPECT_EQ(HighlightedItems(), std::vector<int>{c.to}) << "the selected line shows";
  }
}

TEST_F(PlatformListBox, ALetterSelectsTheNextItemStartingWithIt) {
  ASSERT_TRUE(List->SetFocus());
  struct Case {
    const char* typed;
    int to;
  };
  // The cases build on each other. From none "c" gives Charlie (2), "c" again Cobra (3), and "C"
  // wraps round to 2 whatever its case. "z" and "!" match nothing, so Alpha stays selected.
  const Case cases[] = {{"c", 2}, {"c", 3}, {"C", 2}, {"g", 7}, {"a", 0}, {"z", 0}, {"!", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Read before the letter is typed, to know whether an event is due.
    const int from = List->ItemIndex();
    Log.clear();
    Headless->TypeText(*Form, c.typed);
    EXPECT_EQ(List->ItemIndex(), c.to);
    EXPECT_EQ(Log, c.to == from ? std::vector<std::string>{} : Changed(c.to));
  }
  EXPECT_EQ(List->TopIndex(), 0) << "scrolled to Golf and back to Alpha";
}

TEST_F(PlatformListBox, DraggingBeyondTheBottomScrollsOneLineAtATime) {
  const TPoint start = Row(1);
  Headless->MouseDown(*Form, mbLeft, start.X, start.Y);
  // One move from row 1 to row 3 goes straight there: item 2 is never selected and raises no
  // event.
  Headless->MouseMove(*Form, start.X, Row(3).Y);
  EXPECT_EQ(List->ItemIndex(), 3);
  EXPECT_EQ(List->TopIndex(), 0);
  // The list ends at 10 + Height(), so this is five pixels below it. Each move out there takes the
  // selection one line on: 3 to 4 with top 1, then 4 to 5 with top 2.
  const int below = 10 + List->Height() + 5;
  Headless->MouseMove(*Form, start.X, below);
  Headless->MouseMove(*Form, start.X, below + 1);
  EXPECT_EQ(List->ItemIndex(), 5);
  EXPECT_EQ(List->TopIndex(), 2);
  // The list starts at y 10, so 2 is above it. The first line shown is item 2, so the line before
  // it, 1, is selected and becomes the top.
  Headless->MouseMove(*Form, start.X, 2);
  EXPECT_EQ(List->ItemIndex(), 1) << "above the top: the line before the first shown";
  EXPECT_EQ(List->TopIndex(), 1);
  // The release selects nothing further, so the log ends with the events of the last move.
  Headless->MouseUp(*Form, mbLeft, start.X, 2);
  EXPECT_EQ(Log, (std::vector<std::string>{"click 1", "change", "click 3", "change", "click 4",
                                           "change", "click 5", "change", "click 1", "change"}));
  EXPECT_EQ(HighlightedItems(), std::vector<int>{1});
}

TEST_F(PlatformListBox, TheProgramsChangesRaiseNoEventAndKeepTheSelectionInView) {
  List->SetItemIndex(7);
  EXPECT_EQ(List->TopIndex(), 7 - kRows + 1);
  List->SetItemIndex(42);
  EXPECT_EQ(List->ItemIndex(), -1) << "not an item: none";
  List->SetItemIndex(6);
  // Seven items make 6 the last valid index, so the selection stays by number, not by text: it is
  // now "Seven".
  List->SetItems({"One", "Two", "Three", "Four", "Five", "Six", "Seven"});
  EXPECT_EQ(List->ItemIndex(), 6) << "still an item";
  EXPECT_EQ(List->Text(), "Seven");
  // With two items the index 6 names nothing, so the selection goes, and the top must fall back to
  // 0 to show them.
  List->SetItems({"One", "Two"});
  EXPECT_EQ(List->ItemIndex(), -1);
  EXPECT_EQ(List->TopIndex(), 0) << "no lines are left empty above the items";
  List->SetItems(kItems);
  List->SetItemIndex(7);
  // Just two lines fit now, so item 7 is still shown when the top is 6.
  List->SetHeight(2 * List->ItemHeight() + 2 * TListBox::FrameWidth);
  EXPECT_EQ(List->TopIndex(), 6) << "a smaller list still shows the selection";
  EXPECT_TRUE(Log.empty());
}

TEST_F(PlatformListBox, AChangeOfSelectionRepaintsOnlyItsTwoLines) {
  ASSERT_TRUE(List->SetFocus());
  // The first Down selects item 0 from none. The rectangles recorded after the clear then belong
  // to the step from 0 to 1 alone.
  Headless->PressKey(*Form, VK_DOWN);
  Headless->Presented.clear();
  Headless->PressKey(*Form, VK_DOWN);
  // Without any rectangle the loop below would check nothing and pass.
  ASSERT_FALSE(Headless->Presented.empty());
  // Item rectangles are relative to the list, which lies at (10, 10), while the recorded ones are
  // in form coordinates.
  const TRect lines = List->ItemRect(0).Union(List->ItemRect(1)).Offset(10, 10);
  for (const TRect& r : Headless->Presented)
    EXPECT_TRUE(lines.Contains(r)) << r.Left << "," << r.Top << " " << r.Right << "," << r.Bottom;
  EXPECT_EQ(HighlightedItems(), std::vector<int>{1});
}

TEST_F(PlatformListBox, TheTextIsDrawnInTheFontInsideTheFrame) {
  // The list takes its font from the form by default, so its unselected lines turn red as well.
  Form->Font.Color = clRed;
  List->SetItemIndex(1);
  List->Invalidate();
  Settle();
  const TRect shown = Bounds(10, 10, List->Width(), List->Height());
  // The box around the red pixels. It has to lie between the first and the last line shown, so no
  // letter runs into the frame.
  const TRect red = ColorExtent(Form->Surface(), shown, clRed);
  ASSERT_FALSE(red.IsEmpty());
  EXPECT_TRUE(List->ItemRect(0).Union(List->ItemRect(kRows - 1)).Offset(10, 10).Contains(red));
  EXPECT_FALSE(
      ColorExtent(Form->Surface(), List->ItemRect(1).Offset(10, 10), ColorToRGB(clHighlightText))
          .IsEmpty())
      << "the selected line in the highlight's text colour";
  EXPECT_EQ(FormPixel(10, 10), ColorToRGB(clBtnShadow)) << "the sunken frame";
}

TEST_F(PlatformListBox, AHandlerMayDestroyTheListThatChanged) {
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  // The selection starts at item 0, and each change leads to another one: 1, 2, 7 and 4. So
  // OnClick is certain to be due and the list is destroyed on the way.
  const Case cases[] = {
      {"a press", [this] { ClickRow(1); }},
      {"a drag",
       [this] {
         // Item 0 is already selected, so this press raises nothing and the list survives it. It
         // goes during the move, and the release then arrives with the list gone.
         Headless->MouseDown(*Form, mbLeft, Row(0).X, Row(0).Y);
         Headless->MouseMove(*Form, Row(2).X, Row(2).Y);
         Headless->MouseUp(*Form, mbLeft, Row(2).X, Row(2).Y);
       }},
      {"a key", [this] { Headless->PressKey(*Form, VK_END); }},
      {"a letter", [this] { Headless->TypeText(*Form, "d"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the first round this destroys the fixture's list; later List is null here, and deleting
    // null does nothing.
    delete List;
    List = new TListBox(Form);
    List->SetParent(Form);
    List->SetBounds(10, 10, 100, kRows * List->ItemHeight() + 2 * TListBox::FrameWidth);
    List->SetItems(kItems);
    // Selected from code, which raises no event; the handlers are assigned further down in any
    // case.
    List->SetItemIndex(0);
    ASSERT_TRUE(List->SetFocus());
    // The reference becomes false once the list is destroyed, which List itself could not tell.
    const TComponentRef<TListBox> alive(List);
    // OnClick is the first of the two events, so the list must notice that it is gone and not go
    // on to OnChange. An entry in the log would show that it did.
    List->OnClick = [this](TObject*) { delete List; };
    List->OnChange = [this](TObject*) { Log.push_back("change after all"); };
    c.change();
    EXPECT_FALSE(alive);
    EXPECT_TRUE(Log.empty());
    // Keeps the next round and the teardown from meeting a pointer to a destroyed list.
    List = nullptr;
    Advance(1000);
  }
}

TEST_F(PlatformListBox, AScreenReaderReadsAListNamedByItsSelection) {
  TAccessible info;
  List->DescribeAccessible(info);
  EXPECT_STREQ(AccessibleRoleName(info.Role), "list");
  EXPECT_EQ(info.Name, "");
  EXPECT_TRUE(info.States.Contains(asFocusable));
  // What was announced while the list was built is dropped, so the count below is about the click.
  Headless->Announcements.clear();
  ClickRow(2);
  // Started afresh, so the name found below cannot be left over from the first description.
  info = {};
  List->DescribeAccessible(info);
  EXPECT_EQ(info.Name, "Charlie");
  const TRecordedAnnouncement named{List->Name(), acName};
  // Just the change of name is counted, exactly once; the click may announce other things too,
  // such as the focus.
  EXPECT_EQ(std::count(Headless->Announcements.begin(), Headless->Announcements.end(), named), 1);
}

// A form with both controls, written as the writer writes it: read and written again, it is the
// same text.
TEST_F(PlatformListBox, AFormDescriptionReadsAndWritesBackTheSame) {
  // The reader makes controls from the class names in the text, so both classes have to be
  // registered before it is loaded.
  RegisterClass<TListBox>("TListBox");
  RegisterClass<TComboBox>("TComboBox");
  // The result is compared character by character, so the order of the properties counts too. In
  // Items a doubled quote is one apostrophe and #13#10 ends a line; two of them in a row give an
  // empty item, hence three items with "Third" at 2.
  const std::string text =
      "object Form1: TForm\n"
      "  Left = 0\n"
      "  Top = 0\n"
      "  Width = 300\n"
      "  Height = 200\n"
      "  Font.Charset = DEFAULT_CHARSET\n"
      "  Font.Color = clWindowText\n"
      "  Font.Height = -11\n"
      "  Font.Name = 'MS Sans Serif'\n"
      "  Font.Style = []\n"
      "  PixelsPerInch = 96\n"
      "  TextHeight = 13\n"
      "  object List1: TListBox\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 120\n"
      "    Height = 80\n"
      "    Hint = 'Pick one'\n"
      "    Color = clYellow\n"
      "    Font.Charset = DEFAULT_CHARSET\n"
      "    Font.Color = clBlue\n"
      "    Font.Height = -13\n"
      "    Font.Name = 'MS Sans Serif'\n"
      "    Font.Style = [fsBold]\n"
      "    Items = 'Don''t'#13#10#13#10'Third'\n"
      "    ItemIndex = 2\n"
      "    ParentFont = False\n"
      "    TabOrder = 0\n"
      "    OnChange = Changed\n"
      "  end\n"
      "  object Combo1: TComboBox\n"
      "    Left = 140\n"
      "    Top = 8\n"
      "    Width = 145\n"
      "    Height = 21\n"
      "    Items = 'One'#13#10'Two'\n"
      "    ItemIndex = 1\n"
      "    TabOrder = 1\n"
      "  end\n"
      "end\n";
  auto* form = new TForm(Application);
  // The text names the handler as Changed, so the form has to know a method of that name before
  // loading. The name is also what is written back.
  form->PublishMethod<TNotifyEvent>("Changed", [](TObject*) {});
  form->LoadDescription(text);
  auto* list = dynamic_cast<TListBox*>(form->FindComponent("List1"));
  auto* combo = dynamic_cast<TComboBox*>(form->FindComponent("Combo1"));
  ASSERT_NE(list, nullptr);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(list->Items(), (std::vector<std::string>{"Don't", "", "Third"}));
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(list->Font().Color, clBlue);
  EXPECT_EQ(combo->Text(), "Two");
  EXPECT_EQ(WriteComponent(*form), text);
}

TEST_F(PlatformListBox, AnItemIndexReadBeforeTheItemsIsKeptAndOneBeyondThemIsNone) {
  RegisterClass<TListBox>("TListBox");
  struct Case {
    const char* props;
    int index;
  };
  // In the first case the index comes before there are any items and has to wait for them. In the
  // second, 2 is beyond two items and gives -1. In the third a lone #10 or #13 also ends a line,
  // so there are three items and 2 is valid.
  const Case cases[] = {{"    ItemIndex = 1\n    Items = 'a'#13#10'b'\n", 1},
                        {"    Items = 'a'#13#10'b'\n    ItemIndex = 2\n", -1},
                        {"    Items = 'a'#10'b'#13'c'\n    ItemIndex = 2\n", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.props);
    auto* form = new TForm(Application);
    form->LoadDescription(std::string("object Form1: TForm\n  object L: TListBox\n") + c.props +
                          "  end\nend\n");
    EXPECT_EQ(static_cast<TListBox*>(form->FindComponent("L"))->ItemIndex(), c.index);
    // The form would otherwise stay with the Application, and the next round loads another of the
    // same name.
    delete form;
  }
}

}  // namespace
