#pragma once
// A kit for testing a form of one's own offscreen, with any test framework: the headless
// backend's clock and mouse, the form's pixels, and comparison with a stored golden image.
//
//   TFormTester tester;                       // installs a fresh headless backend
//   auto* form = new TMyForm(Application);
//   tester.Show(*form);
//   tester.MoveTo(*form->Button1);
//   tester.Advance(200);
//   TImageMatch match = tester.MatchImage("golden/hover.bmp");
//   if (!match) fail(match.Message);          // names the diff image it wrote

#include <cstdint>
#include <string>

#include <BitmapControls/Colors.h>
#include <BitmapControls/Controls.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/HeadlessBackend.h>

namespace bc {

class TBitmap;

// The outcome of comparing a form's picture with a golden image.
struct TImageMatch {
  bool Matches = false;
  // Why not, with the paths of the images written for a look: the form's picture
  // (NAME.actual.bmp) and the differences in red over a faded copy of it (NAME.diff.bmp).
  std::string Message;
  std::string ActualPath;
  std::string DiffPath;
  explicit operator bool() const { return Matches; }
};

class TFormTester {
 public:
  // Installs a fresh headless backend: forms created from now on paint offscreen, and time
  // moves only through Advance.
  TFormTester();
  // Destroys the application's forms and removes the backend.
  ~TFormTester();
  TFormTester(const TFormTester&) = delete;
  TFormTester& operator=(const TFormTester&) = delete;

  // Shows the form and runs the loop until nothing is pending; the calls below act on it. Once
  // a handler has destroyed it, they throw EInvalidOperation saying so; a call of several events
  // stops at the first one left without a form.
  void Show(TCustomForm& form);
  TCustomForm& Form() const;
  THeadlessBackend& Backend() const { return *FBackend; }

  // Runs every timer due within the next ms milliseconds, in order.
  void Advance(uint64_t ms);
  // The mouse, at a point of the form's client area or in the middle of a control; each call
  // runs the loop until it is idle, so entry, exit and hints are up to date.
  void MoveTo(int x, int y);
  void MoveTo(const TControl& control);
  void Press(int x, int y, TMouseButton button = mbLeft);
  void Press(const TControl& control, TMouseButton button = mbLeft);
  void Release(int x, int y, TMouseButton button = mbLeft);
  void Release(const TControl& control, TMouseButton button = mbLeft);
  void Click(int x, int y);
  void Click(const TControl& control);
  // The middle of a control in its form's client coordinates.
  static TPoint CenterOf(const TControl& control);

  // A pixel of the form's client area as shown now; CLR_INVALID outside it.
  TColor Pixel(int x, int y) const;
  // The client area as shown now, as a 24-bit bitmap file.
  void SaveImage(const std::string& path) const;
  // Compares the client area with a golden bitmap file: each channel of each pixel may differ by
  // tolerance. On a mismatch (or without a golden file) the form's picture and a diff image are
  // written into outputDir (the current folder when empty), named after the golden file.
  TImageMatch MatchImage(const std::string& goldenPath, int tolerance = 0,
                         const std::string& outputDir = {}) const;

 private:
  void Picture(TBitmap& into) const;

  THeadlessBackend* FBackend = nullptr;
  TComponentRef<TCustomForm> FForm;
  bool FShown = false;
};

}  // namespace bc
