#pragma once
// Published-property tables: each component class lists its stored properties (name, kind,
// default, stored rule, reader, writer) appended to its base class's table. The form reader and
// writer work only through these tables.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <BitmapControls/Classes.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

enum class TPropKind {
  Integer,
  Boolean,
  Enumeration,
  Color,
  Cursor,
  String,
  Binary,
  Set,
  Event,
  Component
};

// An identifier value of the form format (enumeration values, colour names, handler names).
struct TIdent {
  std::string Name;
  friend bool operator==(const TIdent&, const TIdent&) = default;
};
using TBinary = std::vector<uint8_t>;
// The members of a set value, by name.
struct TSetValue {
  std::vector<std::string> Names;
  friend bool operator==(const TSetValue&, const TSetValue&) = default;
};
using TPropValue = std::variant<int64_t, bool, std::string, TIdent, TBinary, TSetValue>;

// Names for the values of an ordinal property: every value for an enumeration, the well-known
// ones for colours, cursors and charsets (other values are written as numbers); for a set, the
// names of its members.
struct TIdentMap {
  std::vector<std::pair<std::string, int64_t>> Entries;
  const std::string* NameOf(int64_t value) const;
  std::optional<int64_t> ValueOf(const std::string& name) const;
};

struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::Integer;
  // Ordinal properties only; without one an ordinal value is always stored.
  std::optional<int64_t> Default;
  // Ordinal and set properties.
  const TIdentMap* Idents = nullptr;
  // Ordinal properties only: the lowest and highest number a form value may give. The writer
  // checks through a copy of the entry, so this is set before the writer is made.
  std::optional<std::pair<int64_t, int64_t>> Range;
  std::function<TPropValue(TComponent&)> Get;
  std::function<void(TComponent&, const TPropValue&)> Set;
  // Overrides the kind's storing rule when set.
  std::function<bool(TComponent&)> Stored;
  // Events: links the event to root's handler of that name (EReadError when there is none).
  std::function<void(TComponent& c, const std::string& method, TComponent& root)> Link;

  // Ordinal with a default: stored when the value differs from it; ordinal without one: always;
  // strings and binary data: when not empty; events and references: when assigned.
  bool IsStored(TComponent& c) const;
  // The value as the form format holds it: names for booleans, enumerations and known colours.
  TPropValue StoredValue(TComponent& c) const;
  // The same as text.
  std::string ValueText(TComponent& c) const;
  // Reads an ordinal value out of a form value (a number, True/False or a known identifier).
  int64_t OrdinalOf(const TPropValue& v) const;
};

// One entry of a table, or a run of entries that several tables share.
class TPropEntries {
 public:
  TPropEntries(TPropInfo info) : FInfos{std::move(info)} {}
  TPropEntries(std::vector<TPropInfo> infos) : FInfos(std::move(infos)) {}
  const std::vector<TPropInfo>& Infos() const { return FInfos; }

 private:
  std::vector<TPropInfo> FInfos;
};

class TPropList {
 public:
  TPropList() = default;
  TPropList(const TPropList& base, std::initializer_list<TPropEntries> added);

  void Add(TPropInfo info) { FProps.push_back(std::move(info)); }
  // Publishes an inherited property again with a change; it keeps its place in the order.
  void Republish(const std::string& name, const std::function<void(TPropInfo&)>& change);
  const TPropInfo* Find(const std::string& name) const;

  size_t size() const { return FProps.size(); }
  const TPropInfo& operator[](size_t i) const { return FProps[i]; }
  auto begin() const { return FProps.begin(); }
  auto end() const { return FProps.end(); }

 private:
  std::vector<TPropInfo> FProps;
};

// The properties of a component that a form description would hold, in table order, as
// (name, value text) pairs.
std::vector<std::pair<std::string, std::string>> StoredProperties(TComponent& c);

// Quotes a string in the form format: single quotes, a quote doubled, control characters as #n.
std::string QuoteString(const std::string& s);

// Root components publish the handlers that form descriptions link events to, by name.
template <class E>
const E* FindMethod(const TComponent& root, const std::string& name) {
  return root.Method<E>(name);
}

// Builders for table entries of class C from its getter and writer.
namespace Prop {

template <class C, class T>
TPropInfo Ordinal(std::string name, TPropKind kind, T (C::*get)() const, void (C::*set)(T),
                  std::optional<int64_t> def, const TIdentMap* idents = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = kind;
  p.Default = def;
  p.Idents = idents;
  p.Get = [get](TComponent& c) -> TPropValue {
    return static_cast<int64_t>((static_cast<C&>(c).*get)());
  };
  p.Set = [set, info = p](TComponent& c, const TPropValue& v) {
    (static_cast<C&>(c).*set)(static_cast<T>(info.OrdinalOf(v)));
  };
  return p;
}

template <class C>
TPropInfo Integer(std::string name, int32_t (C::*get)() const, void (C::*set)(int32_t),
                  std::optional<int64_t> def) {
  return Ordinal(std::move(name), TPropKind::Integer, get, set, def);
}

template <class C>
TPropInfo Boolean(std::string name, bool (C::*get)() const, void (C::*set)(bool),
                  std::optional<bool> def) {
  auto p = Ordinal(std::move(name), TPropKind::Boolean, get, set,
                   def ? std::optional<int64_t>(*def ? 1 : 0) : std::nullopt);
  return p;
}

template <class C>
TPropInfo String(std::string name, const std::string& (C::*get)() const,
                 void (C::*set)(const std::string&)) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::String;
  p.Get = [get](TComponent& c) -> TPropValue { return (static_cast<C&>(c).*get)(); };
  p.Set = [set](TComponent& c, const TPropValue& v) {
    (static_cast<C&>(c).*set)(std::get<std::string>(v));
  };
  return p;
}

// An event member of C: stored by the name of the handler it was linked to. A component in the
// design state keeps only the name: no handler runs in a designer, and none need exist.
template <class C, class E>
TPropInfo Event(std::string name, E C::*member) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Event;
  p.Get = [member](TComponent& c) -> TPropValue {
    return TIdent{(static_cast<C&>(c).*member).MethodName()};
  };
  p.Link = [member, prop = p.Name](TComponent& c, const std::string& method, TComponent& root) {
    if (c.ComponentState().Contains(csDesigning)) {
      (static_cast<C&>(c).*member).Link(method, E{});
      return;
    }
    const E* handler = FindMethod<E>(root, method);
    if (!handler) throw EReadError("Invalid property value: no handler " + method + " for " + prop);
    (static_cast<C&>(c).*member).Link(method, *handler);
  };
  return p;
}

}  // namespace Prop

}  // namespace bc
