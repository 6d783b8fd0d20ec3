#include "PropertyEditor.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <BitmapControls/FormText.h>
#include <BitmapControls/Picture.h>
#include <BitmapControls/Streaming.h>
#include <BitmapControls/SysUtils.h>
#include "Designer.h"

using namespace bc;
namespace fs = std::filesystem;

namespace {

// Name is no property line (the object header holds it): its entry has neither reader nor
// writer, so the inspector reads and writes it itself.
const char* const kName = "Name";

bool IsName(const TPropInfo& p) {
  return !p.Get && CompareText(p.Name, kName) == 0;
}

// A property the writer stores and a description can give.
bool Editable(const TPropInfo& p) {
  return p.Get && (p.Set || p.Link);
}

// The entry of c that a row of p stands for: the same name and kind.
const TPropInfo* Matching(TComponent& c, const TPropInfo& p) {
  const TPropInfo* q = c.PublishedProperties().Find(p.Name);
  return q && q->Kind == p.Kind && Editable(*q) ? q : nullptr;
}

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsIdentifier(const std::string& s) {
  const auto identChar = [](unsigned char ch) { return std::isalnum(ch) || ch == '_'; };
  return !s.empty() && !std::isdigit(static_cast<unsigned char>(s[0])) &&
         std::all_of(s.begin(), s.end(), identChar);
}

// A picture by its graphic's kind and size, as the inspector shows it.
std::string PictureText(const TBinary& data) {
  TPicture picture;
  if (!data.empty()) picture.SetData(data);
  const TGraphic* graphic = picture.Graphic();
  if (!graphic) return "(none)";
  return std::string(graphic->ClassName()) + " " + std::to_string(graphic->Width()) + " x " +
         std::to_string(graphic->Height());
}

std::string RowText(const TPropValue& stored) {
  if (const auto* s = std::get_if<std::string>(&stored)) return *s;
  if (const auto* data = std::get_if<TBinary>(&stored)) return PictureText(*data);
  return FormatValue(stored);
}

std::vector<std::string> ChoicesOf(const TPropInfo& p) {
  if (p.Kind == TPropKind::Boolean) return {"False", "True"};
  std::vector<std::string> names;
  if (p.Idents)
    for (const auto& entry : p.Idents->Entries)
      names.push_back(entry.first);
  return names;
}

// What the text gives for a property of kind, as a description line would hold it; what is no
// value is refused by the parser, what does not fit the property by the writer.
TPropValue ValueOf(TPropKind kind, const std::string& text) {
  const std::string trimmed = Trimmed(text);
  switch (kind) {
    case TPropKind::String:
      return text;
    case TPropKind::Set:
      return ParseFormValue(trimmed.starts_with('[') ? trimmed : "[" + trimmed + "]");
    case TPropKind::Event: {
      if (trimmed.empty()) return TIdent{};
      TPropValue value = ParseFormValue(trimmed);
      // A dotted name is no handler's: given as text, the writer refuses it as any value that
      // is not an identifier.
      if (const auto* id = std::get_if<TIdent>(&value); id && !IsIdentifier(id->Name))
        return id->Name;
      return value;
    }
    default:
      return ParseFormValue(trimmed);
  }
}

}  // namespace

std::vector<TComponent*> TPropertyEditor::Targets() const {
  std::vector<TComponent*> targets = FDesigner.SelectedComponents();
  if (targets.empty() && FDesigner.Form()) targets.push_back(FDesigner.Form());
  return targets;
}

std::vector<TPropertyRow> TPropertyEditor::Rows() const {
  const std::vector<TComponent*> targets = Targets();
  std::vector<TPropertyRow> rows;
  if (targets.empty()) return rows;
  TComponent& first = *targets[0];
  for (const TPropInfo& p : first.PublishedProperties()) {
    if (IsName(p)) {
      // Names are unique: no two components share one to be edited together.
      if (targets.size() == 1) rows.push_back({kName, TPropKind::String, first.Name(), false, {}});
      continue;
    }
    if (!Editable(p)) continue;
    if (!std::all_of(targets.begin(), targets.end(),
                     [&](TComponent* c) { return Matching(*c, p); }))
      continue;
    TPropertyRow row{p.Name, p.Kind, {}, false, ChoicesOf(p)};
    const TPropValue value = p.StoredValue(first);
    row.Mixed = std::any_of(targets.begin() + 1, targets.end(), [&](TComponent* c) {
      return Matching(*c, p)->StoredValue(*c) != value;
    });
    if (!row.Mixed) row.Value = RowText(value);
    rows.push_back(std::move(row));
  }
  return rows;
}

void TPropertyEditor::Apply(const std::string& property, const std::string& text) {
  const std::vector<TComponent*> targets = Targets();
  if (targets.empty()) return;
  if (CompareText(property, kName) == 0) {
    Rename(targets, Trimmed(text));
    return;
  }
  const TPropInfo* p = targets[0]->PublishedProperties().Find(property);
  if (p && p->Kind == TPropKind::Binary) {
    const std::string fileName = Trimmed(text);
    if (fileName.empty() || fileName == "(none)")
      Write(targets, property, TBinary{});
    else
      LoadPicture(property, fileName);
    return;
  }
  // A property the first target lacks is refused by the writer, whatever the value.
  Write(targets, property, ValueOf(p ? p->Kind : TPropKind::String, text));
}

void TPropertyEditor::LoadPicture(const std::string& property, const std::string& fileName) {
  const std::vector<TComponent*> targets = Targets();
  if (targets.empty()) return;
  fs::path path(fileName);
  if (path.is_relative())
    path = (FDesigner.FileName().empty() ? fs::current_path()
                                         : fs::path(FDesigner.FileName()).parent_path()) /
           path;
  // Read aside: a file that does not load is refused before anything is changed.
  TPicture picture;
  picture.LoadFromFile(path.string());
  Write(targets, property, picture.Data());
}

void TPropertyEditor::Write(const std::vector<TComponent*>& targets, const std::string& property,
                            const TPropValue& value) {
  TDesignedForm& form = *FDesigner.Form();
  // A writer may take another target with it (a parent going takes its controls).
  const std::vector<TComponentRef<>> alive(targets.begin(), targets.end());
  FDesigner.Change([&] {
    for (const TComponentRef<>& c : alive)
      if (c) WriteProperty(form, *c.Get(), property, value);
  });
}

void TPropertyEditor::Rename(const std::vector<TComponent*>& targets, const std::string& name) {
  TDesignedForm& form = *FDesigner.Form();
  if (!IsIdentifier(name)) throw EReadError("Invalid component name '" + name + "'");
  const bool selected = targets[0] != &form;
  FDesigner.Change([&] {
    for (TComponent* c : targets) {
      const TComponent* holder = form.FindComponent(name);
      const bool taken =
          (holder && holder != c) || (c != &form && CompareText(form.Name(), name) == 0);
      if (taken) throw EReadError("A component named " + name + " already exists");
      c->SetName(name);
    }
    // The designer keeps its selection by name: the renamed components are selected again.
    if (selected) FDesigner.SelectComponents(targets);
  });
}
