// FileName: loading, the existence test before the comparison, letter case, failed loads.

#include <filesystem>

#include "PanelBmpProbe.h"

namespace {

// The files hold one colour and differ in size, so the picture's top-left pixel and the panel's
// bounds tell which file was loaded.
class PanelBmpFile : public PanelBmpTest {
 protected:
  // A w x h bitmap file of one colour in the test's folder.
  std::string WriteBitmap(const std::string& name, int w, int h, TColor color) {
    const std::string path = TempPath(name);
    WriteFile(path, MakeStrip(w, h, {color})->SaveToBytes());
    return path;
  }
  // The colour of the picture's top-left pixel.
  static TColor PictureColor(TPanelBmp* panel) {
    // Reads the picture itself and not the form, so it shows what is loaded even before a paint.
    return panel->Picture()->Bitmap()->Canvas()->Pixels(0, 0);
  }
};

TEST_F(PanelBmpFile, ALoadedFileIsShownAndSizesThePanel) {
  auto* panel = NewPanel();
  const std::string path = WriteBitmap("picture.bmp", 40, 30, clRed);
  panel->SetFileName(path);
  EXPECT_EQ(panel->FileName(), path);
  EXPECT_TRUE(Form->PaintPending());
  Settle();
  // The panel is the 40 x 30 picture plus one pixel of bevel on each side.
  EXPECT_EQ(panel->BoundsRect(), Bounds(10, 10, 42, 32));
  EXPECT_EQ(At(20, 15), clRed);
}

TEST_F(PanelBmpFile, AMissingFileOrAnEmptyNameEmptiesThePictureWithoutError) {
  auto* panel = NewPanel();
  const std::string good = WriteBitmap("picture.bmp", 40, 30, clRed);
  // The third name is a folder: it exists, yet is treated like a missing file. The good file is
  // loaded anew each time, which works because emptying the picture also clears the name.
  for (const std::string& name : {std::string(), TempPath("missing.bmp"), TempDir.string()}) {
    SCOPED_TRACE(name);
    panel->SetFileName(good);
    ASSERT_NE(panel->Picture()->Graphic(), nullptr);
    EXPECT_NO_THROW(panel->SetFileName(name));
    EXPECT_EQ(panel->Picture()->Graphic(), nullptr);
    EXPECT_EQ(panel->FileName(), "");
  }
}

TEST_F(PanelBmpFile, TheCurrentNameInOtherLetterCaseReadsNothingAndKeepsItsCase) {
  auto* panel = NewPanel();
  const std::string lower = WriteBitmap("pic.bmp", 40, 30, clRed);
  // This needs a file system that tells letter case apart. Otherwise the second write would
  // replace the first file and the picture would be lime from the start.
  const std::string upper = WriteBitmap("PIC.bmp", 20, 10, clLime);
  panel->SetFileName(lower);
  // Uses up the paint caused by the first load, so that a pending paint seen below could only come
  // from the second assignment.
  Settle();
  panel->SetFileName(upper);
  EXPECT_EQ(panel->FileName(), lower);
  EXPECT_EQ(PictureColor(panel), clRed);
  EXPECT_FALSE(Form->PaintPending());

  WriteBitmap("pic.bmp", 20, 10, clBlue);
  panel->SetFileName(lower);
  EXPECT_EQ(PictureColor(panel), clRed) << "the same name is not read again";
}

TEST_F(PanelBmpFile, TheCurrentNameAfterItsFileWasDeletedEmptiesThePicture) {
  auto* panel = NewPanel();
  const std::string path = WriteBitmap("picture.bmp", 40, 30, clRed);
  panel->SetFileName(path);
  std::filesystem::remove(path);
  // The name equals the current one, so comparing names before testing that the file exists would
  // return early and leave the deleted file's picture in place.
  panel->SetFileName(path);
  EXPECT_EQ(panel->Picture()->Graphic(), nullptr);
  EXPECT_EQ(panel->FileName(), "");
}

TEST_F(PanelBmpFile, AFileThatCannotBeLoadedKeepsThePictureAndPassesTheErrorOn) {
  // The first file has a known extension but broken contents; the second holds a valid bitmap
  // under an extension that is refused.
  const struct {
    const char* Name;
    TBinary Bytes;
    const char* Message;
  } cases[] = {
      {"broken.bmp", {'B', 'M', 1, 2, 3}, "Bitmap image is not valid"},
      {"picture.txt", MakeStrip(4, 4, {clLime})->SaveToBytes(),
       "Unknown picture file extension (.txt)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* panel = NewPanel();
    panel->SetFileName(WriteBitmap("good.bmp", 40, 30, clRed));
    Settle();
    const std::string bad = TempPath(c.Name);
    WriteFile(bad, c.Bytes);
    try {
      panel->SetFileName(bad);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    // After a failed load name and picture no longer match: the name is empty while the good
    // picture stays. Assigning the good file's name again would thus not count as the current
    // name.
    EXPECT_EQ(panel->FileName(), "");
    EXPECT_EQ(panel->Picture()->Width(), 40);
    EXPECT_EQ(PictureColor(panel), clRed);
    EXPECT_FALSE(Form->PaintPending()) << "the panel is not invalidated";
    EXPECT_EQ(At(20, 15), clRed) << "the previous picture is still shown";
    delete panel;
  }
}

TEST_F(PanelBmpFile, APictureOfAnotherKindIsKeptAndSizesThePanel) {
  // An icon directory with one 16 x 24 entry; the platform draws no icons.
  TBinary icon(6 + 16, 0);
  icon[2] = 1;
  icon[4] = 1;
  icon[6] = 16;
  icon[7] = 24;
  const std::string path = TempPath("picture.ico");
  WriteFile(path, icon);
  auto* panel = NewPanel();
  panel->SetFileName(path);
  Settle();
  EXPECT_NE(dynamic_cast<TIcon*>(panel->Picture()->Graphic()), nullptr)
      << "painting does not turn it into an empty bitmap";
  // The size comes from the icon's entry, 16 x 24 plus the bevel, although nothing of the icon is
  // drawn.
  EXPECT_EQ(panel->BoundsRect(), Bounds(10, 10, 18, 26));
  EXPECT_TRUE(Idle());
}

}  // namespace
