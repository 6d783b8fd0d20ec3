// bcstrip: makes a film strip for TImageAni and TBtnAni out of frame files or an animation.
// See kHelp for the command line.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <BitmapControls/FilmStrip.h>
#include <BitmapControls/Graphics.h>
#include <BitmapControls/PictureLimits.h>
#include <BitmapControls/SysUtils.h>

#include "Animation.h"

using namespace bc;
using namespace bcstrip;

namespace {

// Builds one strip picture from the frames named on the command line. The arguments become a
// TOptions; the frames it names are loaded as surfaces, checked for a common size, laid out in
// equal cells, blitted one by one and encoded in memory, and only then is the output written.
// CheckSizes has to run before Layout, which takes the first frame's size for all of them.
// Failures travel as exceptions to main, which picks the exit code by their type.
constexpr const char* kHelp =
    R"(usage: bcstrip [--row | --column | --grid N] -o STRIP FRAME...
       bcstrip [--row | --column | --grid N] -o STRIP FOLDER
       bcstrip [--row | --column | --grid N] -o STRIP ANIMATION

Puts frames side by side into one picture, a film strip for TImageAni and TBtnAni.

  FRAME...       picture files (PNG or BMP, or any other format the controls load), one frame
                 each, in the order given; all must have the same size
  FOLDER         every picture file in the folder, in the order of their names, numbers
                 compared by value (frame2 before frame10)
  ANIMATION      an animated GIF or WebP (.gif, .webp): each of its frames as a browser shows
                 it, on the animation's whole screen
  -o STRIP       the strip to write: STRIP.png keeps alpha (a grid's unused cells are clear),
                 STRIP.bmp is a 24-bit bitmap; a file of that name is replaced only once the
                 whole strip is written
  --row          all frames in one row (the default)
  --column       all frames in one column
  --grid N       N frames to a row, as many rows as needed
  -h, --help     this text

Prints the property values that show the strip: FrameCount, FramesPerRow and, for an
animation, Interval (its frame delay in milliseconds, the one most frames have).
)";

struct TOptions {
  // 0 puts all frames in one row, 1 makes a column, and --grid gives 1 to 999. Run prints the
  // value in this same form.
  int32_t FramesPerRow = 0;
  std::string Output;
  std::vector<std::string> Inputs;
};

// A mistake in the command line, not in the work: main catches it ahead of its base Exception,
// adds the hint about --help and returns 2.
class EUsage : public Exception {
  using Exception::Exception;
};

int32_t ParseColumns(const std::string& text) {
  int32_t value = 0;
  // from_chars stops at the first character that is not part of the number, so the end is checked
  // too: "12x" yields 12 with end at the x and is refused. Empty text and overflow come back in
  // ec.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 999)
    throw EUsage("--grid takes a number of columns from 1 to 999, not \"" + text + "\"");
  return value;
}

TOptions ParseArguments(const std::vector<std::string>& args) {
  TOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop does not read it again as an option or a frame.
    const auto next = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw EUsage(a + " needs a value");
      return args[++i];
    };
    // When layout options or -o are repeated, the last one wins. A lone "-" counts as an input.
    if (a == "--row")
      o.FramesPerRow = 0;
    else if (a == "--column")
      o.FramesPerRow = 1;
    else if (a == "--grid")
      o.FramesPerRow = ParseColumns(next());
    else if (a == "-o")
      o.Output = next();
    else if (a.size() > 1 && a[0] == '-')
      throw EUsage("unknown option " + a);
    else
      o.Inputs.push_back(a);
  }
  if (o.Output.empty()) throw EUsage("no strip to write: give -o STRIP");
  if (o.Inputs.empty()) throw EUsage("no frames given");
  return o;
}

// Names with their digit runs compared by value.
bool NaturalLess(const std::string& a, const std::string& b) {
  // Separate positions, because digit runs of equal value may differ in length, as in "02" and
  // "2".
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) &&
        std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei])))
        ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej])))
        ++ej;
      const std::string da = a.substr(i, ei - i), db = b.substr(j, ej - j);
      // Without leading zeros the longer run is the larger number, so nothing is converted and no
      // run is too long: for frame2 and frame10, "2" is shorter than "10" and sorts first. A run
      // of zeros finds no other digit, and min turns npos into the size, which leaves an empty
      // string, the smallest value.
      const std::string ta = da.substr(std::min(da.find_first_not_of('0'), da.size()));
      const std::string tb = db.substr(std::min(db.find_first_not_of('0'), db.size()));
      if (ta.size() != tb.size()) return ta.size() < tb.size();
      if (ta != tb) return ta < tb;
      i = ei, j = ej;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i, ++j;
    }
  }
  // One name has run out: the one with nothing left sorts first. Names that differ only in leading
  // zeros compare as equal.
  return a.size() - i < b.size() - j;
}

std::vector<std::string> FolderFrames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = ExtractFileExt(entry.path().string());
    // The extension comes with its dot, which the lookup does without.
    if (!ext.empty()) ext.erase(0, 1);
    if (GraphicKindForExtension(ext)) names.push_back(entry.path().string());
  }
  // A directory is listed in no particular order, so this sort alone sets the order of the frames.
  std::sort(names.begin(), names.end(), NaturalLess);
  if (names.empty()) throw Exception("no picture files in \"" + folder + "\"");
  return names;
}

// Pictures and Names run in parallel. There is at least one picture, since each way of reading
// frames throws when it finds none; CheckSizes and Layout rely on that for index 0.
struct TFrames {
  std::vector<TSurface> Pictures;
  std::vector<std::string> Names;
  std::vector<int> Delays;  // empty unless an animation
};

TSurface LoadFrame(const std::string& name) {
  TPicture p;
  p.LoadFromFile(name);
  // A graphic that is not a bitmap has no surface to copy and is refused.
  auto* bitmap = dynamic_cast<TBitmap*>(p.Graphic());
  if (!bitmap || bitmap->Empty()) throw Exception("\"" + name + "\" is not a picture with pixels");
  TSurface copy = bitmap->Surface().Duplicate();
  if (copy.Empty()) throw EOutOfResources("Out of system resources");
  return copy;
}

TFrames ReadFrames(const TOptions& o) {
  TFrames f;
  std::vector<std::string> names = o.Inputs;
  if (names.size() == 1 && std::filesystem::is_directory(names[0])) names = FolderFrames(names[0]);
  // A folder with a single picture file is treated like that file given by name, so a lone GIF in
  // it is read as an animation. Among several files a GIF gives one frame, through LoadFrame.
  if (names.size() == 1) {
    std::string ext = ExtractFileExt(names[0]);
    if (CompareText(ext, ".gif") == 0 || CompareText(ext, ".webp") == 0) {
      TAnimation animation = ReadAnimation(names[0]);
      f.Pictures = std::move(animation.Frames);
      for (size_t i = 0; i < f.Pictures.size(); ++i)
        f.Names.push_back(names[0] + " frame " + std::to_string(i + 1));
      f.Delays = animation.Delays;
      return f;
    }
  }
  for (const std::string& name : names) {
    f.Pictures.push_back(LoadFrame(name));
    f.Names.push_back(name);
  }
  return f;
}

void CheckSizes(const TFrames& f) {
  const TSurface& first = f.Pictures[0];
  for (size_t i = 1; i < f.Pictures.size(); ++i) {
    const TSurface& b = f.Pictures[i];
    if (b.Width() != first.Width() || b.Height() != first.Height())
      throw Exception("\"" + f.Names[i] + "\" is " + std::to_string(b.Width()) + " x " +
                      std::to_string(b.Height()) + ", but the frames before it are " +
                      std::to_string(first.Width()) + " x " + std::to_string(first.Height()));
  }
}

TFilmStrip Layout(const TFrames& f, int32_t framesPerRow) {
  const auto count = static_cast<int64_t>(f.Pictures.size());
  if (count > kMaxFrames)
    throw Exception(std::to_string(count) + " frames; a strip holds at most " +
                    std::to_string(kMaxFrames));
  TFilmStrip s;
  s.FrameCount = static_cast<int32_t>(count);
  s.FramesPerRow = framesPerRow;
  // Worked out in 64 bits and narrowed only after the size check, so a huge strip is refused
  // instead of overflowing. Ten frames of 40 x 35, 4 to a row, take 4 columns and 3 rows: 160 x
  // 105.
  const int64_t w = int64_t{s.Columns()} * f.Pictures[0].Width();
  const int64_t h = int64_t{s.Rows()} * f.Pictures[0].Height();
  if (!PictureSizeAllowed(w, h))
    throw Exception("the strip would be " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels, more than a picture may hold");
  s.PictureWidth = static_cast<int32_t>(w);
  s.PictureHeight = static_cast<int32_t>(h);
  return s;
}

// The delay most frames have; the first of those that tie.
int Interval(const std::vector<int>& delays) {
  std::map<int, int> counts;
  for (int d : delays)
    ++counts[d];
  // Needs at least one delay. Going through the delays in frame order and replacing only on a
  // higher count keeps the first of a tie: 100, 50, 50, 100 gives 100.
  int best = delays[0];
  for (int d : delays)
    if (counts[d] > counts[best]) best = d;
  return best;
}

void Run(const TOptions& o) {
  const TFrames f = ReadFrames(o);
  CheckSizes(f);
  const TFilmStrip layout = Layout(f, o.FramesPerRow);
  const bool png = CompareText(ExtractFileExt(o.Output), ".png") == 0;
  if (!png && CompareText(ExtractFileExt(o.Output), ".bmp") != 0)
    throw EUsage("the strip is written as .png or .bmp, not \"" + o.Output + "\"");
  const std::unique_ptr<TBitmap> strip =
      png ? std::make_unique<TPngImage>() : std::make_unique<TBitmap>();
  strip->SetSize(layout.PictureWidth, layout.PictureHeight);
  for (int32_t i = 0; i < layout.FrameCount; ++i) {
    const TSurface& frame = f.Pictures[static_cast<size_t>(i)];
    strip->Canvas()->BlitFrom(frame, frame.BoundsRect(), layout.Source(i), clNone);
  }
  // A grid's cells after the last frame show nothing (a bitmap file has no alpha to say so).
  if (png) {
    TFilmStrip cells = layout;
    // Counting every cell as a frame lets Source give the unused ones: 10 frames in 4 columns and
    // 3 rows make 12 cells, and cells 10 and 11 are cleared. A full grid leaves the loop nothing
    // to do.
    cells.FrameCount = layout.Rows() * layout.Columns();
    const TSurface empty = TransparentSurface(cells.FrameWidth(), cells.FrameHeight());
    for (int32_t i = layout.FrameCount; i < cells.FrameCount; ++i)
      strip->Canvas()->BlitFrom(empty, empty.BoundsRect(), cells.Source(i), clNone);
  }
  const TBinary bytes = strip->SaveToBytes();
  WriteFileWhole(o.Output,
                 std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  std::printf("FrameCount = %d\nFramesPerRow = %d\n", layout.FrameCount, layout.FramesPerRow);
  if (!f.Delays.empty()) {
    std::printf("Interval = %d\n", Interval(f.Delays));
    // This goes to stderr, so stdout holds just the property lines.
    if (std::any_of(f.Delays.begin(), f.Delays.end(), [&](int d) { return d != f.Delays[0]; }))
      std::fprintf(stderr,
                   "bcstrip: the frames are shown for different times; Interval is the "
                   "time most of them are shown\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Looked for before parsing, so help is shown even when the other arguments are wrong.
  if (std::find(args.begin(), args.end(), "--help") != args.end() ||
      std::find(args.begin(), args.end(), "-h") != args.end()) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  try {
    Run(ParseArguments(args));
  } catch (const EUsage& e) {
    std::fprintf(stderr, "bcstrip: %s\n(bcstrip --help explains the command line)\n",
                 e.Message().c_str());
    return 2;
  } catch (const Exception& e) {
    std::fprintf(stderr, "bcstrip: %s\n", e.Message().c_str());
    return 1;
  } catch (const std::filesystem::filesystem_error& e) {
    // Comes from the std::filesystem calls, for instance when a folder cannot be opened.
    std::fprintf(stderr, "bcstrip: %s\n", e.what());
    return 1;
  }
  return 0;
}
