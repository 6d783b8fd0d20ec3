// What a form description may ask of the window system, and what the form fuzzer found.

#include <BitmapControls/Application.h>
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

}  // namespace
