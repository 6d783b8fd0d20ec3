// The published-property table: inherited order with the re-published changes, the button's own
// properties after it, the storing rule, and loading in table order as a stored form does.

#include "BtnAniProbe.h"

namespace {

using BtnAniProps = BtnAniTest;

TEST_F(BtnAniProps, TheTwelveOwnPropertiesFollowTheInheritedOnesInTheirPlaces) {
  // The first part comes from the parent's live table, so a property added to TImageAni moves both
  // sides alike, and only the button's own names are fixed here.
  std::vector<std::string> expected;
  for (const TPropInfo& p : TImageAni::ClassProperties())
    expected.push_back(p.Name);
  for (const char* name :
       {"OnMouseEnter", "OnMouseLeave", "Checked", "BtnType", "SndOnClicking", "SndHightLight",
        "HintOn", "HintOff", "Down", "GroupIndex", "Tag1", "Tag2"})
    expected.push_back(name);
  // Additions come after them, so stored forms keep their order.
  expected.push_back("TabStop");
  std::vector<std::string> names;
  for (const TPropInfo& p : TBtnAni::ClassProperties())
    names.push_back(p.Name);
  // Whole lists are compared, so a missing, doubled or swapped name fails, and so does a
  // re-published property that is listed a second time at the end.
  EXPECT_EQ(names, expected);
  auto* b = NewBare();
  // The addresses are compared, not the contents: the object must hand out the table of its own
  // class and not the parent's or a copy.
  EXPECT_EQ(&b->PublishedProperties(), &TBtnAni::ClassProperties());
  EXPECT_STREQ(b->ClassName(), "TBtnAni");
}

TEST_F(BtnAniProps, ANewButtonStoresOnlyWhatDiffersFromTheDefaults) {
  auto* b = NewBare();
  const std::vector<std::pair<std::string, std::string>> expected{
      {"Left", "0"},        {"Top", "0"},         {"Interval", "150"},
      {"Play", "False"},    {"Reverse", "False"}, {"TransparentColor", "clNone"},
      {"Checked", "False"},
  };
  // The full list is compared, so a property that begins to be stored without need fails as well
  // as one that is lost.
  EXPECT_EQ(StoredProperties(*b), expected)
      << "Frame 0, 30 x 30 and Enabled are defaults now; Checked's default is True";
}

TEST_F(BtnAniProps, ChangedValuesAreStoredUnderTheButtonsRules) {
  auto* b = NewBare();
  b->SetFrameCount(10);
  b->SetEnabled(false);
  b->SetBtnType(bbChkBox);
  b->SetSndOnClicking(TempPath("click.wav"));
  // One write shows up three times below: as HintOn, as the current Hint and as ShowHint turning
  // True. The apostrophe is doubled in the stored form.
  b->SetHintOn("It's on");
  b->SetHintOff("off");
  b->SetGroupIndex(3);
  b->SetTag1("one");
  // The event is stored under the name given to Link, so the empty handler does not matter.
  b->OnMouseEnter.Link("BtnEnter", [](TObject*) {});
  const std::vector<std::pair<std::string, std::string>> expected{
      {"Frame", "2"},
      {"Enabled", "False"},
      {"ShowHint", "True"},
      {"Hint", "'It''s on'"},
      {"BtnType", "bbChkBox"},
      {"SndOnClicking", QuoteString(TempPath("click.wav"))},
      {"HintOn", "'It''s on'"},
      {"HintOff", "'off'"},
      {"GroupIndex", "3"},
      {"Tag1", "'one'"},
      {"OnMouseEnter", "BtnEnter"},
  };
  // Values are looked up by name, so this loop checks neither their order nor what else is stored.
  // A property that is not stored reads as an empty string, as OnMouseLeave does next.
  for (const auto& [name, value] : expected)
    EXPECT_EQ(StoredValue(*b, name), value) << name;
  EXPECT_EQ(StoredValue(*b, "OnMouseLeave"), "");

  b->SetHintOn("");
  EXPECT_EQ(StoredValue(*b, "ShowHint"), "") << "False is the default now";
  EXPECT_FALSE(b->ParentShowHint());

  auto* down = NewBare();
  // The group index has to be set before Down, since a button without a group refuses it. The
  // second button gives the group another member.
  down->SetGroupIndex(1);
  NewBare()->SetGroupIndex(1);
  down->SetDown(true);
  EXPECT_EQ(StoredValue(*down, "Down"), "True");
}

TEST_F(BtnAniProps, EnabledIsReadAndWrittenThroughTheButtonsOwnFlag) {
  auto* b = NewButton(bbBtn, 10);
  const TPropInfo* enabled = b->PublishedProperties().Find("Enabled");
  ASSERT_NE(enabled, nullptr);
  enabled->Set(*b, TIdent{"False"});
  EXPECT_FALSE(b->Enabled());
  // The cast reaches the flag of TControl, which has to stay True while the button's own one is
  // False.
  EXPECT_TRUE(static_cast<TControl*>(b)->Enabled());
  EXPECT_EQ(b->Frame(), plDisabled);
  EXPECT_EQ(std::get<int64_t>(enabled->Get(*b)), 0);
}

TEST_F(BtnAniProps, StoredPushButtonsLoadUpWithTheirRestingFrame) {
  auto strip = MakeStripPicture(20, 20, Colors(10), std::vector<TColor>(10, clBlue));
  auto* b = NewBare();
  // Down is given after a group in no order: the table has it ahead of GroupIndex, so it is
  // applied while the button has no group yet.
  LoadStored(*b, {{"Width", int64_t{20}},
                  {"Height", int64_t{20}},
                  {"Interval", int64_t{150}},
                  {"FrameCount", int64_t{10}},
                  {"StartFrame", int64_t{4}},
                  {"StopFrame", int64_t{9}},
                  {"Frame", int64_t{3}},
                  {"Play", TIdent{"False"}},
                  {"Picture", strip->Data()},
                  {"Transparent", TIdent{"True"}},
                  {"TransparentColor", int64_t{50266112}},
                  {"Checked", TIdent{"False"}},
                  {"SndOnClicking", TempPath("click.wav")},
                  {"Down", TIdent{"True"}},
                  {"GroupIndex", int64_t{1}}});
  EXPECT_EQ(b->Frame(), plResting);
  EXPECT_EQ(b->StartFrame(), plFirstHover);
  EXPECT_EQ(b->StopFrame(), 9);
  EXPECT_FALSE(b->Down()) << "Down comes before GroupIndex and is refused";
  EXPECT_EQ(b->GroupIndex(), 1);
  EXPECT_EQ(b->SndOnClicking(), TempPath("click.wav"));
  EXPECT_EQ(b->TransparentColor(), 50266112);
  // The form has to be painted before its pixels are read.
  Settle();
  EXPECT_EQ(Shown(b), FrameColor(plResting));
}

TEST_F(BtnAniProps, StoredCheckBoxesGetTheirRangeAgainWithTheTypeAndRestUnchecked) {
  auto strip = MakeStripPicture(20, 20, Colors(12));
  auto* b = NewBare();
  LoadStored(*b, {{"Interval", int64_t{150}},
                  {"FrameCount", int64_t{12}},
                  {"StartFrame", int64_t{6}},
                  {"StopFrame", int64_t{11}},
                  {"Play", TIdent{"False"}},
                  {"AutoSize", TIdent{"True"}},
                  {"Picture", strip->Data()},
                  {"Checked", TIdent{"False"}},
                  {"BtnType", TIdent{"bbChkBox"}},
                  {"GroupIndex", int64_t{1}}});
  EXPECT_EQ(b->BtnType(), bbChkBox);
  // The range is stored ahead of BtnType, so these values are read after the change of type has
  // had its effect on them.
  EXPECT_EQ(b->StartFrame(), ckFirstHover);
  EXPECT_EQ(b->StopFrame(), 11);
  EXPECT_FALSE(b->Checked());
  EXPECT_EQ(b->Frame(), ckUnchecked);
  // Neither size is in the stored list. AutoSize takes them from one frame: a strip of 12 frames
  // is 240 pixels wide, and 240 / 12 gives 20.
  EXPECT_EQ(b->Width(), 20);
  EXPECT_EQ(b->Height(), 20);
}

}  // namespace
