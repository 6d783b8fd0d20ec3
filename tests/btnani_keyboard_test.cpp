// The button from the keyboard: Space and Enter click through the code of the mouse (the same
// frames, group update, sound and OnClick, without the mouse events), the arrows select along the
// group, TabStop.

#include <functional>

#include "BtnAniProbe.h"

namespace {

// Frame changes of the buttons (b0, b1, ...), their clicks and mouse events and the sounds, in
// the order they came.
class TClickRecord {
 public:
  // Empties the log first, so what came before the record was made is left out. The handlers
  // capture this, so the record must stay at its address while the buttons can raise events. They
  // replace any handlers the buttons had.
  TClickRecord(THeadlessBackend*& backend, const std::vector<TBtnAni*>& buttons) : FLog(backend) {
    FLog.Take();
    for (size_t i = 0; i < buttons.size(); ++i) {
      TBtnAni* b = buttons[i];
      const std::string name = "b" + std::to_string(i);
      b->OnChangeFrame = [this, b, name](TObject*) {
        // Reads the frame when the event comes, so a line shows the frame just changed to.
        FLog.Add(name + " frame " + std::to_string(b->Frame()));
      };
      b->OnClick = [this, name](TObject*) { FLog.Add(name + " click"); };
      b->OnMouseDown = [this, name](TObject*, TMouseButton, TShiftState, int, int) {
        FLog.Add(name + " mouse down");
      };
      b->OnMouseUp = [this, name](TObject*, TMouseButton, TShiftState, int, int) {
        FLog.Add(name + " mouse up");
      };
    }
  }
  // Drains the log even when it filters: mouse lines left out of the result are gone too. The
  // spaces in " mouse " match "b0 mouse down" but leave "sound click.wav" and "b0 click" alone.
  Lines Take(bool withMouseEvents) {
    Lines out;
    for (const std::string& l : FLog.Take())
      if (withMouseEvents || l.find(" mouse ") == std::string::npos) out.push_back(l);
    return out;
  }

 private:
  // The handlers above add no sound lines; those come from the log itself, which interleaves them
  // with the buttons' events.
  TBtnLog FLog;
};

class BtnAniKeyboard : public BtnAniTest {
 public:
  // count buttons of a type side by side, 30 pixels apart, with the click sound.
  std::vector<TBtnAni*> Row(TBtnAniType type, int count, int group) {
    std::vector<TBtnAni*> row;
    for (int i = 0; i < count; ++i) {
      // Lefts run 10, 40, 70 and so on, all in one row.
      auto* b = NewButton(type, LookCount(type), 10 + 30 * i, 10);
      b->SetSndOnClicking(TempPath("click.wav"));
      b->SetGroupIndex(group);
      row.push_back(b);
    }
    return row;
  }
  // Sends no move before the press, so the expected lists hold no hover frame and can be compared
  // with the keyboard's.
  void MouseClick(TBtnAni* b) {
    const TPoint o = b->FormOrigin();
    Headless->MouseDown(*Form, mbLeft, o.X + 15, o.Y + 5);
    Headless->MouseUp(*Form, mbLeft, o.X + 15, o.Y + 5);
  }
  // The key goes to the form, which hands it to whatever has the focus; a caller wanting a certain
  // button must focus it first.
  void PressAndRelease(uint16_t key) {
    Headless->KeyDown(*Form, key);
    Headless->KeyUp(*Form, key);
  }
};

TEST_F(BtnAniKeyboard, SpaceAndEnterClickAsTheMouseDoes) {
  struct Case {
    const char* name;
    TBtnAniType type;
    int count, group;
    // Run before the click; the click goes to button 1 (button 0 when there is one).
    std::function<void(std::vector<TBtnAni*>&)> before;
    // The lines of a mouse click without its mouse events. Enter must give the same, and so must
    // Space on a push button.
    Lines expected;
    // A check box under Space: what shows while it is held (the pressed look), then what its
    // release does (the look ends, then the mouse's press). Otherwise Space is as the mouse.
    Lines spaceHeld = {}, spaceReleased = {};
  };
  // Each case's before is called unconditionally, and calling an empty std::function throws, so
  // cases without preparation pass this one.
  const auto none = [](std::vector<TBtnAni*>&) {};
  // In the grouped push button case, b1 shows 1 as pressed and 3 as released; then the group
  // update puts b2 back to 3 and b1 to 1, its down look. Only after that come the sound and the
  // click.
  const std::vector<Case> cases{
      {"push button",
       bbBtn,
       1,
       0,
       none,
       {"b0 frame 1", "b0 frame 3", "sound click.wav", "b0 click"}},
      {"check box (a new one shows frame 3 already)",
       bbChkBox,
       1,
       0,
       none,
       {"sound click.wav", "b0 click"},
       {"b0 frame 1"},
       {"b0 frame 0", "b0 frame 3", "sound click.wav", "b0 click"}},
      {"push button in a group: it goes down, the down one goes up",
       bbBtn,
       3,
       1,
       [](std::vector<TBtnAni*>& r) { static_cast<TBtnAniProbe*>(r[2])->SetDown(true); },
       {"b1 frame 1", "b1 frame 3", "b2 frame 3", "b1 frame 1", "sound click.wav", "b1 click"}},
      {"check box in a group: it is checked, the checked one unchecked",
       bbChkBox,
       3,
       1,
       [](std::vector<TBtnAni*>& r) { r[0]->SetChecked(true); },
       {"b0 frame 0", "b1 frame 3", "sound click.wav", "b1 click"},
       {"b1 frame 1"},
       {"b1 frame 0", "b0 frame 0", "b1 frame 3", "sound click.wav", "b1 click"}},
      {"a lone member of a group toggles",
       bbBtn,
       1,
       2,
       none,
       {"b0 frame 1", "b0 frame 3", "b0 frame 1", "sound click.wav", "b0 click"}},
      {"the selected member of a group ignores it",
       bbBtn,
       3,
       1,
       [](std::vector<TBtnAni*>& r) { r[1]->SetDown(true); },
       {}},
  };
  for (const Case& c : cases) {
    for (uint16_t key : {VK_SPACE, VK_RETURN}) {
      SCOPED_TRACE(std::string(c.name) + (key == VK_SPACE ? ", Space" : ", Enter"));
      Lines byMouse, held, released;
      // The mouse goes first, so byMouse is filled when the keyboard pass ends. Each pass rebuilds
      // the fixture, since a click leaves buttons down or checked and would change what the next
      // one does.
      for (bool mouse : {true, false}) {
        TearDown();
        SetUp();
        std::vector<TBtnAni*> row = Row(c.type, c.count, c.group);
        c.before(row);
        TBtnAni* target = row[c.count > 1 ? 1 : 0];
        // Made after before has run, so the frames that the preparation changes are not recorded.
        TClickRecord record(Headless, row);
        if (mouse) {
          MouseClick(target);
          byMouse = record.Take(false);
        } else {
          ASSERT_TRUE(target->SetFocus());
          Headless->KeyDown(*Form, key);
          // Mouse events are kept here, so one raised by a key would make the comparison fail.
          held = record.Take(true);
          Headless->KeyUp(*Form, key);
          released = record.Take(true);
        }
      }
      EXPECT_EQ(byMouse, c.expected);
      if (key == VK_SPACE && c.type == bbChkBox) {
        EXPECT_EQ(held, c.spaceHeld) << "nothing changes before Space comes up";
        EXPECT_EQ(released, c.spaceReleased);
        continue;
      }
      // Joined because the keys need not act at the same moment: only the order of the lines
      // counts, not which of them came on the key's way down or up.
      held.insert(held.end(), released.begin(), released.end());
      EXPECT_EQ(held, byMouse) << "no mouse events, all else alike";
    }
  }
}

TEST_F(BtnAniKeyboard, SpaceShowsThePressedLookWhileHeldAndEndsWithoutAClickWhenTheFocusLeaves) {
  std::vector<TBtnAni*> row = Row(bbBtn, 2, 0);
  TClickRecord record(Headless, row);
  row[0]->SetFocus();
  Headless->KeyDown(*Form, VK_SPACE);
  // The last argument marks this as a repeat of the held key.
  Headless->KeyDown(*Form, VK_SPACE, {}, true);
  Advance(500);
  EXPECT_EQ(Shown(row[0]), FrameColor(plPressed));
  EXPECT_EQ(record.Take(true), Lines{"b0 frame 1"}) << "the key's repeats press nothing more";
  Headless->KeyUp(*Form, VK_SPACE);
  EXPECT_EQ(Shown(row[0]), FrameColor(plResting));
  EXPECT_EQ(record.Take(true), (Lines{"b0 frame 3", "sound click.wav", "b0 click"}));

  // Tab takes the focus while Space is down, so the release goes to row[1], which never got the
  // press.
  Headless->KeyDown(*Form, VK_SPACE);
  Headless->PressKey(*Form, VK_TAB);
  EXPECT_EQ(Form->ActiveControl(), row[1]);
  Headless->KeyUp(*Form, VK_SPACE);
  EXPECT_EQ(record.Take(true), (Lines{"b0 frame 1", "b0 frame 3"}))
      << "no click on either button: the release came to one that saw no press";
  EXPECT_FALSE(static_cast<TBtnAniProbe*>(row[0])->FPressed);
}

TEST_F(BtnAniKeyboard, ACheckBoxHeldBySpaceShowsThePressedLookAndChangesAsSpaceComesUp) {
  std::vector<TBtnAni*> row = Row(bbChkBox, 2, 0);
  row[0]->SetChecked(true);
  TClickRecord record(Headless, row);
  row[0]->SetFocus();
  Headless->KeyDown(*Form, VK_SPACE);
  Headless->KeyDown(*Form, VK_SPACE, {}, true);
  Advance(500);
  EXPECT_EQ(Shown(row[0]), FrameColor(ckCheckedHighlighted));
  EXPECT_TRUE(row[0]->Checked());
  // Frame 4 is the pressed look of a checked box; further down the same box, then unchecked, shows
  // frame 1 instead.
  EXPECT_EQ(record.Take(true), Lines{"b0 frame 4"})
      << "held: the pressed look, no change, no sound, no click";
  Headless->KeyUp(*Form, VK_SPACE);
  EXPECT_FALSE(row[0]->Checked());
  EXPECT_EQ(Shown(row[0]), FrameColor(ckUnchecked));
  // Two steps: the pressed look ends at 3, still checked, then the change shows 0.
  EXPECT_EQ(record.Take(true), (Lines{"b0 frame 3", "b0 frame 0", "sound click.wav", "b0 click"}));

  Headless->KeyDown(*Form, VK_SPACE);
  Headless->PressKey(*Form, VK_TAB);
  EXPECT_EQ(Form->ActiveControl(), row[1]);
  Headless->KeyUp(*Form, VK_SPACE);
  EXPECT_EQ(record.Take(true), (Lines{"b0 frame 1", "b0 frame 0"}))
      << "the focus left while Space was held: the look comes back, nothing changes";
  EXPECT_FALSE(row[0]->Checked());
  EXPECT_FALSE(row[1]->Checked());
  EXPECT_FALSE(static_cast<TBtnAniProbe*>(row[0])->FPressed);

  row[1]->SetGroupIndex(1);
  // The record does not listen to the peer, so only row[1] can add lines about frames and clicks.
  auto* peer = NewButton(bbChkBox, LookCount(bbChkBox), 70, 10);
  peer->SetGroupIndex(1);
  row[1]->SetChecked(true);
  // Drops what checking row[1] logged. The focus is still on row[1] from the Tab above, so Space
  // goes there.
  record.Take(true);
  Headless->KeyDown(*Form, VK_SPACE);
  EXPECT_TRUE(record.Take(true).empty()) << "the checked member of a group ignores Space";
  Headless->KeyUp(*Form, VK_SPACE);
  EXPECT_TRUE(record.Take(true).empty());
  EXPECT_TRUE(row[1]->Checked());
}

TEST_F(BtnAniKeyboard, AFocusedButtonDisabledPassesTheFocusToTheNextOneWhichSpaceThenClicks) {
  std::vector<TBtnAni*> row = Row(bbBtn, 3, 0);
  // The first Tab lands on row[0], the second on row[1].
  Headless->PressKey(*Form, VK_TAB);
  Headless->PressKey(*Form, VK_TAB);
  ASSERT_EQ(Form->ActiveControl(), row[1]);
  TClickRecord record(Headless, row);
  row[1]->SetEnabled(false);
  // Checked with no time passed: the focus moves within SetEnabled itself.
  EXPECT_EQ(Form->ActiveControl(), row[2]);
  EXPECT_TRUE(row[2]->Focused());
  EXPECT_FALSE(row[1]->Focused());
  record.Take(true);
  PressAndRelease(VK_SPACE);
  EXPECT_EQ(record.Take(true), (Lines{"b2 frame 1", "b2 frame 3", "sound click.wav", "b2 click"}));
  Headless->PressKey(*Form, VK_TAB);
  EXPECT_EQ(Form->ActiveControl(), row[0]) << "Tab goes on from the button that has the focus";
}

TEST_F(BtnAniKeyboard, ArrowsMoveTheFocusAndTheSelectionAlongTheGroupWrappingAround) {
  struct Case {
    const char* name;
    TBtnAniType type;
    std::vector<uint16_t> keys;
    // Indexes into the row, one for each entry of keys. From button 0, right, down, right gives 1,
    // 2 and, wrapping, 0; left, up, left gives 2, 1, 0.
    std::vector<int> focus;  // after each key
  };
  const std::vector<Case> cases{
      {"push buttons, right and down", bbBtn, {VK_RIGHT, VK_DOWN, VK_RIGHT}, {1, 2, 0}},
      {"check boxes, left and up", bbChkBox, {VK_LEFT, VK_UP, VK_LEFT}, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::vector<TBtnAni*> row = Row(c.type, 3, 1);
    // Arrows that left their group could land here, and the focus check would fail.
    NewButton(c.type, 4, 10, 50)->SetGroupIndex(2);  // another group
    row[0]->SetFocus();
    for (size_t i = 0; i < c.keys.size(); ++i) {
      Headless->PressKey(*Form, c.keys[i]);
      TBtnAni* selected = row[c.focus[i]];
      EXPECT_EQ(Form->ActiveControl(), selected) << "after key " << i;
      // Exactly one member may be selected, and it is the focused one.
      for (TBtnAni* b : row)
        EXPECT_EQ(c.type == bbBtn ? b->Down() : b->Checked(), b == selected) << "after key " << i;
    }
  }
}

TEST_F(BtnAniKeyboard, ArrowsSkipMembersThatCannotTakeTheFocusAndDoNothingOutsideAGroup) {
  std::vector<TBtnAni*> row = Row(bbBtn, 4, 1);
  row[1]->SetEnabled(false);
  // With row[1] disabled and this one out of the tab sequence, the right arrow from row[0] must
  // pass both and reach row[3].
  static_cast<TBtnAniProbe*>(row[2])->SetTabStop(false);
  row[0]->SetFocus();
  Headless->PressKey(*Form, VK_RIGHT);
  EXPECT_EQ(Form->ActiveControl(), row[3]);
  EXPECT_TRUE(row[3]->Down());

  // Gets no group index, so the arrow has nowhere to go.
  auto* single = NewButton(bbBtn, 4, 10, 50);
  single->SetFocus();
  TClickRecord record(Headless, {single});
  Headless->PressKey(*Form, VK_RIGHT);
  EXPECT_EQ(Form->ActiveControl(), single);
  EXPECT_TRUE(record.Take(true).empty());
}

TEST_F(BtnAniKeyboard, TabStopIsStoredOnlyWhenOffAndKeepsAButtonOutOfTheTabSequence) {
  std::vector<TBtnAni*> row = Row(bbBtn, 3, 0);
  EXPECT_TRUE(row[0]->TabStop());
  EXPECT_EQ(StoredValue(*row[0], "TabStop"), "");
  // Together with the disabled row[2], this leaves row[0] alone in the sequence.
  row[1]->SetTabStop(false);
  EXPECT_EQ(StoredValue(*row[1], "TabStop"), "False");
  row[2]->SetEnabled(false);
  Lines focus;
  for (int i = 0; i < 3; ++i) {
    Headless->PressKey(*Form, VK_TAB);
    // "1" means the first button has the focus, "0" another control, "-" none, so a lost focus and
    // a wrong one read differently on failure.
    focus.push_back(Form->ActiveControl() ? std::to_string(row[0] == Form->ActiveControl()) : "-");
  }
  EXPECT_EQ(focus, (Lines{"1", "1", "1"})) << "only the first button is in the sequence";
  EXPECT_FALSE(row[2]->SetFocus()) << "a disabled button takes no focus";
}

}  // namespace
