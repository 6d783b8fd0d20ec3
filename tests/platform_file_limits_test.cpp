// Files are bounded before they are read: a picture, wave or form description file larger than
// any valid one is refused unread (sparse files of any size cost no disk); a name holding a NUL
// names no file; memory that cannot be had inside a load is the platform's error.

#include <SDL_rwops.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <BitmapControls/BtnAni.h>
#include <BitmapControls/ImageAni.h>
#include <BitmapControls/MMSystem.h>
#include <BitmapControls/PanelBmp.h>
#include <BitmapControls/PictureLimits.h>
#include <BitmapControls/Streaming.h>
#include <BitmapControls/WaveDecoder.h>
#include "SdlAllocationWatch.h"
#include "TestSupport.h"

namespace {

class PlatformFileLimits : public HeadlessTest {
 protected:
  // A file of size bytes whose first bytes are head and the rest a hole.
  std::string Sparse(const std::string& name, uint64_t size, const TBinary& head = {}) {
    const std::string path = TempPath(name);
    WriteFile(path, head);
    EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0) << path;
    return path;
  }
  // A bitmap header for width x height at bits per pixel, with its pixel array following.
  static TBinary BmpHeader(int32_t width, int32_t height, uint16_t bits) {
    TBinary b(54 + (bits == 1 ? 8 : 0), 0);
    const auto put32 = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(10, static_cast<uint32_t>(b.size()));
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[28] = static_cast<uint8_t>(bits);
    if (bits == 1) put32(58, 0x00FFFFFF);
    return b;
  }
  static uint64_t PixelBytes(int64_t width, int64_t height, int bits) {
    return static_cast<uint64_t>((width * bits + 31) / 32 * 4 * height);
  }
};

constexpr uint64_t kGiB = uint64_t{1} << 30;

// Each file is refused by every way of loading a picture from a file, and what was shown stays.
TEST_F(PlatformFileLimits, PictureFilesBeyondTheLimitAreRefusedUnread) {
  struct Case {
    const char* name;
    uint64_t size;
    TBinary head;
    const char* message;
  };
  const Case cases[] = {
      {"3 GB.bmp", 3 * kGiB, BmpHeader(100, 100, 24), "is too large"},
      {"64 GB.bmp", 64 * kGiB, {}, "is too large"},
      {"one byte past the limit.bmp", kMaxPictureFileBytes + 1, {}, "is too large"},
      // A valid file whose pixels fit in the file but not in the bounds of a picture.
      {"16384 x 16384 at 1 bit.bmp", 62 + PixelBytes(16384, 16384, 1), BmpHeader(16384, 16384, 1),
       "Bitmap image is too large"},
      {"64 GB.ico", 64 * kGiB, {}, "is too large"},
      {"64 GB.png", 64 * kGiB, {}, "is too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Sparse(c.name, c.size, c.head);
    auto* img = new TImageAni(Form);
    img->SetPicture(MakeStripPicture(3, 4, {clRed}).get());
    try {
      img->SetFileName(path);
      ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
    }
    EXPECT_EQ(img->FileName(), "");
    EXPECT_EQ(img->Picture()->Width(), 3) << "the old picture stays";

    auto* panel = new TPanelBmp(Form);
    EXPECT_THROW(panel->SetFileName(path), EInvalidGraphic);
    EXPECT_EQ(panel->FileName(), "");
    TPicture picture;
    EXPECT_THROW(picture.LoadFromFile(path), EInvalidGraphic);
    delete panel;
    delete img;
  }
}

// The limit is the largest file that can be valid: a file of exactly that size is read and
// judged on its content.
TEST_F(PlatformFileLimits, AFileAtTheLimitIsRead) {
  const std::string path = Sparse("at the limit.bmp", static_cast<uint64_t>(kMaxPictureFileBytes));
  TPicture picture;
  try {
    picture.LoadFromFile(path);
    ADD_FAILURE() << "loaded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Bitmap image is not valid");
  }
}

TEST_F(PlatformFileLimits, WaveFilesBeyondTheLimitAreRefusedUnread) {
  // A header claiming a data chunk as large as the file.
  TBinary head{'R', 'I', 'F', 'F', 0xF4, 0xFF, 0xFF, 0xBF, 'W', 'A',  'V',  'E',  'f',  'm',  't',
               ' ', 16,  0,   0,   0,    1,    0,    1,    0,   0x44, 0xAC, 0,    0,    0x88, 0x58,
               1,   0,   2,   0,   16,   0,    'd',  'a',  't', 'a',  0xD0, 0xFF, 0xFF, 0xBF};
  const std::string path = Sparse("3 GB.wav", 3 * kGiB, head);
  TSdlAllocationWatch watch;
  TWave wave;
  EXPECT_FALSE(LoadWave(SDL_RWFromFile(path.c_str(), "rb"), wave));
  EXPECT_FALSE(LoadWaveFile(path, wave));
  EXPECT_LT(watch.Largest(), size_t{1} << 20);
}

TEST_F(PlatformFileLimits, FormDescriptionFilesBeyondTheLimitAreRefusedUnread) {
  const std::string big = Sparse("big.form", kMaxFormFileBytes + 1);
  try {
    ReadFormFile(big);
    ADD_FAILURE() << "read";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("is too large"), std::string::npos) << e.Message();
  }
  const std::string small = TempPath("small.form");
  const std::string text = "object Form1: TForm\n  Caption = 'read'\nend\n";
  WriteFile(small, TBinary(text.begin(), text.end()));
  auto* form = new TForm(Application);
  form->LoadDescription(ReadFormFile(small));
  EXPECT_EQ(form->Caption(), "read");
  EXPECT_THROW(ReadFormFile(TempPath("missing.form")), EFOpenError);
}

// A name holding a NUL is a file that does not exist, never the file its first part names.
TEST_F(PlatformFileLimits, NamesHoldingANulNameNoFile) {
  const std::string good = TempPath("good.bmp");
  WriteFile(good, MakeStrip(4, 5, {clLime, clBlue})->SaveToBytes());
  WriteFile(TempPath("click.wav"), {0});
  const std::string nulPicture = good + std::string(1, '\0') + ".bmp";
  const std::string nulSound = TempPath("click.wav") + std::string(1, '\0') + ".wav";
  EXPECT_FALSE(FileExists(nulPicture));

  // Pictures: the missing-file behaviour, the picture emptied and the name cleared.
  auto* img = new TImageAni(Form);
  img->SetFileName(good);
  ASSERT_EQ(img->Picture()->Width(), 8);
  img->SetFileName(nulPicture);
  EXPECT_EQ(img->FileName(), "");
  EXPECT_EQ(img->Picture()->Width(), 0);
  auto* panel = new TPanelBmp(Form);
  panel->SetFileName(good);
  panel->SetFileName(nulPicture);
  EXPECT_EQ(panel->FileName(), "");
  EXPECT_EQ(panel->Picture()->Width(), 0);
  TPicture picture;
  EXPECT_THROW(picture.LoadFromFile(nulPicture), EFOpenError);

  // Sounds: the name is refused, and nothing is played for it.
  auto* b = new TBtnAni(Form);
  b->SetSndOnClicking(nulSound);
  b->SetSndHightLight(nulSound);
  EXPECT_EQ(b->SndOnClicking(), "");
  EXPECT_EQ(b->SndHightLight(), "");
  EXPECT_FALSE(sndPlaySound(nulSound, SND_ASYNC));
  EXPECT_TRUE(Headless->Sounds.empty());
}

// A FIFO where a file is looked for is refused at once by every reader, never waited on for a
// writer, as is one put in a file's place between a look at the name and the read.
TEST_F(PlatformFileLimits, AFifoInAFilesPlaceIsRefusedAtOnce) {
  const auto error = [](const std::function<void()>& read) -> std::string {
    try {
      read();
    } catch (const Exception& e) {
      return e.Message();
    }
    return "read";
  };
  struct Case {
    const char* file;
    std::function<void(const std::string&)> read;
  };
  const Case cases[] = {
      {"picture.png", [](const std::string& path) { TPicture().LoadFromFile(path); }},
      {"picture.bmp", [](const std::string& path) { TPicture().LoadFromFile(path); }},
      {"strip frames.gif", [](const std::string& path) { LoadImageFrames(path); }},
      {"description.form", [](const std::string& path) { ReadFormFile(path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = TempPath(c.file);
    const TFifoGuard fifo(path);
    EXPECT_EQ(error([&] { c.read(path); }), "Cannot open file \"" + path + "\"");
    EXPECT_FALSE(fifo.Blocked());
  }
  // A sound that cannot be read is not played.
  const TFifoGuard sound(TempPath("sound.wav"));
  TWave wave;
  EXPECT_FALSE(LoadWaveFile(TempPath("sound.wav"), wave));
  EXPECT_FALSE(sound.Blocked());
  // A FIFO is no file: as a control's file it is a missing one, as a variant there is none.
  const std::string good = TempPath("good.bmp");
  WriteFile(good, MakeStrip(4, 5, {clLime, clBlue})->SaveToBytes());
  const TFifoGuard variant(TempPath("good@2x.bmp")), control(TempPath("control.bmp"));
  TPicture picture;
  picture.LoadFromFile(good);
  EXPECT_EQ(picture.Width(), 8);
  EXPECT_EQ(picture.VariantCount(), 0);
  auto* img = new TImageAni(Form);
  img->SetPicture(MakeStripPicture(3, 4, {clRed}).get());
  img->SetFileName(TempPath("control.bmp"));
  EXPECT_EQ(img->FileName(), "");
  EXPECT_FALSE(variant.Blocked());
  EXPECT_FALSE(control.Blocked());
}

TEST_F(PlatformFileLimits, AFileReplacedByAFifoAfterTheLookIsRefusedAtOnce) {
  const std::string regular = TempPath("regular.bmp"), shown = TempPath("shown.bmp");
  WriteFile(regular, MakeStrip(4, 5, {clLime})->SaveToBytes());
  const TFifoGuard fifo(TempPath("fifo.bmp"));
  // The name is a link to the bitmap and to the FIFO in turn, each put there in one step.
  std::jthread swapper([&](std::stop_token stop) {
    const std::string next = TempPath("next");
    for (bool toFifo = true; !stop.stop_requested(); toFifo = !toFifo)
      if (::link((toFifo ? TempPath("fifo.bmp") : regular).c_str(), next.c_str()) == 0)
        ::rename(next.c_str(), shown.c_str());
  });
  // The control looks before it reads; each way it may go is fine, only waiting is not.
  int outcomes[3] = {};
  for (int i = 0; i < 2000 && !fifo.Blocked(); ++i) {
    auto* img = new TImageAni(Form);
    try {
      img->SetFileName(shown);
      ++outcomes[img->Picture()->Width() == 4 ? 0 : 1];
    } catch (const EFOpenError&) {
      ++outcomes[2];
    }
    delete img;
  }
  swapper.request_stop();
  swapper.join();
  EXPECT_FALSE(fifo.Blocked()) << "loaded " << outcomes[0] << ", missing " << outcomes[1]
                               << ", refused " << outcomes[2];
}

// Memory that runs out inside a load is EOutOfResources and the old picture stays; a child
// process with a bounded address space makes it run out.
TEST_F(PlatformFileLimits, MemoryRunningOutInALoadIsTheLoadersError) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reserves address space of its own";
#else
  const std::string path = Sparse("200 MB.bmp", 200u << 20);
  // Picture data of 150 MB, as a form description would hold it.
  const uint32_t payload = 150u << 20;
  TBinary stored{7, 'T', 'B', 'i', 't', 'm', 'a', 'p'};
  for (int i = 0; i < 4; ++i)
    stored.push_back(static_cast<uint8_t>(payload >> (8 * i)));
  stored.resize(stored.size() + payload);
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Room for what the process holds now and a little more, not for the file.
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
      std::fclose(f);
    }
    const rlim_t room =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (64u << 20);
    const rlimit limit{room, room};
    if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
    auto* img = new TImageAni(nullptr);
    img->SetPicture(MakeStripPicture(3, 4, {clRed}).get());
    int code = 0;
    try {
      img->SetFileName(path);
      code = 11;
    } catch (const EOutOfResources&) {
    } catch (...) {
      code = 12;
    }
    if (code == 0 && img->Picture()->Width() != 3) code = 13;
    TPicture picture;
    try {
      picture.SetData(stored);
      code = code ? code : 14;
    } catch (const EOutOfResources&) {
    } catch (...) {
      code = code ? code : 15;
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "10: no limit set, 11: loaded, 12: another error, 13: the old picture went, "
         "14: picture data read, 15: another error for the picture data";
#endif
}

}  // namespace
