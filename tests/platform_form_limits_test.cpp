// What a form description may ask of the window system, and what the form fuzzer found.

#include <BitmapControls/Application.h>
#include <BitmapControls/Label.h>
#include <BitmapControls/Panel.h>
#include <BitmapControls/Streaming.h>
#include "SdlAllocationWatch.h"
#include "TestSupport.h"

using namespace bc;

namespace {

class PlatformFormLimits : public HeadlessTest {};

// Found by the form fuzzer: a description of a form 2974600 pixels wide had the form ask for a
// surface of 2.5 GB.
TEST_F(PlatformFormLimits, AFormIsNoLargerThanAWindowCanBe) {
  auto* form = new TForm(Application);
  TSdlAllocationWatch watch;
  form->LoadDescription("object Form1: TForm\n  Width = 2974600\n  Height = 240\nend\n");
  EXPECT_EQ(form->Width(), TCustomForm::MaxSide);
  EXPECT_EQ(form->Height(), 240);
  ASSERT_FALSE(form->Surface().Empty());
  EXPECT_EQ(form->ClientWidth(), TCustomForm::MaxSide - 2 * TCustomForm::FrameWidth);
  EXPECT_LE(watch.Largest(), size_t{4} * TCustomForm::MaxSide * 240 + 65536);

  form->SetBounds(0, 0, INT32_MAX, INT32_MAX);
  EXPECT_EQ(form->Width(), TCustomForm::MaxSide);
  EXPECT_EQ(form->Height(), TCustomForm::MaxSide);
  form->SetBounds(0, 0, 300, 200);
  EXPECT_EQ(form->ClientWidth(), 292);
  EXPECT_EQ(form->ClientHeight(), 173);
}

// Found by the form fuzzer: BevelInner = 10 was stored in a TPanelBevel, which has no value 10.
TEST_F(PlatformFormLimits, ANumberForAnEnumerationMustBeOneOfItsValues) {
  RegisterClass<TPanel>("TPanel");
  const auto describe = [](const std::string& value) {
    return "object Form1: TForm\n  object P: TPanel\n    BevelInner = " + value + "\n  end\nend\n";
  };
  auto* form = new TForm(Application);
  try {
    form->LoadDescription(describe("10"));
    ADD_FAILURE() << "read";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("Invalid property value 10 for BevelInner"), std::string::npos)
        << e.Message();
  }
  EXPECT_EQ(form->ComponentCount(), 0);
  for (const char* bad : {"-1", "3", "4294967297"})
    EXPECT_THROW(form->LoadDescription(describe(bad)), EReadError) << bad;
  form->LoadDescription(describe("1"));
  ASSERT_EQ(form->ComponentCount(), 1);
  EXPECT_EQ(static_cast<TPanel*>(form->Components(0))->BevelInner(), bvLowered);
}

// Bounds near the largest integer, from a description or a text's width, once overflowed in the
// arithmetic of rectangles: every place and size is kept within MaxCoordinate.
TEST_F(PlatformFormLimits, BoundsNearTheLargestIntegerOverflowNothing) {
  RegisterClass<TPanel>("TPanel");
  RegisterClass<TLabel>("TLabel");
  const char* const cases[] = {
      "  object L: TLabel\n    Left = 10\n    Width = 2147483647\n"
      "    Alignment = taRightJustify\n    Caption = 'Right'\n  end\n",
      "  object L: TLabel\n    Left = 2147483647\n    Top = 2147483647\n    Caption = 'Far'\n  "
      "end\n",
      "  object L: TLabel\n    Left = -2147483648\n    Width = 2147483647\n"
      "    AutoSize = False\n    Caption = 'Wide'\n  end\n",
      "  object P: TPanel\n    Left = 2147483647\n    Width = 2147483647\n    Height = 2147483647\n"
      "    object Q: TPanel\n      Left = 2147483647\n      Top = 2147483647\n"
      "      Align = alClient\n    end\n  end\n",
      "  object P: TPanel\n    Left = -2147483648\n    Top = -2147483648\n"
      "    Width = 2147483647\n    Height = 2147483647\n    Align = alRight\n  end\n",
  };
  const auto expectWithin = [](const TControl& c) {
    SCOPED_TRACE(c.Name());
    for (const int32_t v : {c.Left(), c.Top(), c.Width(), c.Height()}) {
      EXPECT_LE(v, TControl::MaxCoordinate);
      EXPECT_GE(v, -TControl::MaxCoordinate);
    }
    EXPECT_EQ(c.BoundsRect().Width(), c.Width());
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    auto* form = new TForm(Application);
    form->LoadDescription(std::string("object Form1: TForm\n  Left = 2147483647\n") + c + "end\n");
    form->Show();
    Settle();
    Headless->MouseMove(*form, 10, 10);
    Headless->Click(*form, 100, 50);
    expectWithin(*form);
    for (int i = 0; i < form->ComponentCount(); ++i)
      expectWithin(*static_cast<TControl*>(form->Components(i)));
    delete form;
  }
  // A caption wider than any place, at the right of a place beyond any screen.
  auto* label = new TLabel(Form);
  label->SetParent(Form);
  label->SetAlignment(taRightJustify);
  label->SetLeft(2147483000);
  label->SetCaption(std::string(400000, 'W'));
  Settle();
  expectWithin(*label);
  EXPECT_EQ(label->Width(), TControl::MaxCoordinate) << "the text's width is cut to the limit";
}

}  // namespace
