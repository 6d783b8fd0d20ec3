/*
 * Converts property values between what component getters and setters use and what a form
 * description holds. On the way in, writers built by Prop::Ordinal call OrdinalOf to get a number
 * from a form value. On the way out, IsStored decides whether a value is written, StoredValue
 * replaces numbers by names where it can, and ValueText formats the result.
 */
#include <BitmapControls/Properties.h>

#include <algorithm>

#include <BitmapControls/Classes.h>
#include <BitmapControls/FormText.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

const std::string* TIdentMap::NameOf(int64_t value) const {
  for (const auto& [name, v] : Entries)
    if (v == value) return &name;
  return nullptr;
}

std::optional<int64_t> TIdentMap::ValueOf(const std::string& name) const {
  for (const auto& [n, v] : Entries)
    if (CompareText(n, name) == 0) return v;
  return std::nullopt;
}

namespace {

bool IsOrdinal(TPropKind k) {
  return k == TPropKind::Integer || k == TPropKind::Boolean || k == TPropKind::Enumeration ||
         k == TPropKind::Color || k == TPropKind::Cursor;
}

}  // namespace

// With a Range of 0 to 10, the number 11 throws and 10 passes. An identifier gives the value its
// Idents entry lists.
int64_t TPropInfo::OrdinalOf(const TPropValue& v) const {
  if (const auto* i = std::get_if<int64_t>(&v)) {
    // A number names an enumeration's value only when it is one of them.
    const bool unnamed = Kind == TPropKind::Enumeration && Idents && !Idents->NameOf(*i);
    if (unnamed || (Range && (*i < Range->first || *i > Range->second)))
      throw EReadError("Invalid property value " + std::to_string(*i) + " for " + Name);
    return *i;
  }
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* id = std::get_if<TIdent>(&v)) {
    if (Kind == TPropKind::Boolean) {
      if (CompareText(id->Name, "True") == 0) return 1;
      if (CompareText(id->Name, "False") == 0) return 0;
    }
    if (Idents)
      if (auto value = Idents->ValueOf(id->Name)) return *value;
    throw EReadError("Invalid property value " + id->Name + " for " + Name);
  }
  throw EReadError("Invalid property value for " + Name);
}

// A Stored rule decides before Get is called. An ordinal getter must yield int64_t, as
// Prop::Ordinal ensures, or std::get throws. Value 0 with Default 0 is left out; without a Default
// it is written.
bool TPropInfo::IsStored(TComponent& c) const {
  if (Stored) return Stored(c);
  const TPropValue v = Get(c);
  if (IsOrdinal(Kind)) return !Default || std::get<int64_t>(v) != *Default;
  if (const auto* s = std::get_if<std::string>(&v)) return !s->empty();
  if (const auto* b = std::get_if<TBinary>(&v)) return !b->empty();
  if (const auto* id = std::get_if<TIdent>(&v)) return !id->Name.empty();
  return true;
}

// Quotes close before a control character and reopen after it: a, line feed, b becomes 'a'#10'b',
// and It's becomes 'It''s'.
std::string QuoteString(const std::string& s) {
  std::string out;
  bool quoted = false;
  // Unsigned, so that bytes from 128 up are not negative and taken for control characters.
  for (unsigned char ch : s) {
    if (ch < 32) {
      if (quoted) out += '\'';
      quoted = false;
      out += '#' + std::to_string(ch);
      continue;
    }
    if (!quoted) out += '\'';
    quoted = true;
    out += static_cast<char>(ch);
    if (ch == '\'') out += '\'';
  }
  if (quoted) out += '\'';
  return out.empty() ? "''" : out;
}

TPropValue TPropInfo::StoredValue(TComponent& c) const {
  const TPropValue v = Get(c);
  if (!IsOrdinal(Kind)) return v;
  const int64_t i = std::get<int64_t>(v);
  if (Kind == TPropKind::Boolean) return TIdent{i ? "True" : "False"};
  if (Idents)
    if (const std::string* name = Idents->NameOf(i)) return TIdent{*name};
  return i;
}

std::string TPropInfo::ValueText(TComponent& c) const {
  return FormatValue(StoredValue(c));
}

// Names are not checked against the base. Find stops at the first match, so it never reaches an
// entry added under an inherited name; Republish changes the inherited one in place.
TPropList::TPropList(const TPropList& base, std::initializer_list<TPropEntries> added)
    : FProps(base.FProps) {
  for (const TPropEntries& entries : added)
    FProps.insert(FProps.end(), entries.Infos().begin(), entries.Infos().end());
}

// Changes this list's own copy; the base table keeps its entry. Unlike in Find, the case of the
// name must match.
void TPropList::Republish(const std::string& name, const std::function<void(TPropInfo&)>& change) {
  auto it = std::find_if(FProps.begin(), FProps.end(),
                         [&](const TPropInfo& p) { return p.Name == name; });
  if (it == FProps.end()) throw EInvalidOperation("No inherited property " + name);
  change(*it);
}

const TPropInfo* TPropList::Find(const std::string& name) const {
  for (const TPropInfo& p : FProps)
    if (CompareText(p.Name, name) == 0) return &p;
  return nullptr;
}

std::vector<std::pair<std::string, std::string>> StoredProperties(TComponent& c) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const TPropInfo& p : c.PublishedProperties()) {
    if (!p.Get || !p.IsStored(c)) continue;
    out.emplace_back(p.Kind == TPropKind::Binary ? p.Name + ".Data" : p.Name, p.ValueText(c));
  }
  return out;
}

}  // namespace bc
