/*
 * Keeps numbers and coverages in a map that is filled from a file at the first use and written
 * back by Save. Lookups go through Use and additions through Put; both load first and mark the
 * entry as used, which decides what Encode writes first. Load accepts a file whole or not at all,
 * and only when its environment and library stamps still match. SetLibraries belongs before the
 * first Put of a run, since a changed set drops the entries held so far.
 */
#include <BitmapControls/TextCache.h>

#include <algorithm>

#include <BitmapControls/CacheFiles.h>

namespace bc {

namespace {

constexpr char kMagic[] = "bitmapcontrols texts\n";
// Load refuses any other number, so a change to what Encode writes needs a new one here.
constexpr uint32_t kFormat = 1;
constexpr size_t kMaxLibraries = 16;
constexpr size_t kMaxStringBytes = 64 * 1024;
constexpr uint32_t kMaxSide = 0xFFFF;
// The kind of answer, the first byte of its key in memory and on file.
constexpr char kNumber = 'n', kCoverage = 'c';

// Lowest byte first whatever the machine's own order: 0x0102 is written as 02 01 00 00.
void PutU32(std::string& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8)
    out += static_cast<char>((v >> shift) & 0xFF);
}

void PutString(std::string& out, const std::string& s) {
  PutU32(out, static_cast<uint32_t>(s.size()));
  out += s;
}

// Reads what was written above; once anything is out of bounds every later read fails too.
class TReader {
 public:
  // Keeps a reference, so the text must outlive the reader.
  explicit TReader(const std::string& text) : FText(text) {}
  bool Ok() const { return FOk; }
  bool AtEnd() const { return FOk && FAt == FText.size(); }
  uint32_t U32() {
    if (!Take(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<uint32_t>(static_cast<uint8_t>(FText[FAt - 4 + i])) << (8 * i);
    return v;
  }
  std::string Bytes(size_t n) { return Take(n) ? FText.substr(FAt - n, n) : std::string(); }
  std::string String() {
    const uint32_t n = U32();
    // Failing here makes the Bytes call below return an empty string, however long the text really
    // is.
    if (n > kMaxStringBytes) FOk = false;
    return Bytes(n);
  }

 private:
  // Nothing is allocated for a length the file does not hold.
  bool Take(size_t n) {
    // FAt never passes the end, so the subtraction cannot wrap; FAt + n > size could, for a huge
    // n.
    if (!FOk || FText.size() - FAt < n) return FOk = false;
    FAt += n;
    return true;
  }
  const std::string& FText;
  size_t FAt = 0;
  bool FOk = true;
};

}  // namespace

TTextCache::TTextCache(std::string file, std::string environment)
    : FFile(std::move(file)), FEnvironment(std::move(environment)) {}

std::string TTextCache::CachePath() {
  return CacheFiles::PathOf("texts");
}

void TTextCache::Load() {
  if (FLoaded) return;
  // Set before reading, so a missing or refused file is not tried again and the cache simply
  // starts empty.
  FLoaded = true;
  if (FFile.empty()) return;
  const std::optional<std::string> text = CacheFiles::Read(FFile, kMaxFileBytes);
  if (!text) return;
  TReader in(*text);
  // The reads run left to right and each moves the reader on, so their order must match Encode's.
  if (in.Bytes(sizeof kMagic - 1) != kMagic || in.U32() != kFormat || in.String() != FEnvironment)
    return;
  // A count of a million makes 17 elements and is refused on the next line; a failed read gives 0
  // and is refused as well.
  std::vector<TLibrary> libraries(std::min<size_t>(in.U32(), kMaxLibraries + 1));
  if (libraries.empty() || libraries.size() > kMaxLibraries) return;
  for (TLibrary& library : libraries) {
    library.Path = in.String();
    library.Stamp = in.String();
    // Answers of a library that has changed since are not those it gives now.
    if (!in.Ok() || CacheFiles::Stamp(library.Path) != library.Stamp) return;
  }
  const uint32_t count = in.U32();
  if (count > kMaxEntries) return;
  std::map<std::string, TEntry> entries;
  for (uint32_t i = 0; i < count && in.Ok(); ++i) {
    std::string key = in.String();
    TEntry entry;
    // The place in the file becomes the order, so entries keep their sequence from one run to the
    // next.
    entry.Order = i;
    if (!key.empty() && key[0] == kNumber) {
      entry.Number = static_cast<int32_t>(in.U32());
    } else if (!key.empty() && key[0] == kCoverage) {
      const uint32_t width = in.U32(), height = in.U32();
      // With both sides at most 0xFFFF the product fits 32 bits, so it cannot wrap to a small
      // size.
      if (width > kMaxSide || height > kMaxSide ||
          static_cast<size_t>(width) * height > kMaxCoverageBytes)
        return;
      entry.Coverage.Width = static_cast<int>(width);
      entry.Coverage.Height = static_cast<int>(height);
      const std::string alpha = in.Bytes(static_cast<size_t>(width) * height);
      entry.Coverage.Alpha.assign(alpha.begin(), alpha.end());
    } else {
      return;
    }
    // A key that occurs twice refuses the file.
    if (!in.Ok() || !entries.emplace(std::move(key), std::move(entry)).second) return;
  }
  if (!in.AtEnd()) return;
  // Files written before the set was kept in order hold it as it was loaded.
  std::sort(libraries.begin(), libraries.end());
  // The members change only here, after the last check, so a refused file leaves nothing behind.
  FLibraries = std::move(libraries);
  FEntries = std::move(entries);
  FNextOrder = count;
}

TTextCache::TEntry* TTextCache::Use(char kind, const std::string& key) {
  Load();
  // The kind goes before the key, so a number and a coverage may share the same key.
  const auto it = FEntries.find(kind + key);
  if (it == FEntries.end()) return nullptr;
  it->second.Used = true;
  return &it->second;
}

std::optional<int> TTextCache::Number(const std::string& key) {
  const TEntry* entry = Use(kNumber, key);
  return entry ? std::optional<int>(entry->Number) : std::nullopt;
}

const TTextCache::TCoverage* TTextCache::Coverage(const std::string& key) {
  const TEntry* entry = Use(kCoverage, key);
  // Points into the map: adding other keys leaves it valid, but a new Put of this key overwrites
  // what it points to and a changed library set destroys it.
  return entry ? &entry->Coverage : nullptr;
}

void TTextCache::Put(const std::string& key, TEntry entry) {
  // A key the file could not hold is not kept (no text of a program is that long).
  if (key.size() > kMaxStringBytes) return;
  // Must come before the insertion: a later Load would replace the map and lose the entry, and
  // FNextOrder has to continue after the loaded ones.
  Load();
  entry.Used = true;
  entry.Order = FNextOrder++;
  FEntries.insert_or_assign(key, std::move(entry));
  FChanged = true;
}

void TTextCache::PutNumber(const std::string& key, int value) {
  TEntry entry;
  entry.Number = value;
  Put(kNumber + key, std::move(entry));
}

void TTextCache::PutCoverage(const std::string& key, TCoverage coverage) {
  // Negative sides count as 0 here, as a cast would turn them into huge sizes; the test below then
  // refuses them.
  const size_t pixels = static_cast<size_t>(std::max(coverage.Width, 0)) *
                        static_cast<size_t>(std::max(coverage.Height, 0));
  if (coverage.Width < 0 || coverage.Height < 0 || coverage.Width > static_cast<int>(kMaxSide) ||
      coverage.Height > static_cast<int>(kMaxSide) || pixels > kMaxCoverageBytes ||
      coverage.Alpha.size() != pixels)
    return;
  TEntry entry;
  entry.Coverage = std::move(coverage);
  Put(kCoverage + key, std::move(entry));
}

void TTextCache::SetLibraries(const std::vector<std::string>& paths) {
  // Loads first so that the new set is compared with the one from the file and matching answers
  // survive.
  Load();
  std::vector<TLibrary> libraries;
  for (const std::string& path : paths)
    libraries.push_back({path, CacheFiles::Stamp(path)});
  // A set of files: the order a run happened to load them in does not change an answer.
  std::sort(libraries.begin(), libraries.end());
  if (libraries == FLibraries) return;
  // What other libraries answered is not kept, neither is anything when they cannot be told.
  FEntries.clear();
  // With more than 16 libraries the set stays empty, and Save then writes nothing.
  FLibraries = libraries.size() <= kMaxLibraries ? std::move(libraries) : std::vector<TLibrary>();
}

std::string TTextCache::Encode() const {
  std::string out(kMagic, sizeof kMagic - 1);
  PutU32(out, kFormat);
  PutString(out, FEnvironment);
  PutU32(out, static_cast<uint32_t>(FLibraries.size()));
  for (const TLibrary& library : FLibraries) {
    PutString(out, library.Path);
    PutString(out, library.Stamp);
  }
  // This run's answers first, each kind in the order it was asked.
  std::vector<const std::pair<const std::string, TEntry>*> order;
  for (const auto& entry : FEntries)
    order.push_back(&entry);
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    if (a->second.Used != b->second.Used) return a->second.Used;
    return a->second.Order < b->second.Order;
  });
  std::string entries;
  uint32_t count = 0;
  for (const auto* entry : order) {
    const auto& [key, value] = *entry;
    std::string one;
    PutString(one, key);
    if (key[0] == kNumber) {
      PutU32(one, static_cast<uint32_t>(value.Number));
    } else {
      PutU32(one, static_cast<uint32_t>(value.Coverage.Width));
      PutU32(one, static_cast<uint32_t>(value.Coverage.Height));
      one.append(value.Coverage.Alpha.begin(), value.Coverage.Alpha.end());
    }
    // The size the whole file would have with this entry, 4 bytes of count included. If used
    // entries already bring it to 300 KiB, the first unused one exceeds 256 KiB and ends the loop.
    const size_t size = out.size() + 4 + entries.size() + one.size();
    if (count == kMaxEntries || size > (value.Used ? kMaxFileBytes : kMaxOthersBytes)) break;
    entries += one;
    ++count;
  }
  // The count precedes the entries in the file but is known only now, hence the separate string.
  PutU32(out, count);
  return out + entries;
}

void TTextCache::Save() {
  // An empty library set or an overlong environment would make a file that Load refuses.
  if (!FChanged || FFile.empty() || FLibraries.empty() || FEnvironment.size() > kMaxStringBytes)
    return;
  // Cleared before the write, so another Save does nothing until something new is put.
  FChanged = false;
  for (const TLibrary& library : FLibraries)
    if (library.Path.size() > kMaxStringBytes) return;
  CacheFiles::Replace(FFile, Encode());
}

}  // namespace bc
