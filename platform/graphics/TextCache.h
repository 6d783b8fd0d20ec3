#pragma once
// What SDL2_ttf answered for the texts a program showed: font heights, text widths and the
// coverage of rendered texts, kept in a file in the user's cache folder beside the font files,
// so that a start that shows only texts an earlier run rendered loads none of SDL2_ttf,
// FreeType and HarfBuzz. A key holds everything its answer depends on but the libraries; the
// file holds their paths and stamps and the environment they read, and is read as empty when
// one of them no longer holds. A broken file is read as empty as well and replaced when
// something new is kept.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bc {

class TTextCache {
 public:
  // The alpha of each pixel, row by row.
  struct TCoverage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Alpha;
  };
  // A file holds at most this many answers and bytes, answers of other runs only while it is
  // below kMaxOthersBytes (a start reads it all); coverage beyond kMaxCoverageBytes is not kept.
  static constexpr size_t kMaxEntries = 1024;
  static constexpr size_t kMaxFileBytes = 1024 * 1024;
  static constexpr size_t kMaxOthersBytes = 256 * 1024;
  static constexpr size_t kMaxCoverageBytes = 256 * 1024;

  // file: where the answers are kept (empty: nowhere); environment: what the libraries'
  // answers depend on besides their files. The file is read at the first question.
  TTextCache(std::string file, std::string environment);

  std::optional<int> Number(const std::string& key);
  const TCoverage* Coverage(const std::string& key);
  void PutNumber(const std::string& key, int value);
  void PutCoverage(const std::string& key, TCoverage coverage);
  // The files of the libraries that answer from now on: the kept answers of others are dropped.
  void SetLibraries(const std::vector<std::string>& paths);
  // Writes the file when something was added: the answers this run used, then others as far as
  // the bounds allow.
  void Save();

  // $XDG_CACHE_HOME/bitmapcontrols/texts, else the same under $HOME/.cache; empty when neither
  // is set.
  static std::string CachePath();

 private:
  struct TEntry {
    int Number = 0;
    TCoverage Coverage;
    bool Used = false;
    uint64_t Order = 0;
  };
  struct TLibrary {
    std::string Path, Stamp;
    auto operator<=>(const TLibrary&) const = default;
  };
  void Load();
  // The entry of that kind and key, marked as used by this run; null when none is kept.
  TEntry* Use(char kind, const std::string& key);
  void Put(const std::string& key, TEntry entry);
  std::string Encode() const;

  std::string FFile, FEnvironment;
  bool FLoaded = false, FChanged = false;
  std::vector<TLibrary> FLibraries;
  std::map<std::string, TEntry> FEntries;
  uint64_t FNextOrder = 0;
};

}  // namespace bc
