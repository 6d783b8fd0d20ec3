// The lamp form's test: the pointer rests on the lamp for 200 ms, and the form then looks as its
// golden image does. With any test framework the same calls serve; this one needs none.
//   lamp_form_test GOLDEN.bmp [OUTPUT_DIR]   (the diff image goes to OUTPUT_DIR on a mismatch)

#include <cstdio>

#include <BitmapControls/Application.h>
#include <BitmapControls/FormTester.h>
#include "LampForm.h"

using namespace bc;

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: lamp_form_test GOLDEN.bmp [OUTPUT_DIR]\n");
    return 2;
  }
  TFormTester tester;
  auto* form = new TLampForm(Application);
  tester.Show(*form);

  tester.MoveTo(*form->Lamp);
  tester.Advance(200);
  const TImageMatch match = tester.MatchImage(argv[1], 0, argc > 2 ? argv[2] : "");
  if (!match) {
    std::fprintf(stderr, "FAIL: the hovered lamp: %s\n", match.Message.c_str());
    return 1;
  }
  tester.Click(*form->Lamp);
  if (form->Clicks != 1) {
    std::fprintf(stderr, "FAIL: a click on the lamp counted %d clicks\n", form->Clicks);
    return 1;
  }
  std::printf("the hovered lamp matches %s; its click was counted\n", argv[1]);
  return 0;
}
