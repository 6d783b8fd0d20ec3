// Input reaches only a button in reach: one hidden, on a hidden or disabled panel, taken off its
// panel, moved to another form or on a hidden form takes no key and no click of assistive
// technology, and a mouse press or a held Space it had ends with its look at rest and no click.

#include <functional>

#include "BtnAniProbe.h"

namespace {

class BtnAniReach : public BtnAniTest {
 protected:
  void SetUp() override {
    BtnAniTest::SetUp();
    Panel = new TPanel(Form);
    Panel->SetParent(Form);
    Panel->SetBounds(40, 20, 80, 50);
    // Under the panel, where the button lies: revealed when the panel goes.
    Below = NewButton(bbBtn, LookCount(bbBtn), 50, 30);
    Button = NewButton(bbBtn, LookCount(bbBtn), 10, 10, Panel);
    Log.Attach(Button, "B");
    Log.Attach(Below, "below");
    Other = new TForm(Application);
    Other->SetClientSize(100, 50);
    Other->Show();
    Settle();
    Log.Take();
  }

  // Each way out of reach, and the way back.
  struct Way {
    const char* name;
    std::function<void()> away, back;
    // Out of reach of every form, not only of the one the input came from.
    bool everywhere = true;
  };
  std::vector<Way> Ways() {
    return {
        {"the button hidden", [this] { Button->SetVisible(false); },
         [this] { Button->SetVisible(true); }},
        {"its panel hidden", [this] { Panel->SetVisible(false); },
         [this] { Panel->SetVisible(true); }},
        {"its panel disabled", [this] { Panel->SetEnabled(false); },
         [this] { Panel->SetEnabled(true); }},
        {"taken off its panel", [this] { Button->SetParent(nullptr); },
         [this] { Button->SetParent(Panel); }},
        {"moved to another form", [this] { Button->SetParent(Other); },
         [this] { Button->SetParent(Panel); }, false},
        {"its panel moved to another form", [this] { Panel->SetParent(Other); },
         [this] { Panel->SetParent(Form); }, false},
        {"its form hidden", [this] { Form->Hide(); }, [this] { Form->Show(); }},
    };
  }
  // The log without entries and exits.
  Lines Presses() {
    Lines out;
    for (const std::string& l : Log.Take())
      if (!l.ends_with(" enter") && !l.ends_with(" leave")) out.push_back(l);
    return out;
  }
  // Where the button lies on the form while it is in reach.
  static constexpr int kX = 55, kY = 35;

  TPanel* Panel = nullptr;
  TBtnAniProbe* Button = nullptr;
  TBtnAniProbe* Below = nullptr;
  TForm* Other = nullptr;
};

TEST_F(BtnAniReach, AMousePressEndsWithoutAClickWhenItsButtonGoesOutOfReach) {
  for (const Way& way : Ways()) {
    SCOPED_TRACE(way.name);
    Headless->MouseMove(*Form, kX, kY);
    Headless->MouseDown(*Form, mbLeft, kX, kY);
    ASSERT_EQ(Button->Frame(), plPressed);
    way.away();
    Settle();
    EXPECT_FALSE(Button->FPressed);
    EXPECT_EQ(Button->Frame(), plResting) << "the pressed look goes";
    EXPECT_EQ(Application->MouseCapture(), nullptr);
    Headless->MouseUp(*Form, mbLeft, kX, kY);
    EXPECT_EQ(Presses(), (Lines{"B down"})) << "the release reaches nobody, the one below neither";
    MoveAway();
    way.back();
    Settle();
    EXPECT_EQ(Shown(Button), FrameColor(plResting));
    Advance(TApplication::DoubleClickTime + 1);
    ClickOn(Button);
    EXPECT_EQ(Presses(), (Lines{"B down", "B up", "B click"})) << "back in reach, it works";
    MoveAway();
    Advance(TApplication::DoubleClickTime + 1);
  }
}

TEST_F(BtnAniReach, AHeldSpaceEndsWithoutAClickWhenItsButtonGoesOutOfReach) {
  for (const Way& way : Ways()) {
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(Button->SetFocus());
    Headless->KeyDown(*Form, VK_SPACE);
    ASSERT_EQ(Button->Frame(), plPressed);
    way.away();
    Settle();
    EXPECT_FALSE(Button->FPressed);
    EXPECT_EQ(Button->Frame(), plResting) << "the pressed look goes";
    Headless->KeyUp(*Form, VK_SPACE);
    way.back();
    Settle();
    ASSERT_TRUE(Button->SetFocus());
    Headless->KeyUp(*Form, VK_SPACE);
    EXPECT_EQ(Log.Take(), Lines{}) << "no release clicks, there or back in reach";
    Headless->PressKey(*Form, VK_SPACE);
    EXPECT_EQ(Log.Take(), Lines{"B click"}) << "back in reach, it works";
  }
}

TEST_F(BtnAniReach, AKeyDoesNotReachAButtonThatTheFormsKeyHandlerPutOutOfReach) {
  Form->SetKeyPreview(true);
  // Enter and Space taken away as they go down, Space as it comes up.
  const struct {
    uint16_t key;
    bool onRelease;
  } keys[] = {{VK_RETURN, false}, {VK_SPACE, false}, {VK_SPACE, true}};
  for (const Way& way : Ways()) {
    for (const auto& k : keys) {
      SCOPED_TRACE(std::string(way.name) + ", key " + std::to_string(k.key) +
                   (k.onRelease ? " up" : " down"));
      ASSERT_TRUE(Button->SetFocus());
      (k.onRelease ? Form->OnKeyUp : Form->OnKeyDown) = [&way](TObject*, uint16_t&, TShiftState) {
        way.away();
      };
      Headless->PressKey(*Form, k.key);
      Form->OnKeyDown = Form->OnKeyUp = nullptr;
      EXPECT_EQ(Log.Take(), Lines{});
      EXPECT_FALSE(Button->FPressed);
      EXPECT_EQ(Button->Frame(), plResting);
      way.back();
      Settle();
    }
  }
}

TEST_F(BtnAniReach, AssistiveTechnologyCannotClickAButtonOutOfReach) {
  ASSERT_TRUE(Button->AccessibleClick());
  EXPECT_EQ(Log.Take(), Lines{"B click"});
  for (const Way& way : Ways()) {
    SCOPED_TRACE(way.name);
    way.away();
    EXPECT_EQ(Button->AccessibleClick(), !way.everywhere);
    EXPECT_EQ(Log.Take(), way.everywhere ? Lines{} : Lines{"B click"});
    way.back();
    EXPECT_TRUE(Button->AccessibleClick());
    EXPECT_EQ(Log.Take(), Lines{"B click"});
  }
}

TEST_F(BtnAniReach, ADisabledButtonKeepsItsPressOutOfReachAsItKeepsItInReach) {
  Headless->MouseMove(*Form, kX, kY);
  Headless->MouseDown(*Form, mbLeft, kX, kY);
  Button->SetEnabled(false);
  const int32_t frame = Button->Frame();
  Panel->SetVisible(false);
  Settle();
  EXPECT_TRUE(Button->FPressed) << "only a release that reaches it enabled ends the press";
  EXPECT_EQ(Button->Frame(), frame);
  Headless->MouseUp(*Form, mbLeft, kX, kY);
  EXPECT_TRUE(Button->FPressed);
  EXPECT_EQ(Presses(), (Lines{"B down"}));
}

}  // namespace
