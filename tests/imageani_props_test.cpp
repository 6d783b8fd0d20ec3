// The published-property table: its order, the storing rule, and loading in table order.

#include "ImageAniProbe.h"
#include "TestSupport.h"

namespace {

using ImageAniProps = ImageAniTest;

// Compares the whole list in order, so a property that is renamed, moved, dropped or inserted
// among the first forty-three fails here even if everything else works.
TEST_F(ImageAniProps, TableHoldsTheFortyThreePropertiesInStoredOrderThenTheAdditions) {
  const std::vector<std::string> expected{"Name",
                                          "Tag",
                                          "Left",
                                          "Top",
                                          "Width",
                                          "Height",
                                          "Cursor",
                                          "Hint",
                                          "Interval",
                                          "FrameCount",
                                          "StartFrame",
                                          "StopFrame",
                                          "Frame",
                                          "FileName",
                                          "Play",
                                          "Reverse",
                                          "Loop",
                                          "OnChangeFrame",
                                          "Align",
                                          "AutoSize",
                                          "Center",
                                          "DragCursor",
                                          "DragMode",
                                          "Enabled",
                                          "IncrementalDisplay",
                                          "ParentShowHint",
                                          "Picture",
                                          "PopupMenu",
                                          "ShowHint",
                                          "Stretch",
                                          "Transparent",
                                          "TransparentColor",
                                          "Visible",
                                          "OnClick",
                                          "OnDblClick",
                                          "OnDragDrop",
                                          "OnDragOver",
                                          "OnEndDrag",
                                          "OnMouseDown",
                                          "OnMouseMove",
                                          "OnMouseUp",
                                          "OnProgress",
                                          "OnStartDrag"};
  // What was added since comes after them.
  std::vector<std::string> withAdditions = expected;
  // A property added later goes at the end of the table and gets a push_back of its own here; the
  // list above stays as it is.
  withAdditions.push_back("FramesPerRow");
  std::vector<std::string> names;
  for (const TPropInfo& p : TImageAni::ClassProperties())
    names.push_back(p.Name);
  EXPECT_EQ(names, withAdditions);
}

// The result is compared as a whole, so an extra property fails as much as a missing one. Play and
// Reverse appear although they are False, while Loop is absent until the next test switches it
// off.
TEST_F(ImageAniProps, ANewControlStoresOnlyWhatHasNoDefault) {
  auto* img = NewImage();
  const std::vector<std::pair<std::string, std::string>> expected{
      {"Left", "0"},     {"Top", "0"},         {"Width", "30"},
      {"Height", "30"},  {"Interval", "200"},  {"Frame", "0"},
      {"Play", "False"}, {"Reverse", "False"}, {"TransparentColor", "clNone"}};
  EXPECT_EQ(StoredProperties(*img), expected);
}

TEST_F(ImageAniProps, ValuesThatDifferFromTheirDefaultsAreStored) {
  auto* img = NewImage();
  img->SetFrameCount(10);
  img->SetStopFrame(9);
  img->SetStartFrame(4);
  img->SetLoop(false);
  // The apostrophe is there to test quoting: the stored text stands in single quotes and doubles
  // the one inside, so It's becomes 'It''s'.
  img->SetHint("It's");
  img->SetCursor(crHandPoint);
  img->SetAutoSize(true);
  // This one call accounts for two stored values: ShowHint as False, and ParentShowHint as False
  // although the test never sets that one.
  img->SetShowHint(false);
  const std::vector<std::pair<std::string, std::string>> expected{
      {"FrameCount", "10"}, {"StartFrame", "4"},         {"StopFrame", "9"},
      {"Loop", "False"},    {"Hint", "'It''s'"},         {"Cursor", "crHandPoint"},
      {"AutoSize", "True"}, {"ParentShowHint", "False"}, {"ShowHint", "False"}};
  // Each value is looked up by its name, so this test says nothing about the order in which the
  // values are stored.
  for (const auto& [name, value] : expected)
    EXPECT_EQ(StoredValue(*img, name), value) << name;
  EXPECT_EQ(StoredValue(*img, "Picture.Data"), "{\n  07544269746D617000000000}")
      << "the frame count's bitmap view left an empty bitmap: stored with 0 bytes";
}

TEST_F(ImageAniProps, PictureDataIsStoredForAStripAndTransparentColourAsANumber) {
  auto* img = NewImage();
  auto strip = MakeStripPicture(4, 4, {clRed}, {clBlue});
  img->SetPicture(strip.get());
  img->SetTransparent(true);
  // The test never sets TransparentColor. With Transparent on and a strip in place a number is
  // stored, where a new control stores the name clNone.
  EXPECT_EQ(StoredValue(*img, "TransparentColor"), "50266112");
  // The first 20 characters are the brace, the line break, two spaces and 16 hex digits; the
  // strip's own data after them is not compared.
  EXPECT_EQ(StoredValue(*img, "Picture.Data").substr(0, 20), "{\n  07544269746D6170");
}

TEST_F(ImageAniProps, LoadingAppliesFrameCountBeforeThePictureAndPlayStartsTheAnimation) {
  auto strip = MakeStripPicture(40, 35, std::vector<TColor>(10, clRed), {clBlue});
  auto* img = NewImage();
  // The values are not listed in table order: Width and Height follow Play here, but stand before
  // Interval in the table.
  LoadStored(*img, {{"Interval", int64_t{150}},
                    {"FrameCount", int64_t{10}},
                    {"StartFrame", int64_t{4}},
                    {"StopFrame", int64_t{9}},
                    {"Frame", int64_t{13}},
                    {"Play", TIdent{"True"}},
                    {"Width", int64_t{40}},
                    {"Height", int64_t{35}},
                    {"Picture", strip->Data()},
                    {"Transparent", TIdent{"True"}},
                    {"TransparentColor", int64_t{50266112}}});
  EXPECT_EQ(img->FrameCount(), 10);
  EXPECT_EQ(img->StartFrame(), 4);
  EXPECT_EQ(img->StopFrame(), 9);
  // Frame 13 taken modulo 10 would be frame 3, which lies outside the range 4 to 9. The 4 seen
  // here therefore comes from Play starting, not from the stored Frame.
  EXPECT_EQ(img->Frame(), 4) << "Play moved the frame to the start of the range";
  EXPECT_TRUE(img->Play());
  EXPECT_EQ(img->Width(), 40) << "without AutoSize the stored size stands";
  EXPECT_EQ(img->TransparentColor(), 50266112);
  // Exactly one loaded Interval passes, so the frame moves one step, from 4 to 5. With the 200 of
  // a new control it would still be 4.
  Advance(150);
  EXPECT_EQ(img->Frame(), 5);
}

TEST_F(ImageAniProps, ARangeWhoseStopFrameIsZeroLoadsAsTheWholeStrip) {
  auto* img = NewImage();
  // Neither end of the range is given. StopFrame becomes the last frame, 6 - 1 = 5, and Frame 8
  // wraps to 8 - 6 = 2.
  LoadStored(*img, {{"FrameCount", int64_t{6}}, {"Frame", int64_t{8}}});
  EXPECT_EQ(img->StartFrame(), 0);
  EXPECT_EQ(img->StopFrame(), 5);
  EXPECT_EQ(img->Frame(), 2) << "taken modulo FrameCount";
}

}  // namespace
