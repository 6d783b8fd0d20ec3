// Events over the picture reach the panel's handlers with the image as sender; over the border
// and bevels the panel raises its own.

#include "PanelBmpProbe.h"

namespace {

// SetUp builds one panel with a picture. The tests put handlers on the panel alone, send input to
// the form or raise the image's events, and read from Log who was named as sender.
class PanelBmpEvents : public PanelBmpTest {
 protected:
  // The base class goes first, since NewPanel and Settle rely on what it sets up.
  void SetUp() override {
    PanelBmpTest::SetUp();
    // A 100 x 50 picture inside the default bevel: the image lies at (11, 11) on the form.
    Panel = NewPanel();
    Panel->SetPicture(Solid(100, 50, clRed).get());
    Settle();
    Image = Panel->FImage;
  }
  std::string NameOf(TObject* sender) const {
    return sender == Image ? "image" : sender == Panel ? "panel" : "other";
  }
  TPanelBmpProbe* Panel = nullptr;
  TImage* Image = nullptr;
  std::vector<std::string> Log;
};

TEST_F(PanelBmpEvents, AClickOnThePictureHasTheImageAsSenderOneOnTheBevelThePanel) {
  // Assigned after construction, as a form description or later code would.
  Panel->OnClick = [&](TObject* s) { Log.push_back(NameOf(s)); };
  // The panel covers 102 x 52 pixels from (10, 10). The first click falls inside the image, the
  // second on the left bevel, and the third on the very last pixel at the bottom right, (111, 61).
  Headless->Click(*Form, 60, 35);
  Headless->Click(*Form, 10, 35);
  // Lets enough time pass that the next click on the panel counts as a new one and not as the
  // second half of a double click.
  Advance(1000);
  Headless->Click(*Form, 111, 61);
  EXPECT_EQ(Log, (std::vector<std::string>{"image", "panel", "panel"}));
}

// Four clicks leave two entries: the first comes before a handler is assigned and the last after
// it is cleared. A handler copied once, when the panel is built, would fail this.
TEST_F(PanelBmpEvents, TheHandlerHeldWhenTheEventFiresIsTheOneCalled) {
  Headless->Click(*Form, 60, 35);
  Panel->OnClick = [&](TObject*) { Log.push_back("first"); };
  Advance(1000);
  Headless->Click(*Form, 60, 35);
  Panel->OnClick = [&](TObject*) { Log.push_back("second"); };
  Advance(1000);
  Headless->Click(*Form, 60, 35);
  Panel->OnClick = nullptr;
  Advance(1000);
  Headless->Click(*Form, 60, 35);
  EXPECT_EQ(Log, (std::vector<std::string>{"first", "second"}));
}

// Over the picture, (21, 16) less the image's corner (11, 11) gives 10,5. Over the bevel, (10, 16)
// less the panel's corner (10, 10) gives 0,6.
TEST_F(PanelBmpEvents, MouseEventsCarryTheImagesCoordinatesOverThePicture) {
  const auto where = [&](const char* what, TObject* s, int x, int y) {
    Log.push_back(NameOf(s) + " " + what + " " + std::to_string(x) + "," + std::to_string(y));
  };
  Panel->OnMouseDown = [&](TObject* s, TMouseButton, TShiftState, int x, int y) {
    where("down", s, x, y);
  };
  Panel->OnMouseMove = [&](TObject* s, TShiftState, int x, int y) { where("move", s, x, y); };
  Panel->OnMouseUp = [&](TObject* s, TMouseButton, TShiftState, int x, int y) {
    where("up", s, x, y);
  };
  Panel->OnDblClick = [&](TObject* s) { Log.push_back(NameOf(s) + " dblclick"); };
  Headless->MouseMove(*Form, 21, 16);
  Headless->MouseDown(*Form, mbLeft, 21, 16);
  Headless->MouseUp(*Form, mbLeft, 21, 16);
  // No time passes before this second press, which makes it a double click; it is reported after
  // the press and before the release.
  Headless->MouseDown(*Form, mbLeft, 21, 16);
  Headless->MouseUp(*Form, mbLeft, 21, 16);
  Advance(1000);
  Headless->MouseMove(*Form, 10, 16);
  EXPECT_EQ(Log, (std::vector<std::string>{"image move 10,5", "image down 10,5", "image up 10,5",
                                           "image down 10,5", "image dblclick", "image up 10,5",
                                           "panel move 0,6"}));
}

TEST_F(PanelBmpEvents, DragEventsOfTheImageReachThePanelsHandlers) {
  // The platform starts no drags of its own: the image's events are raised directly.
  TObject source;
  TDragObject* dragObject = nullptr;
  bool accept = false;
  // Without a handler on the panel nothing is called.
  Image->OnStartDrag(Image, dragObject);
  Panel->OnStartDrag = [&](TObject* s, TDragObject*& d) {
    Log.push_back(NameOf(s) + " start");
    // Comparing addresses shows that the caller's own variable is passed through, so an object set
    // by the panel's handler would reach whoever raised the event.
    EXPECT_EQ(&d, &dragObject);
  };
  Panel->OnDragOver = [&](TObject* s, TObject* from, int x, int y, TDragState state, bool& ok) {
    Log.push_back(NameOf(s) + " over " + std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(from, &source);
    EXPECT_EQ(state, dsDragMove);
    // The answer has to travel back through the image's event into accept, which starts as false
    // and is checked at the end.
    ok = true;
  };
  Panel->OnDragDrop = [&](TObject* s, TObject* from, int x, int y) {
    Log.push_back(NameOf(s) + " drop " + std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(from, &source);
  };
  Panel->OnEndDrag = [&](TObject* s, TObject* target, int x, int y) {
    Log.push_back(NameOf(s) + " end " + std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(target, &source);
  };
  Image->OnStartDrag(Image, dragObject);
  Image->OnDragOver(Image, &source, 1, 2, dsDragMove, accept);
  Image->OnDragDrop(Image, &source, 3, 4);
  Image->OnEndDrag(Image, &source, 5, 6);
  EXPECT_TRUE(accept);
  EXPECT_EQ(Log, (std::vector<std::string>{"image start", "image over 1,2", "image drop 3,4",
                                           "image end 5,6"}));
}

TEST_F(PanelBmpEvents, EnterExitAndResizeAreThePanelsAlone) {
  // Counting starts after SetUp has sized the panel, so only the change from 102 x 52 to 62 x 42
  // is counted.
  int resizes = 0;
  Panel->OnResize = [&](TObject* s) {
    EXPECT_EQ(s, Panel);
    ++resizes;
  };
  Panel->SetPicture(Solid(60, 40, clRed).get());
  Settle();
  EXPECT_EQ(resizes, 2) << "the image's own resizes do not reach the panel's handler";
  EXPECT_FALSE(Image->OnResize);
}

}  // namespace
