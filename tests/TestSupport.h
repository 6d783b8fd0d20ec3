#pragma once
// Shared fixture of the suites: a fresh headless backend and a shown form per test, with helpers
// for small strip fixtures and pixel reads.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <BitmapControls/Application.h>
#include <BitmapControls/EventLoop.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/Graphics.h>
#include <BitmapControls/HeadlessBackend.h>
#include <BitmapControls/Panel.h>
#include <BitmapControls/Surface.h>

using namespace bc;

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the loop until nothing is pending now.
  void Settle() { EventLoop().ProcessMessages(); }
  void Advance(uint64_t ms) { Headless->Advance(ms); }
  // The form's surface pixel (client coordinates) as an RGB colour.
  TColor FormPixel(int x, int y) const;
  // A file in this test's own temporary folder.
  std::string TempPath(const std::string& name) const;

  THeadlessBackend* Headless = nullptr;
  TForm* Form = nullptr;
  std::filesystem::path TempDir;
};

// A FIFO made at path, and a guard for the reads of it: a read still waiting on it after a few
// seconds is freed (the FIFO's other end opened) and noted, so that a regression fails instead
// of hanging.
class TFifoGuard {
 public:
  explicit TFifoGuard(const std::string& path);
  bool Blocked() const { return FBlocked; }

 private:
  std::atomic<bool> FBlocked = false;
  std::jthread FWatch;
};

// A strip of frames of w x h, frame i filled with colors[i]; the bottom-left pixel of frame i
// gets corners[i] when corners is given.
std::unique_ptr<TBitmap> MakeStrip(int frameWidth, int height, const std::vector<TColor>& colors,
                                   const std::vector<TColor>& corners = {});
// The same strip as a picture.
std::unique_ptr<TPicture> MakeStripPicture(int frameWidth, int height,
                                           const std::vector<TColor>& colors,
                                           const std::vector<TColor>& corners = {});
void WriteFile(const std::string& path, const TBinary& bytes);
// Little-endian fields of files made byte by byte: appended, or written at an offset (growing
// the bytes when they are shorter).
void Put16(TBinary& b, uint32_t v);
void Put32(TBinary& b, uint32_t v);
void Set32(TBinary& b, size_t at, uint32_t v);

// The three text alignments, named for traces.
struct TAlignmentCase {
  TAlignment Alignment;
  const char* Name;
};
inline constexpr TAlignmentCase kAlignments[] = {
    {taLeftJustify, "left"}, {taCenter, "centre"}, {taRightJustify, "right"}};
// The value text stored for a property, empty when it is not stored.
std::string StoredValue(TComponent& c, const std::string& name);
// Applies stored values the way the form reader does: marked as loading, in table order.
void LoadStored(TComponent& c, const std::vector<std::pair<std::string, TPropValue>>& values);
