#pragma once
// The object inspector's core: the published properties of the selected components as rows of
// text, and edits of them applied through the writers that reading a form uses. The designer's
// window shows the rows and hands the edits here; the tests drive it on the headless backend.

#include <string>
#include <vector>

#include <BitmapControls/Properties.h>

class TDesigner;

// One published property as the inspector shows it.
struct TPropertyRow {
  // As a description names it: "Left", "Font.Style", "Picture".
  std::string Name;
  bc::TPropKind Kind = bc::TPropKind::Integer;
  // The value the writer would store, as text: strings without their quotes, sets as
  // "[fsBold, fsItalic]", events by their handler's name (empty for none), a picture by its kind
  // and size ("TBitmap 96 x 32") or "(none)". Empty where the selected components differ.
  std::string Value;
  bool Mixed = false;
  // What the value may be chosen from: an enumeration's values, False and True, the known
  // names of a colour or cursor, a set's members. Empty for free text.
  std::vector<std::string> Choices;
};

class TPropertyEditor {
 public:
  explicit TPropertyEditor(TDesigner& designer) : FDesigner(designer) {}

  // The components shown: the selected ones, or the form when none is selected.
  std::vector<bc::TComponent*> Targets() const;
  // The properties the targets share (by name and kind), in the first target's table order;
  // Name only for a single target, since no two components may share one.
  std::vector<TPropertyRow> Rows() const;
  // Writes text into the property of every target, as one change that can be undone, through
  // the property's writer: the text is a number or a name for ordinals (a colour's name or
  // number, True or False), the string itself for strings, "[a, b]" or "a, b" for sets, a
  // handler's name (empty for none) for events, a file name for a picture (LoadPicture; empty or
  // "(none)" empties it), an identifier no other component has for Name (the renamed ones stay
  // selected). What the writer refuses is refused with the reader's EReadError (or the loader's
  // error for a picture file), and every target keeps its old value.
  void Apply(const std::string& property, const std::string& text);
  // Reads a picture file (any format the library reads; relative names from the form's folder)
  // into the picture property of every target, stored as its Picture.Data; one change.
  void LoadPicture(const std::string& property, const std::string& fileName);

 private:
  // Writes value into every target through the reader's writer, as one change.
  void Write(const std::vector<bc::TComponent*>& targets, const std::string& property,
             const bc::TPropValue& value);
  void Rename(const std::vector<bc::TComponent*>& targets, const std::string& name);

  TDesigner& FDesigner;
};
