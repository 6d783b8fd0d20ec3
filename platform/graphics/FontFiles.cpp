#include <BitmapControls/FontFiles.h>

#include <SDL_error.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include <BitmapControls/CacheFiles.h>
#include <BitmapControls/LoadedLibrary.h>

namespace bc::FontFiles {

namespace {

constexpr const char* kHeader = "bitmapcontrols font files 2";
// A file beyond this is not ours to read; ours stay far below it.
constexpr size_t kMaxCacheBytes = 64 * 1024;
// What fontconfig reads from the environment to find its configuration, fonts and language.
constexpr const char* kEnvironment[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "HOME",
    "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_DATA_DIRS",      "LANG",    "LANGUAGE",
    "LC_ALL",          "LC_CTYPE",        "LC_MESSAGES"};

// fontconfig is loaded at the first question the kept answers do not hold: a start that finds
// its font among them maps none of it.
struct TFontconfig {
  decltype(&FcNameParse) NameParse = nullptr;
  decltype(&FcPatternAddInteger) PatternAddInteger = nullptr;
  decltype(&FcPatternAddBool) PatternAddBool = nullptr;
  decltype(&FcConfigSubstitute) ConfigSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) DefaultSubstitute = nullptr;
  decltype(&FcFontMatch) FontMatch = nullptr;
  decltype(&FcPatternGetString) PatternGetString = nullptr;
  decltype(&FcPatternDestroy) PatternDestroy = nullptr;
  decltype(&FcConfigGetConfigFiles) ConfigGetConfigFiles = nullptr;
  decltype(&FcConfigGetFontDirs) ConfigGetFontDirs = nullptr;
  decltype(&FcStrListNext) StrListNext = nullptr;
  decltype(&FcStrListDone) StrListDone = nullptr;
  decltype(&FcFini) Fini = nullptr;
  // The library's own file, whose stamp stands for its version.
  std::string File;
  // Its configuration, once read, is released at the end, so that a leak checker sees all of
  // it go.
  ~TFontconfig() {
    if (Fini) Fini();
  }
};

// Null when the library or one of its functions is missing; the reason is reported once.
const TFontconfig* Fontconfig() {
  static const TFontconfig* const library = []() -> const TFontconfig* {
    static TFontconfig l;
    const TLoadedLibrary object(BC_FONTCONFIG_LIBRARY);
    const auto find = [&](auto& function, const char* name) { return object.Find(function, name); };
    if (find(l.NameParse, "FcNameParse") && find(l.PatternAddInteger, "FcPatternAddInteger") &&
        find(l.PatternAddBool, "FcPatternAddBool") &&
        find(l.ConfigSubstitute, "FcConfigSubstitute") &&
        find(l.DefaultSubstitute, "FcDefaultSubstitute") && find(l.FontMatch, "FcFontMatch") &&
        find(l.PatternGetString, "FcPatternGetString") &&
        find(l.PatternDestroy, "FcPatternDestroy") &&
        find(l.ConfigGetConfigFiles, "FcConfigGetConfigFiles") &&
        find(l.ConfigGetFontDirs, "FcConfigGetFontDirs") && find(l.StrListNext, "FcStrListNext") &&
        find(l.StrListDone, "FcStrListDone") && find(l.Fini, "FcFini")) {
      Dl_info info{};
      if (dladdr(reinterpret_cast<void*>(l.NameParse), &info) && info.dli_fname)
        l.File = info.dli_fname;
      return &l;
    }
    l.Fini = nullptr;
    std::fprintf(stderr, "fonts not found: %s: %s\n", BC_FONTCONFIG_LIBRARY, SDL_GetError());
    return nullptr;
  }();
  return library;
}

std::string Lookup(const TFontconfig& fc, const std::string& family, bool bold, bool italic) {
  FcPattern* pattern = fc.NameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return {};
  if (bold) fc.PatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  if (italic) fc.PatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
  fc.PatternAddBool(pattern, FC_SCALABLE, FcTrue);
  fc.ConfigSubstitute(nullptr, pattern, FcMatchPattern);
  fc.DefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = fc.FontMatch(nullptr, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match && fc.PatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  if (match) fc.PatternDestroy(match);
  fc.PatternDestroy(pattern);
  return file;
}

// A field of a line holds no tab and no line break.
bool Plain(const std::string& s) {
  return s.find_first_of("\t\n\r") == std::string::npos && s.find('\0') == std::string::npos;
}

std::string Stamp(const std::string& path) {
  return "stamp\t" + CacheFiles::Stamp(path) + '\t' + path;
}

std::string PathOfStamp(const std::string& line) {
  const size_t tab = line.find('\t', 6);
  return tab == std::string::npos ? std::string() : line.substr(tab + 1);
}

// The lines every valid file starts with: the format and the environment (fontconfig's version
// is the stamp of its library's file). Empty when a value cannot be written on a line.
std::vector<std::string> Preamble() {
  std::vector<std::string> lines{kHeader};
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
  const std::optional<std::string> read = CacheFiles::Read(file, kMaxCacheBytes);
  if (!read) return cache;
  const std::string& text = *read;
  // A complete file ends with a line break; one cut short is not trusted.
  if (text.empty() || text.back() != '\n') return cache;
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

// What fontconfig's answers depend on, once it has read its configuration: the library itself,
// its configuration files and folders, its font folders, and the user's configuration that it
// would read if it were there.
std::vector<std::string> StampsNow(const TFontconfig& fc) {
  std::vector<std::string> paths;
  if (!fc.File.empty()) paths.push_back(fc.File);
  const auto add = [&](FcStrList* list) {
    if (!list) return;
    while (FcChar8* path = fc.StrListNext(list))
      paths.emplace_back(reinterpret_cast<const char*>(path));
    fc.StrListDone(list);
  };
  add(fc.ConfigGetConfigFiles(nullptr));
  add(fc.ConfigGetFontDirs(nullptr));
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

}  // namespace

std::string CachePath() {
  return CacheFiles::PathOf("font-files");
}

std::string Find(const std::string& family, bool bold, bool italic) {
  const std::string file = CachePath();
  const std::vector<std::string> preamble = Preamble();
  if (file.empty() || preamble.empty() || !Plain(family)) {
    const TFontconfig* fc = Fontconfig();
    return fc ? Lookup(*fc, family, bold, italic) : std::string();
  }
  TCache cache = Read(file, preamble);
  const std::string key = FontKey(family, bold, italic);
  // A kept file that can no longer be read is asked for again.
  if (cache.Valid)
    for (const std::string& line : cache.Fonts)
      if (line.rfind(key, 0) == 0) {
        std::string kept = line.substr(key.size());
        if (kept.empty() || access(kept.c_str(), R_OK) == 0) return kept;
      }

  // Without fontconfig there is no answer, and none is kept.
  const TFontconfig* fc = Fontconfig();
  if (!fc) return {};
  const std::string found = Lookup(*fc, family, bold, italic);
  if (!Plain(found)) return found;
  std::vector<std::string> lines = preamble;
  if (cache.Valid) {
    lines.insert(lines.end(), cache.Stamps.begin(), cache.Stamps.end());
    for (const std::string& line : cache.Fonts)
      if (line.rfind(key, 0) != 0) lines.push_back(line);
  } else {
    const std::vector<std::string> stamps = StampsNow(*fc);
    if (stamps.empty()) return found;
    lines.insert(lines.end(), stamps.begin(), stamps.end());
  }
  lines.push_back(key + found);
  std::string text;
  for (const std::string& line : lines)
    text += line + '\n';
  if (text.size() <= kMaxCacheBytes) CacheFiles::Replace(file, text);
  return found;
}

}  // namespace bc::FontFiles
