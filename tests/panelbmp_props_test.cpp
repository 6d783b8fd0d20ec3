// The published properties: the panel's, then AutoSize, Picture and FileName, with their
// storing rules, and values applied in table order as a form description applies them.

#include "PanelBmpProbe.h"

namespace {

using PanelBmpProps = PanelBmpTest;
using Stored = std::vector<std::pair<std::string, std::string>>;

TEST_F(PanelBmpProps, ThePanelsTableThenAutoSizePictureAndFileName) {
  const TPropList& base = TPanel::ClassProperties();
  const TPropList& props = TPanelBmp::ClassProperties();
  // Asserted rather than expected, because the checks below index up to base.size() + 2 and a
  // shorter table would be read past its end.
  ASSERT_EQ(props.size(), base.size() + 3);
  for (size_t i = 0; i < base.size(); ++i)
    EXPECT_EQ(props[i].Name, base[i].Name);
  EXPECT_EQ(props[base.size()].Name, "AutoSize");
  EXPECT_EQ(props[base.size() + 1].Name, "Picture");
  EXPECT_EQ(props[base.size() + 2].Name, "FileName");
  // Without a default there is nothing for the value to equal, so AutoSize is written out even
  // when it is True, as the next test's list shows.
  EXPECT_FALSE(props[base.size()].Default) << "no default: always stored";
}

TEST_F(PanelBmpProps, ANewPanelStoresItsBoundsTabOrderAndAutoSize) {
  auto* panel = NewPanel();
  // The whole list is compared in order, so a property that starts to be stored by mistake fails
  // here too.
  EXPECT_EQ(StoredProperties(*panel), (Stored{{"Left", "10"},
                                              {"Top", "10"},
                                              {"Width", "30"},
                                              {"Height", "30"},
                                              {"TabOrder", "0"},
                                              {"AutoSize", "True"}}));
  EXPECT_TRUE(panel->Visible());
  EXPECT_TRUE(panel->Enabled());
  EXPECT_EQ(panel->BevelOuter(), bvRaised);
  EXPECT_EQ(panel->BevelInner(), bvNone);
  EXPECT_EQ(panel->BevelWidth(), 1);
  EXPECT_EQ(panel->BorderWidth(), 0);
  EXPECT_EQ(panel->BorderStyle(), bsNone);
  EXPECT_EQ(panel->Alignment(), taCenter);
  EXPECT_EQ(panel->Color(), clBtnFace);
  EXPECT_TRUE(panel->FullRepaint());
  EXPECT_EQ(panel->Picture()->Graphic(), nullptr);
  EXPECT_EQ(panel->FileName(), "");
  ASSERT_EQ(panel->ControlCount(), 1);
  EXPECT_EQ(panel->Controls(0), panel->FImage) << "the image is the first child";
  EXPECT_EQ(panel->FImage->Owner(), panel);
  EXPECT_EQ(panel->FImage->Align(), alClient);
  EXPECT_EQ(panel->FImage->Name(), "");
  EXPECT_FALSE(panel->FImage->Center());
  EXPECT_FALSE(panel->FImage->Transparent());
}

TEST_F(PanelBmpProps, PictureIsStoredWhenNotEmptyFileNameWhenSet) {
  auto* panel = NewPanel();
  panel->SetAutoSize(false);
  panel->SetPicture(Solid(4, 2, clRed).get());
  const std::string path = TempPath("p.bmp");
  WriteFile(path, MakeStrip(2, 2, {clLime})->SaveToBytes());
  panel->SetFileName(path);
  Stored tail;
  // Keeps the order of the stored list while dropping the panel's own properties. The picture's
  // data is blanked, so the comparison proves that it is stored and where, not its bytes.
  for (const auto& entry : StoredProperties(*panel))
    if (entry.first == "AutoSize" || entry.first == "Picture.Data" || entry.first == "FileName")
      tail.push_back({entry.first, entry.first == "Picture.Data" ? "" : entry.second});
  EXPECT_EQ(tail,
            (Stored{{"AutoSize", "False"}, {"Picture.Data", ""}, {"FileName", QuoteString(path)}}));
}

// Copies every stored property of from onto to through the table, in table order.
void ApplyInTableOrder(TComponent& from, TComponent& to) {
  // Whether a value is stored is asked of the source, and properties without a getter or a setter
  // are passed over. The order matters: FileName comes after Picture and can undo what Picture has
  // just set.
  for (const TPropInfo& p : from.PublishedProperties())
    if (p.Get && p.Set && p.IsStored(from)) p.Set(to, p.Get(from));
}

TEST_F(PanelBmpProps, AValueCopyThroughTheTableGivesTheSamePanel) {
  // The demonstration's second panel.
  auto* stored = NewPanel();
  stored->SetBevelOuter(bvNone);
  stored->SetFullRepaint(false);
  stored->SetCaption("PnlPrim");
  stored->SetPicture(Quadrants(115, 46).get());
  // Lets the panel size itself before its properties are captured; without bevels it takes the
  // picture's own 115 x 46, and those bounds are what gets copied.
  Settle();
  const auto expected = StoredProperties(*stored);
  auto* read = new TPanelBmpProbe(Form);
  read->SetParent(Form);
  read->SetLoading();
  ApplyInTableOrder(*stored, *read);
  read->Loaded();
  // Both panels lie at (10, 10), so the first must go before the pixel check, or its picture could
  // be taken for the copy's. The pixel checked, (114, 45), is the last one of 115 x 46.
  delete stored;
  Settle();
  EXPECT_EQ(StoredProperties(*read), expected);
  EXPECT_EQ(read->BoundsRect(), Bounds(10, 10, 115, 46));
  EXPECT_EQ(At(114, 45), clYellow);
}

TEST_F(PanelBmpProps, AStoredFileNameThatIsMissingEmptiesTheStoredPicture) {
  auto* panel = NewPanel();
  const TPropList& props = TPanelBmp::ClassProperties();
  panel->SetLoading();
  props.Find("AutoSize")->Set(*panel, TIdent{"True"});
  props.Find("Picture")->Set(*panel, Solid(20, 20, clRed)->Data());
  // Proves that the picture had arrived, so its absence after Loaded comes from the missing file
  // and not from a value that was not applied.
  ASSERT_EQ(panel->Picture()->Width(), 20);
  props.Find("FileName")->Set(*panel, TempPath("gone.bmp"));
  panel->Loaded();
  EXPECT_EQ(panel->Picture()->Graphic(), nullptr);
  EXPECT_EQ(panel->FileName(), "");
}

}  // namespace
