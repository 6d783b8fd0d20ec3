#include <BitmapControls/FontFiles.h>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bc::FontFiles {

namespace {

constexpr const char* kHeader = "bitmapcontrols font files 1";
// A file beyond this is not ours to read; ours stay far below it.
constexpr size_t kMaxCacheBytes = 64 * 1024;
// What fontconfig reads from the environment to find its configuration, fonts and language.
constexpr const char* kEnvironment[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "HOME",
    "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_DATA_DIRS",      "LANG",    "LANGUAGE",
    "LC_ALL",          "LC_CTYPE",        "LC_MESSAGES"};

// fontconfig's configuration, once read, is released at the end, so that a leak checker sees
// all of it go.
struct TFontconfigRelease {
  ~TFontconfigRelease() { FcFini(); }
};

std::string Lookup(const std::string& family, bool bold, bool italic) {
  static const TFontconfigRelease release;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return {};
  if (bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  if (italic) FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

// A field of a line holds no tab and no line break.
bool Plain(const std::string& s) {
  return s.find_first_of("\t\n\r") == std::string::npos && s.find('\0') == std::string::npos;
}

// A path's stamp: anything that changes with its content or its entries.
std::string Stamp(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return "stamp\t-\t" + path;
  using std::to_string;
  return "stamp\t" + to_string(st.st_mtim.tv_sec) + '.' + to_string(st.st_mtim.tv_nsec) + ' ' +
         to_string(st.st_ctim.tv_sec) + '.' + to_string(st.st_ctim.tv_nsec) + ' ' +
         to_string(st.st_size) + ' ' + to_string(st.st_ino) + '\t' + path;
}

std::string PathOfStamp(const std::string& line) {
  const size_t tab = line.find('\t', 6);
  return tab == std::string::npos ? std::string() : line.substr(tab + 1);
}

// The lines every valid file starts with: the format, fontconfig's version and the
// environment. Empty when a value cannot be written on a line.
std::vector<std::string> Preamble() {
  std::vector<std::string> lines{kHeader, "fontconfig\t" + std::to_string(FcGetVersion())};
  for (const char* name : kEnvironment) {
    const char* value = std::getenv(name);
    if (value && !Plain(value)) return {};
    lines.push_back(std::string("env\t") + name + (value ? std::string("=") + value : ""));
  }
  return lines;
}

std::string FontKey(const std::string& family, bool bold, bool italic) {
  return std::string("font\t") + (bold ? '1' : '0') + (italic ? '1' : '0') + '\t' + family + '\t';
}

// The cache as read: its stamps and answers, valid when the preamble matches today's and every
// stamp still holds.
struct TCache {
  bool Valid = false;
  std::vector<std::string> Stamps, Fonts;
};

TCache Read(const std::string& file, const std::vector<std::string>& preamble) {
  TCache cache;
  // Read without streams: a program's start need not set up the C++ library's locales.
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return cache;
  std::string text(static_cast<size_t>(kMaxCacheBytes) + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), in));
  std::fclose(in);
  // A complete file ends with a line break; one cut short is not trusted.
  if (text.size() > static_cast<size_t>(kMaxCacheBytes) || text.empty() || text.back() != '\n')
    return cache;
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (lines.size() < preamble.size() ||
      !std::equal(preamble.begin(), preamble.end(), lines.begin()))
    return cache;
  for (size_t i = preamble.size(); i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("stamp\t", 0) == 0 && cache.Fonts.empty()) {
      if (Stamp(PathOfStamp(line)) != line) return cache;
      cache.Stamps.push_back(line);
    } else if (line.rfind("font\t", 0) == 0 && std::count(line.begin(), line.end(), '\t') == 3) {
      cache.Fonts.push_back(line);
    } else {
      return cache;
    }
  }
  cache.Valid = !cache.Stamps.empty();
  return cache;
}

// What fontconfig's answers depend on, once it has read its configuration: its configuration
// files and folders, its font folders, and the user's configuration that it would read if it
// were there.
std::vector<std::string> StampsNow() {
  std::vector<std::string> paths;
  const auto add = [&](FcStrList* list) {
    if (!list) return;
    while (FcChar8* path = FcStrListNext(list))
      paths.emplace_back(reinterpret_cast<const char*>(path));
    FcStrListDone(list);
  };
  add(FcConfigGetConfigFiles(nullptr));
  add(FcConfigGetFontDirs(nullptr));
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    config = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    config = std::string(home) + "/.config";
  if (!config.empty()) {
    paths.push_back(config + "/fontconfig");
    paths.push_back(config + "/fontconfig/fonts.conf");
    paths.push_back(config + "/fontconfig/conf.d");
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    paths.push_back(std::string(home) + "/.fonts.conf");
    paths.push_back(std::string(home) + "/.fonts.conf.d");
  }
  std::vector<std::string> stamps;
  for (const std::string& path : paths) {
    if (!Plain(path)) return {};
    stamps.push_back(Stamp(path));
  }
  return stamps;
}

void MakeFolders(const std::string& file) {
  for (size_t slash = file.find('/', 1); slash != std::string::npos;
       slash = file.find('/', slash + 1))
    mkdir(file.substr(0, slash).c_str(), 0700);
}

// Written beside the old file and renamed over it: a reader sees the old file or the new one.
void Write(const std::string& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + '\n';
  if (text.size() > kMaxCacheBytes) return;
  MakeFolders(file);
  std::string temporary = file + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (close(fd) != 0 || !written || std::rename(temporary.c_str(), file.c_str()) != 0)
    unlink(temporary.c_str());
}

}  // namespace

std::string CachePath() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::string(xdg) + "/bitmapcontrols/font-files";
  if (const char* home = std::getenv("HOME"); home && *home && home[0] == '/')
    return std::string(home) + "/.cache/bitmapcontrols/font-files";
  return {};
}

std::string Find(const std::string& family, bool bold, bool italic) {
  const std::string file = CachePath();
  const std::vector<std::string> preamble = Preamble();
  if (file.empty() || preamble.empty() || !Plain(family)) return Lookup(family, bold, italic);
  TCache cache = Read(file, preamble);
  const std::string key = FontKey(family, bold, italic);
  // A kept file that can no longer be read is asked for again.
  if (cache.Valid)
    for (const std::string& line : cache.Fonts)
      if (line.rfind(key, 0) == 0) {
        std::string kept = line.substr(key.size());
        if (kept.empty() || access(kept.c_str(), R_OK) == 0) return kept;
      }

  const std::string found = Lookup(family, bold, italic);
  if (!Plain(found)) return found;
  std::vector<std::string> lines = preamble;
  if (cache.Valid) {
    lines.insert(lines.end(), cache.Stamps.begin(), cache.Stamps.end());
    for (const std::string& line : cache.Fonts)
      if (line.rfind(key, 0) != 0) lines.push_back(line);
  } else {
    const std::vector<std::string> stamps = StampsNow();
    if (stamps.empty()) return found;
    lines.insert(lines.end(), stamps.begin(), stamps.end());
  }
  lines.push_back(key + found);
  Write(file, lines);
  return found;
}

}  // namespace bc::FontFiles
