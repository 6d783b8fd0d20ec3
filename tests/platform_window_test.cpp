// The form's window as the window manager treats it: border styles that allow resizing, a resize
// that sets the size, realigns and raises OnResize within the constraints, a move that sets Left
// and Top, and closing with OnCloseQuery and OnClose.

#include <BitmapControls/Panel.h>
#include <BitmapControls/Streaming.h>
#include "TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Drives a form's window through a headless window manager and checks what the form, its handlers
// and its painted pixels make of it. The fixture docks a red panel 20 high at the bottom and lets
// a lime one fill the rest, so a resize shows both in their bounds and in pixel colours. The
// handlers append to a shared log, which lets a test check which events ran and in what order.
// Tests that need other behaviour replace the form's handlers after SetUp has run.
class PlatformWindow : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Status = new TPanel(Form);
    Status->SetParent(Form);
    Status->SetBounds(0, 0, 50, 20);
    Status->SetAlign(alBottom);
    Status->SetColor(clRed);
    Client = new TPanel(Form);
    Client->SetParent(Form);
    Client->SetAlign(alClient);
    Client->SetColor(clLime);
    // The size is read from the form when the event arrives, not taken from the request, so a
    // logged line shows the size after the constraints were applied.
    Form->OnResize = [this](TObject*) {
      Log.push_back("resize " + std::to_string(Form->ClientWidth()) + "x" +
                    std::to_string(Form->ClientHeight()));
    };
  }
  TPanel* Status = nullptr;
  TPanel* Client = nullptr;
  Lines Log;
};

TEST_F(PlatformWindow, TheFormsAdditionsComeAfterItsEarlierPropertiesInTheirOrder) {
  std::vector<std::string> names;
  for (const TPropInfo& p : TCustomForm::ClassProperties())
    names.push_back(p.Name);
  const std::vector<std::string> tail{"TextHeight",
                                      "KeyPreview",
                                      "OnKeyDown",
                                      "OnKeyPress",
                                      "OnKeyUp",
                                      "BorderStyle",
                                      "Constraints.MaxHeight",
                                      "Constraints.MaxWidth",
                                      "Constraints.MinHeight",
                                      "Constraints.MinWidth",
                                      "OnClose",
                                      "OnCloseQuery",
                                      "OnResize"};
  // Without this guard, a list shorter than the tail would make names.end() - tail.size() point
  // before its beginning. Only the end of the list is compared: properties may be added before
  // TextHeight, but one appended after OnResize fails the test.
  ASSERT_GE(names.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(names.end() - tail.size(), names.end()), tail);
}

TEST_F(PlatformWindow, TheBorderStyleDecidesWhetherTheWindowCanBeResized) {
  EXPECT_EQ(Form->BorderStyle(), bsSizeable) << "a form can be resized unless it says otherwise";
  EXPECT_EQ(StoredValue(*Form, "BorderStyle"), "");
  const std::vector<std::pair<TBorderStyle, bool>> styles{
      {bsNone, false},   {bsSingle, false},     {bsSizeable, true},
      {bsDialog, false}, {bsToolWindow, false}, {bsSizeToolWin, true}};
  for (const auto& [style, resizable] : styles) {
    Form->SetBorderStyle(style);
    EXPECT_EQ(Form->Resizable(), resizable) << style;
  }
  Form->SetBorderStyle(bsDialog);
  EXPECT_EQ(StoredValue(*Form, "BorderStyle"), "bsDialog");
  auto* copy = new TForm(Application);
  ReadComponent(*copy, "object Copy: TForm\n  BorderStyle = bsSingle\nend\n");
  EXPECT_EQ(copy->BorderStyle(), bsSingle);
}

TEST_F(PlatformWindow, AResizeSetsTheSizeRealignsAndRaisesOnResizeWithinTheConstraints) {
  struct Case {
    const char* name;
    TSizeConstraints constraints;
    int width, height;        // the client size the window was given
    int gotWidth, gotHeight;  // the client size the form takes
  };
  // Constraints limit the outer size while the cases speak of client sizes, so these turn one into
  // the other: a border on both sides across, the caption and one border down. A minimum of 150 +
  // fw thus holds the client width at 150 when the window is given 100.
  const int fw = 2 * TCustomForm::FrameWidth,
            fh = TCustomForm::FrameWidth + TCustomForm::CaptionHeight;
  const std::vector<Case> cases{
      {"larger", {}, 300, 180, 300, 180},
      {"smaller", {}, 120, 60, 120, 60},
      {"not below the minimum", {150 + fw, 80 + fh, 0, 0}, 100, 50, 150, 80},
      {"not above the maximum", {0, 0, 250 + fw, 120 + fh}, 400, 300, 250, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new form, so no constraints or size carry over from the one before; SetUp
    // also points Status and Client at the new form's panels.
    TearDown();
    SetUp();
    Form->SetConstraints(c.constraints);
    // SetUp does not empty the log, and it has to be empty here for the comparison below to count
    // just the events of this resize.
    Log.clear();
    Headless->ResizeWindow(*Form, c.width, c.height);
    EXPECT_EQ(Form->ClientWidth(), c.gotWidth);
    EXPECT_EQ(Form->ClientHeight(), c.gotHeight);
    EXPECT_EQ(Form->Width(), c.gotWidth + fw) << "Width and Height are the outer size";
    EXPECT_EQ(Log,
              Lines{"resize " + std::to_string(c.gotWidth) + "x" + std::to_string(c.gotHeight)});
    // At 300x180 the bottom panel lies at top 160 with its height still 20, and the other takes
    // the 160 rows above it.
    EXPECT_EQ(Status->BoundsRect(), Bounds(0, c.gotHeight - 20, c.gotWidth, 20));
    EXPECT_EQ(Client->BoundsRect(), Bounds(0, 0, c.gotWidth, c.gotHeight - 20));
    // What the window shows is painted to its new edges.
    EXPECT_EQ(FormPixel(c.gotWidth - 2, c.gotHeight - 10), ColorToRGB(clRed));
    // Two pixels in from the right edge: for the larger case this is (298, 5), in the upper panel,
    // while the check before it reads (298, 170), in the bottom one.
    EXPECT_EQ(FormPixel(c.gotWidth - 2, 5), ColorToRGB(clLime));
  }
}

TEST_F(PlatformWindow, ConstraintsAreStoredOnlyWhenSetAndHoldForWritesToo) {
  EXPECT_EQ(StoredValue(*Form, "Constraints.MinWidth"), "");
  auto* copy = new TForm(Application);
  // Width comes before the constraint in the text, so the minimum has to act on a width that was
  // already read, not just on later writes.
  ReadComponent(*copy, "object Copy: TForm\n  Width = 100\n  Constraints.MinWidth = 300\nend\n");
  EXPECT_EQ(copy->Constraints().MinWidth, 300);
  EXPECT_EQ(copy->Width(), 300) << "the stored size is brought within them";
  EXPECT_EQ(StoredValue(*copy, "Constraints.MinWidth"), "300");
  EXPECT_EQ(StoredValue(*copy, "Constraints.MaxWidth"), "");
  copy->SetWidth(50);
  EXPECT_EQ(copy->Width(), 300);
}

TEST_F(PlatformWindow, MovingTheWindowSetsLeftAndTop) {
  Headless->MoveWindow(*Form, 300, 200);
  // The window is moved by the origin of its client area, whereas Left and Top belong to the outer
  // frame: one border to the left, and the caption's height above.
  EXPECT_EQ(Form->Left(), 300 - TCustomForm::FrameWidth);
  EXPECT_EQ(Form->Top(), 200 - TCustomForm::CaptionHeight);
  EXPECT_EQ(Form->ClientOrigin(), (TPoint{300, 200}));
  EXPECT_TRUE(Log.empty()) << "a move is no resize";
}

TEST_F(PlatformWindow, ClosingAsksOnCloseQueryThenRaisesOnCloseAndEndsTheProgramForTheMainForm) {
  bool allow = false;
  // The handler holds allow by reference, so changing the variable later turns the same handler
  // from refusing to accepting.
  Form->OnCloseQuery = [&](TObject* sender, bool& canClose) {
    EXPECT_EQ(sender, Form);
    Log.push_back("query");
    canClose = allow;
  };
  Form->OnClose = [this](TObject*) { Log.push_back("close"); };
  Application->SetMainForm(Form);
  Headless->CloseWindow(*Form);
  EXPECT_EQ(Log, Lines{"query"});
  EXPECT_TRUE(Form->Visible()) << "refused";
  EXPECT_FALSE(Application->Terminated());
  allow = true;
  Headless->CloseWindow(*Form);
  // The log still holds the refused attempt's query; the second attempt adds another query and
  // then the close.
  EXPECT_EQ(Log, (Lines{"query", "query", "close"}));
  EXPECT_FALSE(Form->Visible());
  EXPECT_TRUE(Application->Terminated());
  // Clears the flag that closing the main form set, so it does not stay behind on Application.
  Application->ResetTerminated();
}

TEST_F(PlatformWindow, AnErrorInAWindowHandlerIsReportedAndChangesNothingElse) {
  // Replaces the logging handler; the new size must stand even though the handler throws, and the
  // message reaches the box with a full stop added.
  Form->OnResize = [](TObject*) { throw Exception("no resize"); };
  Headless->ResizeWindow(*Form, 150, 90);
  ASSERT_EQ(Headless->Boxes.size(), 1u);
  EXPECT_EQ(Headless->Boxes[0].Text, "no resize.");
  EXPECT_EQ(Form->ClientWidth(), 150);
  Form->OnCloseQuery = [](TObject*, bool&) { throw Exception("no close"); };
  Headless->CloseWindow(*Form);
  EXPECT_EQ(Headless->Boxes.size(), 2u);
  // A query that throws counts as a refusal: the form stays open, and the second box is the report
  // of the error.
  EXPECT_TRUE(Form->Visible());
}

}  // namespace
