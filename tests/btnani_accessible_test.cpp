// What a screen reader reads of buttons and other controls beside the demonstration's: the hint
// split into name and description, groups as radio buttons, and the action "click" offered only
// where a click can happen.

#include <functional>
#include <memory>

#include <BitmapControls/Accessible.h>
#include <BitmapControls/BtnAni.h>
#include <BitmapControls/Image.h>
#include <BitmapControls/Label.h>
#include "TestSupport.h"

namespace {

// Form and the helpers are public because the case lambdas reach them through a BtnAniAccessible
// reference, and C++ does not let a derived test class use inherited protected members that way.
class BtnAniAccessible : public HeadlessTest {
 public:
  using HeadlessTest::Form;
  TBtnAni* Button(TWinControl* parent, const std::string& name, TBtnAniType type = bbBtn,
                  int32_t group = 0) {
    auto* b = new TBtnAni(Form);
    b->SetName(name);
    b->SetBtnType(type);
    b->SetGroupIndex(group);
    // The parent is set last, so the type and the group index are already in place when the button
    // comes to stand beside its peers.
    b->SetParent(parent);
    return b;
  }
  TPanel* Panel(const std::string& name) {
    auto* p = new TPanel(Form);
    p->SetName(name);
    p->SetParent(Form);
    return p;
  }
  // Each call fills a fresh description, a snapshot that does not follow later changes; the tests
  // describe a control again after changing it.
  static TAccessible Describe(const TControl& c) {
    TAccessible info;
    c.DescribeAccessible(info);
    return info;
  }
  // The announcements since the last call, as "component change".
  std::vector<std::string> Told() {
    // Reading empties the backend's list, so a call whose result is dropped serves to discard what
    // the setup announced.
    std::vector<std::string> told;
    for (const TRecordedAnnouncement& a : Headless->Announcements)
      told.push_back(a.Component + " " + AccessibleChangeName(a.Change));
    Headless->Announcements.clear();
    return told;
  }
};

using Lines = std::vector<std::string>;

// The hint is split at its first bar alone, so "a|b|c" gives the name "a" and the description
// "b|c". Where a control has a better source for its name, as the label has its caption, the hint
// supplies just the description.
TEST_F(BtnAniAccessible, TheNameIsTheHintsShortPartAndTheDescriptionItsLongPart) {
  struct Case {
    const char* name;
    std::function<TControl*(BtnAniAccessible&)> make;
    const char *hint, *accessibleName, *description;
  };
  const auto button = [](BtnAniAccessible& t) { return t.Button(t.Form, "Btn"); };
  const std::vector<Case> cases{
      {"both parts", button, "B1 hint|the long part of B1", "B1 hint", "the long part of B1"},
      {"a short part only", button, "Play", "Play", ""},
      {"the long part only: the component name stands in", button, "|the long part", "Btn",
       "the long part"},
      {"a second bar belongs to the long part", button, "a|b|c", "a", "b|c"},
      {"an animation",
       [](BtnAniAccessible& t) {
         auto* a = new TImageAni(t.Form);
         a->SetParent(t.Form);
         return a;
       },
       "Film|Plays the film", "Film", "Plays the film"},
      {"an image",
       [](BtnAniAccessible& t) {
         auto* i = new TImage(t.Form);
         i->SetParent(t.Form);
         return i;
       },
       "Picture|A picture of the sea", "Picture", "A picture of the sea"},
      {"a label keeps its caption as its name",
       [](BtnAniAccessible& t) {
         auto* l = new TLabel(t.Form);
         l->SetParent(t.Form);
         l->SetCaption("Volume");
         return l;
       },
       "Loudness|How loud the sounds are", "Volume", "How loud the sounds are"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TControl* control = c.make(*this);
    control->SetHint(c.hint);
    const TAccessible info = Describe(*control);
    EXPECT_EQ(info.Name, c.accessibleName);
    EXPECT_EQ(info.Description, c.description);
    // The button cases all use the name "Btn" on the same form, so each control goes before the
    // next is made.
    delete control;
  }
}

TEST_F(BtnAniAccessible, ACheckBoxsHintsFollowItsCheckAndAreAnnouncedAsItsName) {
  TBtnAni* box = Button(Form, "Box", bbChkBox);
  box->SetHintOn("Sound on|Click to silence the buttons");
  box->SetHintOff("Sound off|Click to hear the buttons");
  // Without this the list compared at the end would also hold whatever making the box and setting
  // its hints announced.
  Told();
  box->SetChecked(true);
  TAccessible info = Describe(*box);
  EXPECT_EQ(info.Name, "Sound on");
  EXPECT_EQ(info.Description, "Click to silence the buttons");
  // Unchecking swaps in the other hint, so the accessible name changes along with the state:
  // "states" is told first, then "name".
  box->SetChecked(false);
  info = Describe(*box);
  EXPECT_EQ(info.Name, "Sound off");
  EXPECT_EQ(info.Description, "Click to hear the buttons");
  // HintOn was the hint already: the first check changes only the states.
  EXPECT_EQ(Told(), (Lines{"Box states", "Box states", "Box name"}));
}

// Belonging together takes the same parent, the same group index and the same button type. Index 1
// therefore yields three separate sets here: A, B and C; Box1 and Box2; and Away by itself on the
// other panel.
TEST_F(BtnAniAccessible, MembersOfAGroupAreRadioButtonsTheChosenOneChecked) {
  // Two groups of push buttons and one of check boxes on one panel, a lone member, a button of
  // no group, and a member of group 1 on another panel.
  TPanel* panel = Panel("Panel");
  TBtnAni* a = Button(panel, "A", bbBtn, 1);
  // Box1 stands between A and B, so a group gathered by index alone would show up as a wrong list
  // for both types.
  TBtnAni* box1 = Button(panel, "Box1", bbChkBox, 1);
  TBtnAni* b = Button(panel, "B", bbBtn, 1);
  TBtnAni* c = Button(panel, "C", bbBtn, 1);
  TBtnAni* box2 = Button(panel, "Box2", bbChkBox, 1);
  TBtnAni* lone = Button(panel, "Lone", bbBtn, 2);
  TBtnAni* plain = Button(panel, "Plain");
  TBtnAni* away = Button(Panel("Other"), "Away", bbBtn, 1);
  b->SetDown(true);
  box2->SetChecked(true);
  // A lone member's click toggles it.
  lone->AccessibleClick();

  // A chosen radio button reports checked and a lone button that stays down reports pressed; no
  // case expects both.
  struct Case {
    TBtnAni* button;
    TAccessibleRole role;
    std::vector<TControl*> group;
    bool checked, pressed;
  };
  // The vectors are compared element by element, so the order of the members counts too: it is the
  // order in which they were created.
  const std::vector<TControl*> pushGroup{a, b, c}, boxGroup{box1, box2};
  const std::vector<Case> cases{
      {a, arRadioButton, pushGroup, false, false},
      {b, arRadioButton, pushGroup, true, false},
      {c, arRadioButton, pushGroup, false, false},
      {box1, arRadioButton, boxGroup, false, false},
      {box2, arRadioButton, boxGroup, true, false},
      // A lone member toggles: a push button that stays down.
      {lone, arPushButton, {}, false, true},
      {plain, arPushButton, {}, false, false},
      {away, arPushButton, {}, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.button->Name());
    const TAccessible info = Describe(*k.button);
    EXPECT_STREQ(AccessibleRoleName(info.Role), AccessibleRoleName(k.role));
    EXPECT_EQ(info.Group, k.group);
    EXPECT_EQ(info.States.Contains(asChecked), k.checked);
    EXPECT_EQ(info.States.Contains(asPressed), k.pressed);
  }

  // Choosing another member moves the check, and both members announce it.
  Told();
  // Only C is touched; B is released by the group, and its announcement follows that of the newly
  // chosen member.
  c->SetDown(true);
  EXPECT_FALSE(Describe(*b).States.Contains(asChecked));
  EXPECT_TRUE(Describe(*c).States.Contains(asChecked));
  EXPECT_EQ(Told(), (Lines{"C states", "B states"}));
  // A group that loses its other members is a lone button again.
  delete a;
  delete b;
  // Box1 and Box2 still share C's panel and index 1, but being check boxes they do not keep it a
  // radio button.
  EXPECT_STREQ(AccessibleRoleName(Describe(*c).Role), AccessibleRoleName(arPushButton));
  EXPECT_TRUE(Describe(*c).Group.empty());
}

// Clickable and ClickOffered answer different questions: the first says that this kind of control
// has a click at all and stays true in every case, while the second also weighs whether the click
// could happen now.
TEST_F(BtnAniAccessible, OnlyAButtonThatCanBeReachedOffersItsClick) {
  struct Case {
    const char* name;
    std::function<void(BtnAniAccessible&, TBtnAni&, TPanel&)> make;
    bool offered;
  };
  // The disabled panel, the hidden panel and the hidden form leave the button's own settings
  // alone, so the answer has to take in everything the button stands on.
  const std::vector<Case> cases{
      {"enabled and showing", [](BtnAniAccessible&, TBtnAni&, TPanel&) {}, true},
      {"disabled", [](BtnAniAccessible&, TBtnAni& b, TPanel&) { b.SetEnabled(false); }, false},
      {"on a disabled panel", [](BtnAniAccessible&, TBtnAni&, TPanel& p) { p.SetEnabled(false); },
       false},
      {"hidden", [](BtnAniAccessible&, TBtnAni& b, TPanel&) { b.SetVisible(false); }, false},
      {"on a hidden panel", [](BtnAniAccessible&, TBtnAni&, TPanel& p) { p.SetVisible(false); },
       false},
      {"on a hidden form",
       [](BtnAniAccessible& t, TBtnAni&, TPanel&) { t.Form->SetVisible(false); }, false},
      {"off its panel", [](BtnAniAccessible&, TBtnAni& b, TPanel&) { b.SetParent(nullptr); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on a new form, since one of them hides the form itself. The first TearDown
    // here undoes the SetUp that the test framework ran, and the framework's final TearDown undoes
    // the last SetUp of the loop, so the calls stay paired.
    TearDown();
    SetUp();
    TPanel* panel = Panel("Panel");
    TBtnAni* button = Button(panel, "Button");
    // The change is made once the button is on its panel, so every case starts from a button whose
    // click is offered.
    c.make(*this, *button, *panel);
    const TAccessible info = Describe(*button);
    EXPECT_TRUE(info.Clickable) << "a button has the action";
    EXPECT_EQ(ClickOffered(info), c.offered);
  }
  // The form left by the last case is still visible and enabled, so the missing click is due to
  // the label and not to where it stands.
  TLabel* label = new TLabel(Form);
  label->SetParent(Form);
  EXPECT_FALSE(ClickOffered(Describe(*label))) << "a label has no action";
}

}  // namespace
