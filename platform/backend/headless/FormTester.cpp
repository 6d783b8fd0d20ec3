/*
 * Drives one form through the headless backend and checks what it paints. Construction installs
 * the backend, Show records the form and runs the loop, and the mouse calls then fetch the form
 * through Form(), which throws once it is gone, before handing coordinates to the backend.
 * Pictures are read pixel by pixel from the form's surface into a bitmap, which is either saved or
 * compared with a golden image.
 */
#include <BitmapControls/FormTester.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <BitmapControls/Application.h>
#include <BitmapControls/Bitmap.h>
#include <BitmapControls/EventLoop.h>
#include <BitmapControls/Surface.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

namespace {

bool WriteBytes(const std::string& path, const TBinary& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The largest difference in any of the three low bytes; the top byte is ignored. For 0x102030 and
// 0x152830 the bytes differ by 0, 8 and 5, which gives 8.
int ChannelDistance(TColor a, TColor b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8)
    most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return most;
}

// A quarter of the colour, three quarters white: what matched stays recognisable behind the red.
TColor Faded(TColor c) {
  // The result stays within a byte: 0 becomes 765 / 4 = 191, 100 becomes 216 and 255 stays 255.
  const auto fade = [](uint32_t v) { return (v + 3 * 255) / 4; };
  return RGB(fade(c & 0xFF), fade((c >> 8) & 0xFF), fade((c >> 16) & 0xFF));
}

std::string SizeText(int w, int h) {
  return std::to_string(w) + " x " + std::to_string(h);
}

}  // namespace

TFormTester::TFormTester() {
  FBackend = &InstallHeadlessBackend();
  Application->ResetTerminated();
}

TFormTester::~TFormTester() {
  // Forms go while a backend is still installed, since their teardown may call it.
  Application->DestroyForms();
  SetBackend(nullptr);
}

void TFormTester::Show(TCustomForm& form) {
  // Set before Show runs any handler, so a form destroyed while being shown leaves FForm empty
  // with FShown true, and Form() reports the destruction.
  FForm = &form;
  FShown = true;
  form.Show();
  EventLoop().ProcessMessages();
}

TCustomForm& TFormTester::Form() const {
  if (!FShown) throw EInvalidOperation("TFormTester: no form shown yet (call Show first)");
  if (!FForm) throw EInvalidOperation("TFormTester: the form was destroyed by one of its handlers");
  return *FForm;
}

void TFormTester::Advance(uint64_t ms) {
  FBackend->Advance(ms);
}

TPoint TFormTester::CenterOf(const TControl& control) {
  const TPoint origin = control.FormOrigin();
  return {origin.X + control.Width() / 2, origin.Y + control.Height() / 2};
}

void TFormTester::MoveTo(int x, int y) {
  FBackend->MouseMove(Form(), x, y);
}

void TFormTester::MoveTo(const TControl& control) {
  const TPoint p = CenterOf(control);
  MoveTo(p.X, p.Y);
}

void TFormTester::Press(int x, int y, TMouseButton button) {
  // The move runs the loop, so entry handlers see the pointer before the press. They may destroy
  // the form, which is why Form() is asked again for the press.
  MoveTo(x, y);
  FBackend->MouseDown(Form(), button, x, y);
}

void TFormTester::Press(const TControl& control, TMouseButton button) {
  const TPoint p = CenterOf(control);
  Press(p.X, p.Y, button);
}

void TFormTester::Release(int x, int y, TMouseButton button) {
  // The button still counts as held during this move, so a release away from the press point is
  // preceded by a drag.
  MoveTo(x, y);
  FBackend->MouseUp(Form(), button, x, y);
}

void TFormTester::Release(const TControl& control, TMouseButton button) {
  const TPoint p = CenterOf(control);
  Release(p.X, p.Y, button);
}

void TFormTester::Click(int x, int y) {
  FBackend->Click(Form(), x, y);
}

void TFormTester::Click(const TControl& control) {
  const TPoint p = CenterOf(control);
  Click(p.X, p.Y);
}

TColor TFormTester::Pixel(int x, int y) const {
  return Form().Surface().Pixel(x, y);
}

void TFormTester::Picture(TBitmap& into) const {
  const TCustomForm& form = Form();
  into.SetSize(form.ClientWidth(), form.ClientHeight());
  for (int y = 0; y < into.Height(); ++y)
    for (int x = 0; x < into.Width(); ++x)
      into.Canvas()->SetPixel(x, y, Pixel(x, y));
}

void TFormTester::SaveImage(const std::string& path) const {
  TBitmap picture;
  Picture(picture);
  if (!WriteBytes(path, picture.SaveToBytes()))
    throw EFOpenError("Cannot create file \"" + path + "\"");
}

TImageMatch TFormTester::MatchImage(const std::string& goldenPath, int tolerance,
                                    const std::string& outputDir) const {
  namespace fs = std::filesystem;
  TImageMatch result;
  TBitmap actual;
  Picture(actual);

  TBitmap golden;
  std::string problem;
  bool haveGolden = true;
  try {
    golden.LoadFromFile(goldenPath);
  } catch (const Exception& e) {
    // A non-empty problem means the reason is settled: the later checks then neither replace it
    // nor note a first pixel.
    problem = "cannot read the golden image " + goldenPath + " (" + e.Message() + ")";
    haveGolden = false;
  }
  const int width = std::min(actual.Width(), golden.Width());
  const int height = std::min(actual.Height(), golden.Height());
  if (problem.empty() && (golden.Width() != actual.Width() || golden.Height() != actual.Height()))
    problem = "the form is " + SizeText(actual.Width(), actual.Height()) + ", the golden image " +
              goldenPath + " is " + SizeText(golden.Width(), golden.Height());

  TBitmap diff;
  diff.SetSize(actual.Width(), actual.Height());
  int differing = 0, worst = 0;
  TPoint first{-1, -1};
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) {
      const TColor a = actual.Canvas()->Pixels(x, y);
      // Pixels beyond the area both pictures share count as differing and are not looked up in the
      // golden image. A form of 100 x 50 against a golden image of 90 x 50 gets columns 90 to 99
      // in red.
      bool differs = x >= width || y >= height;
      if (!differs) {
        const int d = ChannelDistance(a, golden.Canvas()->Pixels(x, y));
        worst = std::max(worst, d);
        // The tolerance is inclusive: with 2, a distance of 2 passes and 3 differs.
        differs = d > tolerance;
      }
      if (differs && problem.empty() && first.X < 0) first = {x, y};
      differing += differs;
      diff.Canvas()->SetPixel(x, y, differs ? clRed : Faded(a));
    }
  // A match returns before any path is set or file written. Both conditions are needed: against a
  // larger golden image no pixel of the form need differ.
  if (problem.empty() && differing == 0) {
    result.Matches = true;
    return result;
  }
  if (problem.empty())
    problem = std::to_string(differing) + (differing == 1 ? " pixel differs" : " pixels differ") +
              " from " + goldenPath + " by more than " + std::to_string(tolerance) +
              " (the most by " + std::to_string(worst) + ", the first at " +
              std::to_string(first.X) + ", " + std::to_string(first.Y) + ")";

  const fs::path dir = outputDir.empty() ? fs::current_path() : fs::path(outputDir);
  const std::string stem = fs::path(goldenPath).stem().string();
  result.ActualPath = (dir / (stem + ".actual.bmp")).string();
  // Without a golden image there is nothing to show differences from: only the form's picture.
  if (haveGolden) result.DiffPath = (dir / (stem + ".diff.bmp")).string();
  std::error_code ignored;
  fs::create_directories(dir, ignored);
  // The diff is attempted only once the form's picture is written; if either fails, the message
  // names the folder instead of the images.
  const bool written = WriteBytes(result.ActualPath, actual.SaveToBytes()) &&
                       (result.DiffPath.empty() || WriteBytes(result.DiffPath, diff.SaveToBytes()));
  std::string where = "the form as shown: " + result.ActualPath;
  if (!result.DiffPath.empty()) where += ", the differences in red: " + result.DiffPath;
  result.Message =
      problem + "; " + (written ? where : "and the images could not be written to " + dir.string());
  return result;
}

}  // namespace bc
