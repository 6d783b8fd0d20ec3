/*
 * Gives each test a headless backend, one shown white form of 200 x 100 and a temporary folder,
 * and takes them away afterwards. SetUp has to run before FormPixel and TempPath, which read the
 * form and the folder it makes. Beside the fixture stand free helpers that paint frame strips, lay
 * out little-endian bytes for files, and read or apply a component's properties. TFifoGuard works
 * apart from these, on a thread of its own.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>

void HeadlessTest::SetUp() {
  // A test sets the scale it runs at; a BC_SCALE of the shell running the tests is not one.
  unsetenv("BC_SCALE");
  Headless = &InstallHeadlessBackend();
  EventLoop().SetTimerLimit(10000);
  // Application outlives a single test, so a terminated state or an exception handler left by an
  // earlier one is cleared here.
  Application->ResetTerminated();
  Application->OnException = nullptr;
  Form = new TForm(Application);
  Form->SetClientSize(200, 100);
  Form->SetColor(clWhite);
  Form->Show();
  Settle();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // One folder, never a tree: a parameterised test's names hold slashes.
  std::string name = "bitmapcontrols-" + std::string(info->test_suite_name()) + "-" + info->name() +
                     "-" + std::to_string(std::random_device{}());
  // Suite "Sizes/Panel" with test "Fits/0" becomes "bitmapcontrols-Sizes-Panel-Fits-0-" and the
  // random number, which keeps two runs of one test apart.
  std::replace(name.begin(), name.end(), '/', '-');
  TempDir = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(TempDir);
}

void HeadlessTest::TearDown() {
  Application->DestroyForms();
  Form = nullptr;
  // With an error code the removal reports instead of throwing, so a folder that cannot be removed
  // does not keep the backend installed.
  std::error_code ignored;
  std::filesystem::remove_all(TempDir, ignored);
  SetBackend(nullptr);
}

TColor HeadlessTest::FormPixel(int x, int y) const {
  return Form->Surface().Pixel(x, y);
}

std::string HeadlessTest::TempPath(const std::string& name) const {
  return TempDir / name;
}

std::unique_ptr<TBitmap> MakeStrip(int frameWidth, int height, const std::vector<TColor>& colors,
                                   const std::vector<TColor>& corners) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(frameWidth * static_cast<int>(colors.size()), height);
  TCanvas* c = bitmap->Canvas();
  for (size_t i = 0; i < colors.size(); ++i) {
    c->Brush.Color = colors[i];
    const int left = static_cast<int>(i) * frameWidth;
    c->FillRect(Rect(left, 0, left + frameWidth, height));
    // corners may be shorter than colors; frames beyond its end stay in one colour.
    if (i < corners.size()) c->SetPixel(left, height - 1, corners[i]);
  }
  return bitmap;
}

std::unique_ptr<TPicture> MakeStripPicture(int frameWidth, int height,
                                           const std::vector<TColor>& colors,
                                           const std::vector<TColor>& corners) {
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(MakeStrip(frameWidth, height, colors, corners).get());
  return picture;
}

TFifoGuard::TFifoGuard(const std::string& path) {
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
  // Destroying the jthread requests a stop and joins. Both waits take the stop token, so a guard
  // going out of scope does not sit out its ten seconds.
  FWatch = std::jthread([this, path](std::stop_token stop) {
    std::mutex m;
    std::condition_variable_any wake;
    std::unique_lock lock(m);
    const auto never = [] { return false; };
    // A read that does not block holds the FIFO open for microseconds, never for seconds.
    wake.wait_for(lock, stop, std::chrono::seconds(10), never);
    while (!stop.stop_requested()) {
      // Opening the writing end without waiting succeeds only while a reader has it open.
      const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        // Noted before the close, whose end of file lets the reader go on, so the flag is already
        // up when its read returns.
        FBlocked = true;
        ::close(fd);
      }
      wake.wait_for(lock, stop, std::chrono::milliseconds(10), never);
    }
  });
}

void Put16(TBinary& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(TBinary& b, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Set32(TBinary& b, size_t at, uint32_t v) {
  // Writing at 4 into 2 bytes grows them to 8; the gap at 2 and 3 is filled with zeros.
  if (b.size() < at + 4) b.resize(at + 4);
  for (int i = 0; i < 4; ++i)
    b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void WriteFile(const std::string& path, const TBinary& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::string StoredValue(TComponent& c, const std::string& name) {
  // A property stored with an empty text looks the same here as one that is not stored.
  for (const auto& [n, v] : StoredProperties(c))
    if (n == name) return v;
  return {};
}

void LoadStored(TComponent& c, const std::vector<std::pair<std::string, TPropValue>>& values) {
  c.SetLoading();
  // The component's table drives the order, so the caller's order matters only between repeats of
  // one name, where the last wins. A name the table lacks is skipped silently.
  for (const TPropInfo& p : c.PublishedProperties())
    for (const auto& [name, value] : values)
      if (name == p.Name) p.Set(c, value);
  c.Loaded();
}
