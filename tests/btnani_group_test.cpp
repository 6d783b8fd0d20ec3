// Groups of sibling buttons: one selected member, lone members toggling, the Down and GroupIndex
// writes, and the guard that keeps group updates from nesting.

#include "BtnAniProbe.h"

namespace {

// Fixture whose NewGroup builds three like members and names them in the log, so that one
// comparison of a vector covers the selected member and its peers together. Shown here returns the
// members' frames and hides the Shown of BtnAniTest, which reads the painted colour of one button;
// a test that wants the latter has to qualify it.
class BtnAniGroup : public BtnAniTest {
 protected:
  // Three members of group 1 at x 10, 40 and 70, shown at rest as a stored form leaves them.
  void NewGroup(TBtnAniType type, int frames, TWinControl* parent = nullptr) {
    const char* names[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
      auto* b = NewButton(type, frames, 10 + 30 * i, 10, parent);
      b->SetSndOnClicking(TempPath("click.wav"));
      b->SetGroupIndex(1);
      Log.Attach(b, names[i]);
      Members.push_back(b);
    }
    // NewGroup appends to Members without clearing it. A test that builds a second group must
    // delete the old buttons and clear Members first, or X, Y and Z would point at the old ones
    // again.
    X = Members[0];
    Y = Members[1];
    Z = Members[2];
  }
  Frames Shown() const {
    Frames out;
    for (TBtnAni* b : Members)
      out.push_back(b->Frame());
    return out;
  }
  std::vector<bool> DownStates() const {
    std::vector<bool> out;
    for (TBtnAni* b : Members)
      out.push_back(b->Down());
    return out;
  }
  std::vector<bool> CheckStates() const {
    std::vector<bool> out;
    for (TBtnAni* b : Members)
      out.push_back(b->Checked());
    return out;
  }
  std::vector<TBtnAniProbe*> Members;
  TBtnAniProbe *X = nullptr, *Y = nullptr, *Z = nullptr;
};

using Downs = std::vector<bool>;

TEST_F(BtnAniGroup, ClickedPushButtonGoesDownAndIgnoresTheMouseUntilAnotherIsClicked) {
  NewGroup(bbBtn, 10);
  EXPECT_EQ(Shown(), (Frames{plResting, plResting, plResting}));
  ClickOn(Y);
  EXPECT_EQ(DownStates(), (Downs{false, true, false}));
  EXPECT_EQ(Shown(), (Frames{plResting, plPressed, plResting}));
  Settle();
  EXPECT_EQ(BtnAniTest::Shown(Y), FrameColor(plPressed));
  EXPECT_EQ(Log.Take(), (Lines{"Y enter", "Y down", "Y up", "sound click.wav", "Y click"}));

  // The wait keeps the next press from counting as the second half of a double click.
  Advance(1000);
  MoveAway();
  ClickOn(Y);
  Headless->MouseMove(*Form, 57, 15);
  EXPECT_EQ(Log.Take(), Lines{}) << "the down button ignores entry, press, release and moves";
  EXPECT_EQ(Y->Frame(), plPressed);

  ClickOn(Z);
  EXPECT_EQ(DownStates(), (Downs{false, false, true}));
  EXPECT_EQ(Shown(), (Frames{plResting, plResting, plPressed}));
  EXPECT_EQ(Log.Take(), (Lines{"Z enter", "Z down", "Z up", "sound click.wav", "Z click"}));
}

TEST_F(BtnAniGroup, PressedCheckBoxIsCheckedAndThePeersUnchecked) {
  NewGroup(bbChkBox, 12);
  EXPECT_EQ(Shown(), (Frames{ckUnchecked, ckUnchecked, ckUnchecked}));
  Headless->MouseDown(*Form, mbLeft, 25, 15);
  // Checked already before the release: a check box selects on the press, a push button on the
  // release.
  EXPECT_EQ(CheckStates(), (Downs{true, false, false}));
  Headless->MouseUp(*Form, mbLeft, 25, 15);
  ClickOn(Z);
  EXPECT_EQ(CheckStates(), (Downs{false, false, true}));
  EXPECT_EQ(Shown(), (Frames{ckUnchecked, ckUnchecked, ckChecked}));
  Log.Take();
  Advance(1000);
  ClickOn(Z);
  EXPECT_TRUE(Z->Checked());
  EXPECT_EQ(Log.Take(), Lines{}) << "the checked box ignores the mouse";
  // Y's press checks it and unchecks Z. When the release comes, Y is a selected member with peers,
  // which is why no "Y up" follows, while Z, no longer selected, hears the mouse again.
  ClickOn(Y);
  MoveOnto(Z);
  EXPECT_EQ(Log.Take(), (Lines{"Y enter", "Y down", "sound click.wav", "Y click", "Z enter"}))
      << "a release that finds the box selected raises nothing but still ends its press";
}

TEST_F(BtnAniGroup, MembersAloneInTheirGroupToggle) {
  // A push button and a check box of one number under one parent, and a push button of the
  // same number under another parent: each is alone.
  auto* other = new TWinControl(Form);
  other->SetParent(Form);
  other->SetBounds(100, 0, 100, 100);
  auto* push = NewButton(bbBtn, 10, 10, 10);
  auto* box = NewButton(bbChkBox, 12, 40, 10);
  auto* far = NewButton(bbBtn, 10, 10, 10, other);
  for (auto* b : {push, box, far})
    b->SetGroupIndex(1);
  // Peers share parent, type and number. push and box differ in type, push and far in parent, so
  // the count is 0 for the three of them and a click toggles instead of selecting.
  for (auto* b : {push, box, far})
    EXPECT_EQ(b->GroupPeerCount(), 0);

  ClickOn(push);
  ClickOn(box);
  EXPECT_TRUE(push->Down());
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(push->Frame(), plPressed);
  ClickOn(far);
  EXPECT_TRUE(far->Down());
  EXPECT_TRUE(push->Down()) << "another parent is another group";
  Advance(1000);
  ClickOn(push);
  ClickOn(box);
  EXPECT_FALSE(push->Down());
  EXPECT_EQ(push->Frame(), plResting);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(box->Frame(), ckUnchecked);
}

TEST_F(BtnAniGroup, ADisabledCheckedMemberStaysCheckedAndADisabledDownMemberIsReleased) {
  NewGroup(bbChkBox, 12);
  ClickOn(X);
  X->SetEnabled(false);
  ASSERT_EQ(X->Frame(), ckCheckedDisabled);
  // The group update passes over a disabled checked box, so X stays checked beside Y. Z's click
  // further down unchecks the enabled Y and again leaves X.
  ClickOn(Y);
  EXPECT_EQ(CheckStates(), (Downs{true, true, false})) << "two checked members";
  Log.Take();
  Advance(1000);
  ClickOn(Y);
  EXPECT_EQ(Log.Take(), Lines{}) << "both ignore the mouse while they have peers";
  ClickOn(Z);
  EXPECT_EQ(CheckStates(), (Downs{true, false, true}));

  for (TBtnAni* b : Members)
    delete b;
  Members.clear();
  NewGroup(bbBtn, 10);
  X->SetEnabled(false);
  X->SetDown(true);
  ASSERT_EQ(X->Frame(), plPressed);
  ClickOn(Y);
  EXPECT_EQ(DownStates(), (Downs{false, true, false}));
  EXPECT_EQ(X->Frame(), plDisabled) << "released to its disabled resting frame";
}

TEST_F(BtnAniGroup, DownWritesSelectLikeAClickWithoutSoundOrEvents) {
  NewGroup(bbBtn, 10);
  Frames xFrames;
  LogFrames(X, xFrames);
  Y->SetDown(true);
  EXPECT_EQ(DownStates(), (Downs{false, true, false}));
  X->SetDown(true);
  EXPECT_EQ(DownStates(), (Downs{true, false, false}));
  EXPECT_EQ(Shown(), (Frames{plPressed, plResting, plResting}));
  // The write first shows the resting frame, then the group update selects the writer again
  // because it has peers, so a group cannot be emptied this way. xFrames holds 1, 3, 1 and nothing
  // from Y's earlier selection, as X was resting then.
  X->SetDown(false);
  EXPECT_TRUE(X->Down()) << "released and selected again by its own group update";
  EXPECT_EQ(xFrames, (Frames{plPressed, plResting, plPressed}));
  EXPECT_EQ(Log.Take(), Lines{});

  Z->SetEnabled(false);
  Z->SetDown(true);
  EXPECT_TRUE(Z->Down()) << "the writer does not look at Enabled";
  EXPECT_EQ(Z->Frame(), plPressed);
  EXPECT_FALSE(X->Down());
}

TEST_F(BtnAniGroup, DownIsRefusedOffGroupAndOnCheckBoxesAndTogglesBackOnALoneMember) {
  auto* plain = NewButton(bbBtn, 10, 10, 10);
  plain->SetDown(true);
  auto* box = NewButton(bbChkBox, 12, 40, 10);
  box->SetGroupIndex(1);
  box->SetDown(true);
  EXPECT_FALSE(plain->Down());
  EXPECT_FALSE(box->Down());

  auto* lone = NewButton(bbBtn, 10, 70, 10);
  lone->SetGroupIndex(1);
  Frames frames;
  LogFrames(lone, frames);
  // The pressed frame (1) comes first, then the group update toggles the lone member back to the
  // resting frame (3). The check box above has number 1 too, but is no peer, being of another
  // type.
  lone->SetDown(true);
  EXPECT_FALSE(lone->Down()) << "its group update finds no peer and toggles it back";
  EXPECT_EQ(frames, (Frames{plPressed, plResting}));

  auto* orphan = new TBtnAniProbe(Form);
  orphan->SetGroupIndex(1);
  EXPECT_EQ(orphan->GroupPeerCount(), 0);
  orphan->SetDown(true);
  EXPECT_FALSE(orphan->Down());
}

TEST_F(BtnAniGroup, GroupIndexWritesShowTheRestingFrameAndSelectNobodyAtRunTime) {
  NewGroup(bbBtn, 10);
  Y->SetFrame(7);
  Y->SetGroupIndex(1);
  EXPECT_EQ(Y->Frame(), 7) << "the same number again does nothing";

  auto* late = NewButton(bbBtn, 10, 100, 10);
  late->SetFrame(7);
  late->SetGroupIndex(1);
  EXPECT_EQ(late->Frame(), plResting);
  EXPECT_EQ(DownStates(), (Downs{false, false, false}));
  EXPECT_FALSE(late->Down());

  X->SetDown(true);
  // Leaving the group changes neither flag nor frame. From then on the two can part: SetDown is
  // refused, and a click ends on the resting frame while Down stays True.
  X->SetGroupIndex(0);
  EXPECT_TRUE(X->Down());
  EXPECT_EQ(X->Frame(), plPressed);
  X->SetDown(false);
  EXPECT_TRUE(X->Down()) << "group 0 refuses the write";
  ClickOn(X);
  EXPECT_EQ(X->Frame(), plResting);
  EXPECT_TRUE(X->Down());
}

TEST_F(BtnAniGroup, InADesignerANewGroupNumberSelectsTheButton) {
  NewGroup(bbBtn, 10);
  Y->SetDown(true);
  auto* added = NewButton(bbBtn, 10, 100, 10);
  added->SetDesigning(true);
  added->SetGroupIndex(1);
  EXPECT_TRUE(added->Down());
  EXPECT_FALSE(Y->Down());
}

TEST_F(BtnAniGroup, TwoDownMembersBothIgnoreTheMouseUntilAThirdIsClicked) {
  NewGroup(bbBtn, 10);
  auto* w = NewButton(bbBtn, 10, 100, 10);
  w->SetGroupIndex(2);
  Z->SetGroupIndex(2);
  Log.Attach(w, "W");
  // X goes down in group 1 and Z in group 2, each with a peer, since a lone member would toggle
  // back. X then brings its down state into group 2, and the write of its number releases nobody.
  X->SetDown(true);
  Z->SetDown(true);
  X->SetGroupIndex(2);
  EXPECT_TRUE(X->Down());
  EXPECT_TRUE(Z->Down());
  ClickOn(X);
  ClickOn(Z);
  EXPECT_EQ(Log.Take(), Lines{});
  ClickOn(w);
  EXPECT_FALSE(X->Down());
  EXPECT_FALSE(Z->Down());
  EXPECT_TRUE(w->Down());
  EXPECT_EQ(Shown(), (Frames{plResting, plResting, plResting}));
}

TEST_F(BtnAniGroup, WhileLoadingTheGroupUpdateDoesNothing) {
  NewGroup(bbBtn, 10);
  X->SetDown(true);
  Y->SetLoading();
  Y->SetDown(true);
  // Loaded does not make up for the skipped update, so both buttons stay down.
  Y->Loaded();
  EXPECT_EQ(DownStates(), (Downs{true, true, false}));
}

TEST_F(BtnAniGroup, TheGuardIsSetBackWhenAPeersFrameHandlerThrows) {
  NewGroup(bbBtn, 10);
  X->SetDown(true);
  X->OnChangeFrame = [](TObject*) { throw Exception("frame handler failed"); };
  // Z's update releases X, whose frame change lets the handler's exception out through SetDown.
  // With the guard left off, later group updates would not run.
  EXPECT_THROW(Z->SetDown(true), Exception);
  EXPECT_TRUE(GroupSyncEnabled);

  const TNotifyEvent failing = X->OnChangeFrame;
  X->OnChangeFrame = nullptr;
  // X is selected with its handler off, because its own frame change would throw as well.
  X->SetDown(true);
  X->OnChangeFrame = failing;
  ClickOn(Y);
  ASSERT_EQ(Headless->Boxes.size(), 1u);
  EXPECT_EQ(Headless->Boxes[0].Text, "frame handler failed.");
  EXPECT_TRUE(GroupSyncEnabled);
  // The error strikes in the group update, which runs after OnMouseUp and before the sound and
  // OnClick.
  EXPECT_EQ(Log.Take(), (Lines{"Y enter", "Y down", "Y up"})) << "no sound, no click";

  X->OnChangeFrame = nullptr;
  Advance(1000);
  MoveAway();
  ClickOn(Y);
  EXPECT_TRUE(Y->Down());
  EXPECT_FALSE(X->Down());
  EXPECT_FALSE(Z->Down());
}

}  // namespace
