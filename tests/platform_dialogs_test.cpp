// The message box's buttons: which answer each gives by mouse, keys and assistive technology,
// the default and the Escape answer of each set, the focus moving along the row, the row's
// layout and what a screen reader reads.

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include <BitmapControls/Dialogs.h>
#include "TestSupport.h"

using namespace bc;

using ::testing::ElementsAreArray;

namespace {

// Opens message boxes on the headless platform and answers them from inside while they are open,
// then compares the answer returned with the button chosen. Ask is the centre of it: it installs a
// callback, calls MessageDlg, which runs the callback on the open box, and passes the result back.
// Most checks on the box itself happen inside that callback, because the box is gone once the call
// returns. The layout checks build a box directly and never run it. The sets and the answer table
// here are shared by the tests.
constexpr TMsgDlgButtons kAll{mbYes, mbNo, mbOK, mbCancel};
constexpr TMsgDlgButtons kYesNoCancel{mbYes, mbNo, mbCancel};
constexpr TMsgDlgButtons kOkCancel{mbOK, mbCancel};
constexpr TMsgDlgButtons kYesNo{mbYes, mbNo};

const char* const kQuestion = "Save changes to x?";

// Pairs a button with the result expected from it. The letter key checks reuse it with mrNone for
// a key that should do nothing.
struct TAnswer {
  TMsgDlgBtn Button;
  int Result;
};
constexpr TAnswer kAnswers[] = {{mbYes, mrYes}, {mbNo, mrNo}, {mbOK, mrOk}, {mbCancel, mrCancel}};

std::vector<std::string> Captions(const TMessageBox& box) {
  std::vector<std::string> captions;
  // Walks the controls in their order on the box and skips those that are not dialog buttons. The
  // layout test uses the position in this list as a control index, which holds as long as the box
  // has buttons only.
  for (int i = 0; i < box.ControlCount(); ++i)
    if (auto* b = dynamic_cast<TDialogButton*>(box.Controls(i))) captions.push_back(b->Caption());
  return captions;
}

// The point is in the coordinates of the control's parent, so it can be passed straight to a click
// on the box.
TPoint Centre(const TControl& c) {
  return {c.Left() + c.Width() / 2, c.Top() + c.Height() / 2};
}

class PlatformDialogs : public HeadlessTest {
 protected:
  // Asks the question with these buttons and lets act answer the box while it is open; the
  // answer MessageDlg gave. A box act leaves unanswered is closed as its window would be.
  int Ask(TMsgDlgButtons buttons, const std::function<void(TMessageBox&)>& act) {
    // The callback holds act by reference, which is sound because MessageDlg returns before Ask
    // does. The cast to a reference throws if some other kind of form is shown.
    Headless->OnModal = [&act](TCustomForm& form) { act(dynamic_cast<TMessageBox&>(form)); };
    const int answer = MessageDlg(kQuestion, mtConfirmation, buttons);
    // Removed at once, so that a later modal form does not call through a reference to an act that
    // no longer exists.
    Headless->OnModal = nullptr;
    return answer;
  }
  void ClickOn(TMessageBox& box, const TControl& c) {
    const TPoint p = Centre(c);
    Headless->Click(box, p.X, p.Y);
  }
  // The focus rectangle inverts every other pixel one pixel inside the focused control: the
  // pixel at (1, 1) then differs from its neighbour on the button's plain face by exactly that.
  static bool ShowsFocus(const TMessageBox& box, const TControl& c) {
    // Reads pixels already painted, so callers update the box after moving the focus. Inverting
    // turns a face of C0C0C0 into 3F3F3F; two equal pixels, as on a button without the focus, can
    // never pass.
    const TColor dotted = box.Surface().Pixel(c.Left() + 1, c.Top() + 1);
    const TColor plain = box.Surface().Pixel(c.Left() + 2, c.Top() + 1);
    return dotted == (plain ^ 0xFFFFFF);
  }
};

TEST_F(PlatformDialogs, EachButtonAnswersItsResultByMouseByKeysAndByAssistiveTechnology) {
  struct TWay {
    const char* Name;
    std::function<void(TMessageBox&, TDialogButton&)> Choose;
  };
  // Moves the focus with key until it is on b, then presses choose.
  const auto keys = [this](uint16_t move, uint16_t choose) {
    // Move and choose are captured by copy, since this inner function is called long after the
    // outer one has returned.
    return [this, move, choose](TMessageBox& box, TDialogButton& b) {
      // Four moves are enough: no set has more than four buttons and the focus wraps, so each
      // button is at most three steps from the default.
      for (int i = 0; i < 4 && box.ActiveControl() != &b; ++i)
        Headless->PressKey(box, move);
      ASSERT_EQ(box.ActiveControl(), &b);
      Headless->PressKey(box, choose);
    };
  };
  const TWay ways[] = {
      {"click", [this](TMessageBox& box, TDialogButton& b) { ClickOn(box, b); }},
      {"Tab, Enter", keys(VK_TAB, VK_RETURN)},
      {"Right, Space", keys(VK_RIGHT, VK_SPACE)},
      {"Left, Enter", keys(VK_LEFT, VK_RETURN)},
      {"accessible click",
       [](TMessageBox&, TDialogButton& b) { EXPECT_TRUE(b.AccessibleClick()); }},
  };
  // The four sets hold 4 + 3 + 2 + 2 = 11 buttons, and each is chosen in five ways, so 55 boxes
  // are opened.
  for (TMsgDlgButtons set : {kAll, kYesNoCancel, kOkCancel, kYesNo})
    for (const TAnswer& a : kAnswers) {
      if (!set.Contains(a.Button)) continue;
      for (const TWay& way : ways) {
        SCOPED_TRACE(std::string(way.Name) + ", set " + std::to_string(set.Bits()) + ", button " +
                     std::to_string(a.Button));
        EXPECT_EQ(Ask(set,
                      [&](TMessageBox& box) {
                        // A failed assertion leaves only this callback, not the test. The box then
                        // closes as unanswered and the loop goes on to the next way.
                        ASSERT_NE(box.Button(a.Button), nullptr);
                        way.Choose(box, *box.Button(a.Button));
                        // The result is checked twice: here on the box, right after the choice,
                        // and outside as the value MessageDlg returns.
                        EXPECT_EQ(box.ModalResult(), a.Result) << "answered at once";
                      }),
                  a.Result);
      }
    }
}

TEST_F(PlatformDialogs, DefaultButtonEscapeCloseButtonAndLetterKeysPerSet) {
  struct TCase {
    TMsgDlgButtons Buttons;
    TMsgDlgBtn Default;
    int DefaultResult;
    // Escape, the window's close button and a box left unanswered.
    int CancelResult;
    // What Y and N answer; mrNone where they do nothing.
    int YKey, NKey;
  };
  // The default is the first button present in the order Yes, No, OK, Cancel. Escape gives Cancel
  // if the set has it, otherwise No, otherwise OK, so the set of No and OK answers No. Y and N
  // work only where their button exists. An empty set gets an OK button.
  const TCase cases[] = {
      {{}, mbOK, mrOk, mrOk, mrNone, mrNone},
      {{mbOK}, mbOK, mrOk, mrOk, mrNone, mrNone},
      {kOkCancel, mbOK, mrOk, mrCancel, mrNone, mrNone},
      {kYesNo, mbYes, mrYes, mrNo, mrYes, mrNo},
      {kYesNoCancel, mbYes, mrYes, mrCancel, mrYes, mrNo},
      {kAll, mbYes, mrYes, mrCancel, mrYes, mrNo},
      {{mbNo, mbOK}, mbNo, mrNo, mrNo, mrNone, mrNo},
      {{mbCancel}, mbCancel, mrCancel, mrCancel, mrNone, mrNone},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("set " + std::to_string(c.Buttons.Bits()));
    // This callback only looks and gives no answer, so the result is that of a box left
    // unanswered.
    const int unanswered = Ask(c.Buttons, [&](TMessageBox& box) {
      ASSERT_NE(box.Button(c.Default), nullptr);
      EXPECT_EQ(box.ActiveControl(), box.Button(c.Default));
      box.Update();
      EXPECT_TRUE(ShowsFocus(box, *box.Button(c.Default))) << "the default shows its focus";
    });
    EXPECT_EQ(unanswered, c.CancelResult);
    EXPECT_EQ(Headless->Boxes.back().Buttons, c.Buttons.Empty() ? TMsgDlgButtons{mbOK} : c.Buttons);
    EXPECT_EQ(Ask(c.Buttons, [&](TMessageBox& box) { Headless->PressKey(box, VK_RETURN); }),
              c.DefaultResult);
    EXPECT_EQ(Ask(c.Buttons, [&](TMessageBox& box) { Headless->PressKey(box, VK_ESCAPE); }),
              c.CancelResult);
    EXPECT_EQ(Ask(c.Buttons, [&](TMessageBox& box) { Headless->CloseWindow(box); }),
              c.CancelResult);
    // The value Ask returns is ignored on purpose: where the letter does nothing the box still
    // closes with its cancel answer, so only ModalResult inside the callback tells whether the key
    // worked.
    for (const TAnswer& letter : {TAnswer{mbYes, c.YKey}, TAnswer{mbNo, c.NKey}})
      Ask(c.Buttons, [&](TMessageBox& box) {
        const uint16_t key = letter.Button == mbYes ? 'Y' : 'N';
        // Wherever the focus is.
        Headless->PressKey(box, VK_TAB);
        Headless->PressKey(box, key);
        EXPECT_EQ(box.ModalResult(), letter.Result) << static_cast<char>(key);
      });
  }
  // The one-button boxes of messages and errors answer OK whichever way they are closed.
  Headless->OnModal = [this](TCustomForm& box) { Headless->CloseWindow(box); };
  EXPECT_EQ(ShowMessageBox("Disk full", "Copy", mtError), mrOk);
  EXPECT_EQ(Headless->Boxes.back().Buttons, TMsgDlgButtons{mbOK});
  Headless->OnModal = nullptr;
  // Only the fixture's own form may remain.
  EXPECT_EQ(TCustomForm::AllForms().size(), 1u) << "every box is gone";
}

TEST_F(PlatformDialogs, TabShiftTabAndArrowsMoveTheFocusAlongTheRowAndWrap) {
  struct TStep {
    uint16_t Key;
    TShiftState Shift;
    TMsgDlgBtn Focused;
  };
  // The steps form one chain, each starting where the last one ended, beginning on Yes as the
  // default. Tab four times passes No, OK and Cancel and wraps to Yes; Shift+Tab from there wraps
  // back to Cancel. The chain ends on OK, which Space then presses, hence mrOk. Inserting a step
  // changes the expected button of those after it.
  const TStep steps[] = {
      {VK_TAB, {}, mbNo},
      {VK_TAB, {}, mbOK},
      {VK_TAB, {}, mbCancel},
      {VK_TAB, {}, mbYes},
      {VK_TAB, {ssShift}, mbCancel},
      {VK_LEFT, {}, mbOK},
      {VK_LEFT, {}, mbNo},
      {VK_RIGHT, {}, mbOK},
      {VK_RIGHT, {}, mbCancel},
      {VK_RIGHT, {}, mbYes},
      {VK_LEFT, {}, mbCancel},
      {VK_TAB, {ssShift}, mbOK},
  };
  EXPECT_EQ(Ask(kAll,
                [&](TMessageBox& box) {
                  for (const TStep& s : steps) {
                    SCOPED_TRACE("key " + std::to_string(s.Key) + " to button " +
                                 std::to_string(s.Focused));
                    Headless->PressKey(box, s.Key, s.Shift);
                    ASSERT_EQ(box.ModalResult(), mrNone) << "moving the focus answers nothing";
                    ASSERT_EQ(box.ActiveControl(), box.Button(s.Focused));
                    // Paints the moved focus before its pixels are read below.
                    box.Update();
                    // Looks at all four buttons, so a focus rectangle left behind on the previous
                    // one is caught as well.
                    for (const TAnswer& a : kAnswers)
                      EXPECT_EQ(ShowsFocus(box, *box.Button(a.Button)), a.Button == s.Focused)
                          << "focus look on button " << a.Button;
                  }
                  Headless->PressKey(box, VK_SPACE);
                }),
            mrOk);
}

TEST_F(PlatformDialogs, PressedLookOnlyWhileHeldOnTheButtonAndAReleaseOffItAnswersNothing) {
  EXPECT_EQ(Ask(kYesNo,
                [&](TMessageBox& box) {
                  TDialogButton& no = *box.Button(mbNo);
                  // The second point keeps the same x but lies five pixels above the button, so
                  // moving there leaves the button while the mouse is still held.
                  const TPoint on = Centre(no), off{on.X, no.Top() - 5};
                  // Returns the button's own state and checks on each call that assistive
                  // technology is told the same.
                  const auto pressed = [&no] {
                    TAccessible info;
                    no.DescribeAccessible(info);
                    EXPECT_EQ(info.States.Contains(asPressed), no.Down());
                    return no.Down();
                  };
                  Headless->MouseDown(box, mbLeft, on.X, on.Y);
                  EXPECT_TRUE(pressed());
                  EXPECT_EQ(box.ActiveControl(), &no) << "a press takes the focus";
                  Headless->MouseMove(box, off.X, off.Y);
                  EXPECT_FALSE(pressed());
                  Headless->MouseMove(box, on.X, on.Y);
                  EXPECT_TRUE(pressed());
                  // The pointer leaves once more before the release, so the press ends off the
                  // button and is abandoned.
                  Headless->MouseMove(box, off.X, off.Y);
                  Headless->MouseUp(box, mbLeft, off.X, off.Y);
                  EXPECT_FALSE(pressed());
                  EXPECT_EQ(box.ModalResult(), mrNone);
                  // A press beside every button answers nothing either.
                  Headless->Click(box, 2, 2);
                  EXPECT_EQ(box.ModalResult(), mrNone);
                  ClickOn(box, no);
                }),
            mrNo);
}

TEST_F(PlatformDialogs, ButtonsStandInOrderInARowCentredInsideTheBoxWithoutOverlap) {
  struct TCase {
    TMsgDlgButtons Buttons;
    std::string Text;
    std::vector<std::string> Captions;
  };
  // Some sets are written out of order to show that the row's order does not depend on it. The
  // short text leaves the width to the buttons, while sixty wide letters make the text the wider
  // part.
  const TCase cases[] = {
      {{}, "?", {"OK"}},
      {{mbCancel, mbOK}, "?", {"OK", "Cancel"}},
      {{mbCancel, mbNo, mbYes}, kQuestion, {"Yes", "No", "Cancel"}},
      {kAll, "?", {"Yes", "No", "OK", "Cancel"}},
      {kAll, std::string(60, 'W'), {"Yes", "No", "OK", "Cancel"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text + ", set " + std::to_string(c.Buttons.Bits()));
    TMessageBox box(c.Text, "Confirm", mtConfirmation, c.Buttons);
    EXPECT_THAT(Captions(box), ElementsAreArray(c.Captions));
    // A separate canvas with the box's font measures the text and labels without touching the
    // box's surface.
    TCanvas measure;
    measure.Font = box.Font;
    EXPECT_GT(box.ClientWidth(), measure.TextWidth(c.Text)) << "the text fits";
    // A copy of the size before the box is widened; the last check in the loop adds the 100 pixels
    // to it by hand.
    const TRect client = box.ClientRect();
    int leftGap = -1, rightGap = -1;
    const TControl* previous = nullptr;
    for (int i = 0; i < box.ControlCount(); ++i) {
      const TControl& b = *box.Controls(i);
      const TRect r = b.BoundsRect();
      // Cutting a rectangle to the client area leaves it unchanged only if it lies wholly inside.
      EXPECT_EQ(r.Intersection(client), r) << "inside the box";
      EXPECT_GT(r.Width(), measure.TextWidth(Captions(box)[i])) << "the label fits";
      if (previous) {
        EXPECT_EQ(r.Top, previous->Top()) << "one row";
        EXPECT_GT(r.Left, previous->Left() + previous->Width()) << "apart";
      } else {
        leftGap = r.Left;
      }
      // Overwritten for each button, so after the loop it belongs to the last one. Likewise
      // previous then points to the last button.
      rightGap = client.Right - r.Right;
      previous = &b;
    }
    EXPECT_GT(leftGap, 0);
    // One pixel of difference is allowed, because an odd remainder cannot be split evenly.
    EXPECT_NEAR(leftGap, rightGap, 1) << "centred";
    EXPECT_GT(client.Bottom, previous->Top() + previous->Height()) << "above the bottom edge";
    // A window resized by its user keeps the row centred.
    box.SetClientSize(box.ClientWidth() + 100, box.ClientHeight() + 20);
    EXPECT_NEAR(box.Controls(0)->Left(),
                client.Right + 100 - box.Controls(box.ControlCount() - 1)->BoundsRect().Right, 1);
  }
  // No OK button, no OK rectangle; with one, the rectangle is its.
  EXPECT_TRUE(TMessageBox("?", "", mtConfirmation, kYesNo).OkButtonRect().IsEmpty());
  // Built without naming any buttons, which gives it an OK button.
  TMessageBox ok("?", "", mtInformation);
  EXPECT_EQ(ok.OkButtonRect(), ok.Button(mbOK)->BoundsRect());
}

TEST_F(PlatformDialogs, ScreenReaderReadsTheQuestionAndEachButtonAndClicksThem) {
  EXPECT_EQ(Ask(kYesNoCancel,
                [&](TMessageBox& box) {
                  const TAccessibleNode tree = AccessibleTree(box);
                  EXPECT_EQ(tree.Info.Role, arFrame);
                  // MessageDlg was given no caption, so this title comes from the message type;
                  // the question itself is read as the description.
                  EXPECT_EQ(tree.Info.Name, "Confirm");
                  EXPECT_EQ(tree.Info.Description, kQuestion);
                  std::vector<std::string> names;
                  for (const TAccessibleNode& child : tree.Children) {
                    EXPECT_EQ(child.Info.Role, arPushButton);
                    EXPECT_TRUE(ClickOffered(child.Info)) << child.Info.Name;
                    EXPECT_TRUE(child.Info.States.Contains(asFocusable));
                    // The list of names is empty only for the first child, so Yes must have the
                    // focus and the others must not. The name has to be added after this check.
                    EXPECT_EQ(child.Info.States.Contains(asFocused), names.empty())
                        << "the default has the focus";
                    names.push_back(child.Info.Name);
                  }
                  EXPECT_THAT(names, ElementsAreArray({"Yes", "No", "Cancel"}));
                  // Stops here if the count is wrong, since the children are indexed below.
                  ASSERT_EQ(tree.Children.size(), 3u);
                  // A button hidden under the reader's click offers none and answers nothing.
                  tree.Children[2].Control->SetVisible(false);
                  EXPECT_FALSE(tree.Children[2].Control->AccessibleClick());
                  EXPECT_EQ(box.ModalResult(), mrNone);
                  // Child 1 is No. An unanswered box of this set would give Cancel, so the mrNo
                  // expected outside can only come from this click.
                  EXPECT_TRUE(tree.Children[1].Control->AccessibleClick());
                }),
            mrNo);
}

}  // namespace
