// The picture: its graphic, the bitmap view, copies, change and progress notification, loading
// by extension and the form format's picture data.

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <BitmapControls/ByteOrder.h>
#include <BitmapControls/Graphics.h>
#include <BitmapControls/SysUtils.h>
#include "TestSupport.h"

using namespace bc;

using ::testing::ElementsAre;

namespace {

// An icon directory with one 16 x 24 entry.
TBinary IconBytes() {
  // The 16 and 24 are the size that the load test expects for app.ico, so both places must change
  // together.
  return {0, 0, 1, 0, 1, 0, 16, 24, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 22, 0, 0, 0};
}
// A placeable metafile of 1440 x 720 units at 1440 units per inch: 96 x 48 pixels.
TBinary WmfBytes() {
  // Values are stored low byte first, so 1440 = 0x05A0 is written as A0 05 and 720 = 0x02D0 as D0
  // 02. At 96 pixels per inch, 1440 / 1440 inch gives 96 pixels and 720 / 1440 inch gives 48. The
  // left and top edges stay zero.
  TBinary b(22, 0);
  Set32(b, 0, 0x9AC6CDD7u);
  b[10] = 0xA0, b[11] = 0x05;  // right 1440
  b[12] = 0xD0, b[13] = 0x02;  // bottom 720
  b[14] = 0xA0, b[15] = 0x05;  // 1440 per inch
  return b;
}
// An enhanced metafile header with bounds (0, 0) to (31, 15): 32 x 16 pixels.
TBinary EmfBytes() {
  // The bounds include their last pixel, so 31 - 0 + 1 = 32 wide and 15 - 0 + 1 = 16 high.
  TBinary b(88, 0);
  Set32(b, 0, 1);
  Set32(b, 4, 88);
  Set32(b, 16, 31);
  Set32(b, 20, 15);
  Set32(b, 40, 0x464D4520u);
  return b;
}

template <class G>
std::unique_ptr<TGraphic> Loaded(const TBinary& bytes) {
  // The result is returned as the base type so that icons, metafiles and bitmaps can share one
  // table of cases.
  auto g = std::make_unique<G>();
  g->LoadFromBytes(bytes);
  return g;
}

// Counts the picture's change notifications.
struct TChangeCounter {
  // The handler keeps the address of this counter, so the counter must stay where it is for as
  // long as the picture may report changes. It takes the place of any earlier OnChange. Create it
  // after the picture has been prepared, or the preparation is counted too.
  explicit TChangeCounter(TPicture& p) {
    p.OnChange = [this, &p](TObject* sender) {
      EXPECT_EQ(sender, &p);
      ++Count;
    };
  }
  int Count = 0;
};

}  // namespace

class PlatformPicture : public HeadlessTest {};

TEST_F(PlatformPicture, SizeIsTheGraphicsAndZeroWithoutOne) {
  TPicture p;
  EXPECT_EQ(p.Graphic(), nullptr);
  EXPECT_EQ(p.Width(), 0);
  EXPECT_EQ(p.Height(), 0);
  auto strip = MakeStrip(3, 5, {clRed, clBlue});
  p.SetGraphic(strip.get());
  // Two colours of 3 pixels each make a strip 6 wide.
  EXPECT_EQ(p.Width(), 6);
  EXPECT_EQ(p.Height(), 5);
}

TEST_F(PlatformPicture, BitmapViewReplacesOtherKindsByAnEmptyBitmapOnce) {
  const std::pair<const char*, std::function<std::unique_ptr<TGraphic>()>> cases[] = {
      {"no graphic", [] { return nullptr; }},
      {"icon", [] { return Loaded<TIcon>(IconBytes()); }},
      {"metafile", [] { return Loaded<TMetafile>(WmfBytes()); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    TPicture p;
    const auto g = make();
    p.SetGraphic(g.get());
    TChangeCounter changes(p);
    // Asking for the bitmap is itself a change when the picture holds nothing or another kind: the
    // old graphic is dropped, so even a 96 x 48 metafile leaves a size of 0 x 0. The counter was
    // attached after SetGraphic, so the single count belongs to this call.
    TBitmap* b = p.Bitmap();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(p.Graphic(), b);
    EXPECT_TRUE(b->Empty());
    EXPECT_EQ(p.Width(), 0);
    EXPECT_EQ(p.Height(), 0);
    EXPECT_EQ(changes.Count, 1);
    // Looking again at a bitmap is no change.
    EXPECT_EQ(p.Bitmap(), b);
    EXPECT_EQ(changes.Count, 1);
  }
}

TEST_F(PlatformPicture, AssignCopiesTheGraphicWithItsTransparentSetting) {
  // The first list colours the top row and the second the bottom row, so (0, 1), the automatic
  // transparent pixel, is blue while the fixed colour set below is red. The copy can therefore be
  // told from one that fell back to automatic.
  auto source = MakeStripPicture(2, 2, {clRed}, {clBlue});
  source->Bitmap()->SetTransparent(true);
  source->Bitmap()->SetTransparentColor(clRed);

  TPicture p;
  TChangeCounter changes(p);
  p.Assign(source.get());
  auto* b = dynamic_cast<TBitmap*>(p.Graphic());
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, source->Graphic());
  EXPECT_EQ(changes.Count, 1);
  EXPECT_EQ(b->Width(), 2);
  EXPECT_EQ(b->Canvas()->Pixels(0, 1), clBlue);
  EXPECT_TRUE(b->Transparent());
  EXPECT_EQ(b->TransparentMode(), tmFixed);
  // A transparent colour is read back with PaletteRelativeFlag set, so the plain constant would
  // not match.
  EXPECT_EQ(b->TransparentColor(), clRed | PaletteRelativeFlag);

  // Automatic is a setting too: it is copied, not the colour it reads.
  source->Bitmap()->SetTransparentColor(clDefault);
  p.Assign(source.get());
  EXPECT_EQ(p.Bitmap()->TransparentMode(), tmAuto);
  // In automatic mode the colour is read from the bottom-left pixel when asked for, so painting
  // that pixel lime in the copy must change the answer. Had the copy stored a fixed blue, it would
  // stay blue.
  p.Bitmap()->Canvas()->SetPixel(0, 1, clLime);
  EXPECT_EQ(p.Bitmap()->TransparentColor(), clLime | PaletteRelativeFlag);

  // The copy is independent of its source.
  source->Bitmap()->Canvas()->SetPixel(1, 0, clBlack);
  EXPECT_EQ(p.Bitmap()->Canvas()->Pixels(1, 0), clRed);
}

TEST_F(PlatformPicture, AssignFromNothingEmpties) {
  const std::pair<const char*, std::function<void(TPicture&)>> cases[] = {
      {"null", [](TPicture& p) { p.Assign(nullptr); }},
      {"an empty picture",
       [](TPicture& p) {
         // The source is gone when the lambda returns, before the results are checked, so the
         // picture cannot depend on it.
         TPicture empty;
         p.Assign(&empty);
       }},
      {"graphic set to null", [](TPicture& p) { p.SetGraphic(nullptr); }},
  };
  for (const auto& [name, empty] : cases) {
    SCOPED_TRACE(name);
    auto p = MakeStripPicture(2, 2, {clRed});
    TChangeCounter changes(*p);
    empty(*p);
    EXPECT_EQ(p->Graphic(), nullptr);
    EXPECT_EQ(p->Width(), 0);
    // Emptying is one notification whichever of the three ways is used.
    EXPECT_EQ(changes.Count, 1);
  }
}

TEST_F(PlatformPicture, SetGraphicStoresACopy) {
  const std::pair<const char*, std::function<std::unique_ptr<TGraphic>()>> cases[] = {
      {"bitmap", [] { return std::unique_ptr<TGraphic>(MakeStrip(3, 2, {clRed})); }},
      {"icon", [] { return Loaded<TIcon>(IconBytes()); }},
      {"metafile", [] { return Loaded<TMetafile>(EmfBytes()); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    // The original is kept in a variable so that it can be altered after the picture has taken its
    // copy.
    auto g = make();
    TPicture p;
    p.SetGraphic(g.get());
    ASSERT_NE(p.Graphic(), nullptr);
    EXPECT_NE(p.Graphic(), g.get());
    EXPECT_STREQ(p.Graphic()->ClassName(), g->ClassName());
    EXPECT_EQ(p.Width(), g->Width());
    EXPECT_EQ(p.Height(), g->Height());
    // Changing the original afterwards leaves the picture alone, and tells it nothing.
    const int width = p.Width();
    TChangeCounter changes(p);
    g->SetTransparent(true);
    g->SetWidth(1);
    // If the original's width had not really changed, an unchanged picture would prove nothing, so
    // the case stops here.
    ASSERT_EQ(g->Width(), 1);
    EXPECT_EQ(changes.Count, 0);
    EXPECT_FALSE(p.Graphic()->Transparent());
    EXPECT_EQ(p.Width(), width);
  }
}

struct TMutation {
  const char* Name;
  std::function<void(TBitmap&)> Change;
  // The number of notifications expected; 0 where the new value equals the present one.
  int Changes;
};

TEST_F(PlatformPicture, EveryChangeOfTheGraphicIsAChangeOfThePicture) {
  // Every case starts from a 4 x 4 white bitmap that is not transparent and has an automatic
  // transparent colour. Setting size 4 x 4, transparent off or clDefault therefore alters nothing
  // and must stay silent.
  const TMutation cases[] = {
      {"size", [](TBitmap& b) { b.SetSize(5, 6); }, 1},
      {"same size", [](TBitmap& b) { b.SetSize(4, 4); }, 0},
      {"width", [](TBitmap& b) { b.SetWidth(9); }, 1},
      {"height", [](TBitmap& b) { b.SetHeight(1); }, 1},
      {"transparent on", [](TBitmap& b) { b.SetTransparent(true); }, 1},
      {"transparent already off", [](TBitmap& b) { b.SetTransparent(false); }, 0},
      {"transparent colour", [](TBitmap& b) { b.SetTransparentColor(clLime); }, 1},
      {"same transparent colour (automatic)", [](TBitmap& b) { b.SetTransparentColor(clDefault); },
       0},
      {"pixel", [](TBitmap& b) { b.Canvas()->SetPixel(1, 1, clBlue); }, 1},
      {"fill", [](TBitmap& b) { b.Canvas()->FillRect(Rect(0, 0, 2, 2)); }, 1},
      {"rectangle", [](TBitmap& b) { b.Canvas()->Rectangle(0, 0, 4, 4); }, 1},
      {"dashed rectangle",
       [](TBitmap& b) {
         // Choosing pen and brush styles must not notify by itself, as the expected count of 1
         // covers all three statements. The dashes are drawn in many short pieces but still count
         // as a single change.
         b.Canvas()->Pen.Style = psDash;
         b.Canvas()->Brush.Style = bsClear;
         b.Canvas()->Rectangle(0, 0, 4, 4);
       },
       1},
      {"line", [](TBitmap& b) { b.Canvas()->Line(0, 0, 3, 0); }, 1},
      {"draw a bitmap", [](TBitmap& b) { b.Canvas()->Draw(1, 1, MakeStrip(2, 2, {clRed}).get()); },
       1},
      {"copy a rectangle",
       [](TBitmap& b) {
         auto other = MakeStrip(2, 2, {clRed});
         b.Canvas()->CopyRect(Rect(0, 0, 2, 2), *other->Canvas(), Rect(0, 0, 2, 2));
       },
       1},
      {"assign another bitmap", [](TBitmap& b) { b.Assign(MakeStrip(1, 1, {clRed}).get()); }, 1},
      {"load a file", [](TBitmap& b) { b.LoadFromBytes(MakeStrip(3, 3, {clRed})->SaveToBytes()); },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto p = MakeStripPicture(4, 4, {clWhite});
    // The picture already holds a bitmap, so fetching it changes nothing; the counter is attached
    // afterwards in any case.
    TBitmap* b = p->Bitmap();
    TChangeCounter changes(*p);
    c.Change(*b);
    // One change of the graphic is one notification, not one per pixel run drawn.
    EXPECT_EQ(changes.Count, c.Changes);
  }
}

TEST_F(PlatformPicture, ProgressOfTheGraphicIsPassedOn) {
  const std::string path = TempPath("strip.bmp");
  WriteFile(path, MakeStrip(3, 2, {clRed, clBlue})->SaveToBytes());
  struct TReport {
    TObject* Sender;
    TProgressStage Stage;
    int Percent;
  };
  std::vector<TReport> reports;
  TPicture p;
  p.OnProgress = [&](TObject* sender, TProgressStage stage, uint8_t percent, bool redrawNow,
                     const TRect& r, const std::string& msg) {
    // The reports are collected and checked after the load, because the sender can be compared
    // with p.Graphic() only once the new graphic is in place.
    reports.push_back({sender, stage, percent});
    EXPECT_FALSE(redrawNow);
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(msg, "");
  };
  p.LoadFromFile(path);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].Stage, psStarting);
  EXPECT_EQ(reports[0].Percent, 0);
  EXPECT_EQ(reports[1].Stage, psEnding);
  EXPECT_EQ(reports[1].Percent, 100);
  // The graphic that reported the end must be the very object the picture now holds, so the loaded
  // graphic has to be kept and not replaced by a copy.
  EXPECT_EQ(reports[1].Sender, p.Graphic());

  // The graphic in place reports through the picture as well.
  reports.clear();
  // This bypasses the picture's own LoadFromFile, so the reports arrive only if the picture
  // listens to the graphic it holds.
  p.Graphic()->LoadFromFile(path);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].Sender, p.Graphic());

  // An incremental reader reports through the picture's own entry.
  reports.clear();
  // The rectangle, message and redraw flag are the empty values the handler above insists on;
  // stage and percentage must come through unaltered.
  p.Progress(p.Graphic(), psRunning, 50, false, {}, "");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Stage, psRunning);
  EXPECT_EQ(reports[0].Percent, 50);
}

struct TKindCase {
  const char* File;
  std::function<TBinary()> Bytes;
  const char* ClassName;
  int Width, Height;
};

TEST_F(PlatformPicture, LoadFromFileChoosesTheKindByExtension) {
  const TKindCase cases[] = {
      {"strip.bmp",
       [] {
         return MakeStrip(3, 2, {clRed, clBlue})->SaveToBytes();
       },
       "TBitmap", 6, 2},
      {"STRIP.BMP", [] { return MakeStrip(1, 4, {clRed})->SaveToBytes(); }, "TBitmap", 1, 4},
      {"app.ico", IconBytes, "TIcon", 16, 24},
      {"art.wmf", WmfBytes, "TMetafile", 96, 48},
      {"art.emf", EmfBytes, "TMetafile", 32, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const std::string path = TempPath(c.File);
    WriteFile(path, c.Bytes());
    TPicture p;
    TChangeCounter changes(p);
    p.LoadFromFile(path);
    ASSERT_NE(p.Graphic(), nullptr);
    EXPECT_STREQ(p.Graphic()->ClassName(), c.ClassName);
    EXPECT_EQ(p.Width(), c.Width);
    EXPECT_EQ(p.Height(), c.Height);
    // Creating the graphic, reading it and putting it in place together count as one change.
    EXPECT_EQ(changes.Count, 1);
  }
  auto p = MakeStripPicture(2, 2, {clRed});
  // The file was written by the first case of the loop. It is 6 x 2 with red in columns 0 to 2 and
  // blue from 3 on, so (3, 1) lies outside the old 2 x 2 picture and can be blue only if the load
  // replaced it.
  p->LoadFromFile(TempPath("strip.bmp"));
  EXPECT_EQ(p->Bitmap()->Canvas()->Pixels(3, 1), clBlue);
}

struct TFailedLoad {
  const char* File;
  TBinary Bytes;  // none: the file is not written
  // When null, the exception's type, EFOpenError, is checked and not its text.
  const char* Message;
};

TEST_F(PlatformPicture, FailedLoadRaisesAndKeepsThePreviousGraphic) {
  // The first two files begin like a bitmap, yet they are refused by their extension, and a name
  // without one is reported as a bare dot. The last three have a known extension, so it is the
  // reader of that kind that rejects the content.
  const TFailedLoad cases[] = {
      {"strip.xyz", {'B', 'M'}, "Unknown picture file extension (.xyz)"},
      {"noextension", {'B', 'M'}, "Unknown picture file extension (.)"},
      {"missing.bmp", {}, nullptr},
      {"text.bmp", {'h', 'e', 'l', 'l', 'o'}, "Bitmap image is not valid"},
      {"text.ico", {'h', 'e', 'l', 'l', 'o'}, "Icon image is not valid"},
      {"text.emf", {'h', 'e', 'l', 'l', 'o'}, "Metafile is not valid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const std::string path = TempPath(c.File);
    if (!c.Bytes.empty()) WriteFile(path, c.Bytes);
    auto p = MakeStripPicture(2, 2, {clRed});
    // The address is kept because a failed load must leave the same object in place; an equal copy
    // would not do, since callers may still hold this pointer.
    TGraphic* before = p->Graphic();
    TChangeCounter changes(*p);
    try {
      p->LoadFromFile(path);
      // A load that wrongly succeeds is recorded here without throwing, so the checks after the
      // handler still run.
      ADD_FAILURE() << "loaded";
    } catch (const Exception& e) {
      if (c.Message) {
        EXPECT_EQ(e.Message(), c.Message);
      } else {
        EXPECT_NE(dynamic_cast<const EFOpenError*>(&e), nullptr);
      }
    }
    EXPECT_EQ(p->Graphic(), before);
    EXPECT_EQ(p->Bitmap()->Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(changes.Count, 0);
  }
}

// ---- Picture data of the form format ----

class PlatformPictureData : public HeadlessTest {};

TEST_F(PlatformPictureData, BitmapDataIsNameCountAndA24BitFile) {
  // 3 x 2: top row red, green, blue; bottom row white, black, yellow.
  auto p = MakeStripPicture(1, 2, {clRed, clLime, clBlue});
  TCanvas* c = p->Bitmap()->Canvas();
  c->SetPixel(0, 1, clWhite);
  c->SetPixel(1, 1, clBlack);
  c->SetPixel(2, 1, clYellow);
  const TBinary data = p->Data();

  const TBinary head{0x07, 'T', 'B', 'i', 't', 'm', 'a', 'p'};
  // The name takes 8 bytes with its length in front, the count 4, and the file needs more than its
  // 14 + 40 = 54 bytes of headers. Stopping here keeps the fixed offsets below inside the data.
  ASSERT_GT(data.size(), head.size() + 4 + 54);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), data.begin()));
  // The count follows the name at offset 8 and the file starts at offset 12, so the count must
  // equal everything after the first 12 bytes.
  const uint32_t count = Le32(data, 8);
  ASSERT_EQ(count, data.size() - 12);
  const TBinary file(data.begin() + 12, data.end());
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Le32(file, 2), file.size());
  EXPECT_EQ(Le32(file, 14), 40u);  // info header size
  EXPECT_EQ(Le32(file, 18), 3u);
  EXPECT_EQ(Le32(file, 22), 2u);
  EXPECT_EQ(file[28], 24);  // bits per pixel
  EXPECT_EQ(Le32(file, 30), 0u);
  // Rows bottom-up, blue-green-red, padded to four bytes.
  const size_t px = Le32(file, 10);
  // Three pixels of 3 bytes are 9, padded to 12 per row, so two rows take 24 bytes.
  ASSERT_GE(file.size(), px + 2 * 12);
  const TBinary bottom(file.begin() + static_cast<ptrdiff_t>(px),
                       file.begin() + static_cast<ptrdiff_t>(px) + 12);
  // White, black and yellow, the last being 00 FF FF in blue-green-red order, followed by three
  // bytes of padding.
  EXPECT_EQ(bottom, (TBinary{0xFF, 0xFF, 0xFF, 0, 0, 0, 0x00, 0xFF, 0xFF, 0, 0, 0}));
  // Only the 9 colour bytes are compared; the padding of this row is left out.
  const TBinary top(file.begin() + static_cast<ptrdiff_t>(px) + 12,
                    file.begin() + static_cast<ptrdiff_t>(px) + 21);
  EXPECT_EQ(top, (TBinary{0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0}));
}

TEST_F(PlatformPictureData, DataRoundTrips) {
  const std::pair<const char*, std::function<std::unique_ptr<TGraphic>()>> cases[] = {
      {"bitmap",
       [] {
         return std::unique_ptr<TGraphic>(MakeStrip(3, 2, {clRed, clAqua}, {clBlue}));
       }},
      {"icon", [] { return Loaded<TIcon>(IconBytes()); }},
      {"metafile", [] { return Loaded<TMetafile>(EmfBytes()); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    TPicture source;
    // The temporary graphic lives only until the end of this statement, which is enough because
    // SetGraphic stores a copy.
    source.SetGraphic(make().get());
    TPicture copy;
    TChangeCounter changes(copy);
    copy.SetData(source.Data());
    ASSERT_NE(copy.Graphic(), nullptr);
    EXPECT_STREQ(copy.Graphic()->ClassName(), source.Graphic()->ClassName());
    EXPECT_EQ(copy.Width(), source.Width());
    EXPECT_EQ(copy.Height(), source.Height());
    // Writing the copy again must give the same bytes, so nothing that Data stores may be lost or
    // altered by reading it.
    EXPECT_EQ(copy.Data(), source.Data());
    EXPECT_EQ(changes.Count, 1);
  }
  // Matching bytes alone would not show a mistake made the same way in both copies' pixels, so the
  // bitmap is also compared pixel by pixel over its 6 x 2 area.
  TPicture source;
  source.SetGraphic(MakeStrip(3, 2, {clRed, clAqua}, {clBlue}).get());
  TPicture copy;
  copy.SetData(source.Data());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(copy.Bitmap()->Canvas()->Pixels(x, y), source.Bitmap()->Canvas()->Pixels(x, y));
  // A picture without a graphic writes nothing at all, not even a name.
  EXPECT_TRUE(TPicture().Data().empty());
}

TEST_F(PlatformPictureData, BrokenDataIsRefusedLeavingThePictureAsItWas) {
  const TBinary good = MakeStripPicture(2, 2, {clBlue})->Data();
  const auto with = [&](std::function<void(TBinary&)> change) {
    // Each case damages its own copy, so good stays whole for the next one.
    TBinary d = good;
    change(d);
    return d;
  };
  // In this data the count begins at byte 8 and the bitmap file at byte 12. Raising byte 8 makes
  // the count too large, while appending a byte makes it too small; both must be refused, so the
  // count has to match exactly.
  const std::pair<const char*, TBinary> cases[] = {
      {"name cut short", {0x07, 'T', 'B', 'i'}},
      {"count missing", {0x07, 'T', 'B', 'i', 't', 'm', 'a', 'p', 1, 0}},
      {"unknown kind", {0x04, 'T', 'F', 'o', 'o', 0, 0, 0, 0}},
      {"count larger than the data", with([](TBinary& d) { d[8] += 1; })},
      {"count smaller than the data", with([](TBinary& d) { d.push_back(0); })},
      {"not a bitmap file", with([](TBinary& d) { d[12] = 'X'; })},
      {"bitmap file cut short", with([](TBinary& d) {
         d.resize(d.size() - 6);
         // The count is corrected to the shortened length, so the outer check passes and the
         // bitmap reader itself has to notice the missing pixels.
         Set32(d, 8, static_cast<uint32_t>(d.size() - 12));
       })},
  };
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(name);
    // The picture is red and the broken data comes from a blue one, so data taken over in part
    // would show at (0, 0).
    auto p = MakeStripPicture(2, 2, {clRed});
    TGraphic* before = p->Graphic();
    TChangeCounter changes(*p);
    EXPECT_THROW(p->SetData(data), Exception);
    EXPECT_EQ(p->Graphic(), before);
    EXPECT_EQ(p->Bitmap()->Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(changes.Count, 0);
  }
}

TEST_F(PlatformPictureData, EmptyBitmapRoundTrips) {
  // What the bitmap view leaves in a picture that had nothing: it must survive a write and read.
  TPicture source;
  // Called only for its effect: it puts an empty bitmap into a picture that had no graphic.
  source.Bitmap();
  const TBinary data = source.Data();
  // The name is followed by a count of zero and no file. This differs from the data of a picture
  // without a graphic, which is empty altogether.
  EXPECT_EQ(data, (TBinary{0x07, 'T', 'B', 'i', 't', 'm', 'a', 'p', 0, 0, 0, 0}));
  auto p = MakeStripPicture(2, 2, {clRed});
  TChangeCounter changes(*p);
  p->SetData(data);
  // The old 2 x 2 bitmap must give way to an empty bitmap, not to no graphic, so the kind survives
  // even though there are no pixels.
  ASSERT_NE(dynamic_cast<TBitmap*>(p->Graphic()), nullptr);
  EXPECT_TRUE(p->Graphic()->Empty());
  EXPECT_EQ(p->Width(), 0);
  EXPECT_EQ(changes.Count, 1);
}
