#include <BitmapControls/Streaming.h>

#include <map>
#include <new>
#include <unordered_map>
#include <vector>

#include <BitmapControls/SysUtils.h>

namespace bc {

namespace {

// Constructed on first use, so classes can register from static initialisers of other files in any
// order. Class names are matched case and all.
std::map<std::string, TComponentFactory>& Registry() {
  static std::map<std::string, TComponentFactory> registry;
  return registry;
}

// The full path is tried first. Failing that, "Picture.Data" finds the property "Picture", but
// only if it is Binary.
const TPropInfo* FindProperty(TComponent& c, const std::string& path) {
  const TPropList& props = c.PublishedProperties();
  if (const TPropInfo* p = props.Find(path)) return p;
  // Picture data is written as a sub-property of its picture.
  const std::string suffix = ".Data";
  if (path.size() > suffix.size() &&
      CompareText(path.substr(path.size() - suffix.size()), suffix) == 0)
    if (const TPropInfo* p = props.Find(path.substr(0, path.size() - suffix.size())))
      if (p->Kind == TPropKind::Binary) return p;
  return nullptr;
}

// Guards the std::get calls in writers and event links, which would otherwise throw
// std::bad_variant_access instead of a read error with a position. An ordinal passes here as a
// number or identifier, and its names and range are checked later by OrdinalOf.
bool Fits(TPropKind kind, const TPropValue& v) {
  switch (kind) {
    case TPropKind::String:
      return std::holds_alternative<std::string>(v);
    case TPropKind::Binary:
      return std::holds_alternative<TBinary>(v);
    case TPropKind::Set:
      return std::holds_alternative<TSetValue>(v);
    case TPropKind::Event:
    case TPropKind::Component:
      return std::holds_alternative<TIdent>(v);
    default:
      return std::holds_alternative<int64_t>(v) || std::holds_alternative<TIdent>(v);
  }
}

// One property line applied through the component's table, by the reader's rules; what it is
// refused for names the component (by name, or its class), the property and where it stands.
const TPropInfo& ApplyProperty(TComponent& root, TComponent& c, const std::string& who,
                               const TFormProp& prop) {
  const TPropInfo* p = FindProperty(c, prop.Path);
  const auto fail = [&](const std::string& why) {
    return EReadError("Error reading " + who + "." + prop.Path + prop.Pos.Text() + ": " + why);
  };
  if (!p || (!p->Set && !p->Link)) throw fail("Property does not exist");
  if (!Fits(p->Kind, prop.Value)) throw fail("Invalid property value");
  try {
    if (p->Kind == TPropKind::Event)
      p->Link(c, std::get<TIdent>(prop.Value).Name, root);
    else
      p->Set(c, prop.Value);
  } catch (const EReadError& e) {
    throw fail(e.Message());
  } catch (const Exception& e) {
    // Broken picture data is a fault of the description; other errors (a file that a
    // FileName names but that cannot be loaded) reach the caller as they are.
    if (p->Kind != TPropKind::Binary) throw;
    throw fail(e.Message());
  }
  return *p;
}

class TReader {
 public:
  explicit TReader(TComponent& root) : FRoot(root) {}

  void Read(TFormNode& node) {
    FLoading.push_back(&FRoot);
    FRoot.SetLoading();
    // The root takes the description's name, so that writing it back gives the same header.
    const std::string formerName = FRoot.Name();
    if (!node.Name.empty()) FRoot.SetName(node.Name);
    Guarded(
        [&] {
          Apply(FRoot, node);
          for (TFormNode& child : node.Children)
            Create(child, FRoot);
        },
        [&] {
          FRoot.SetName(formerName);
          FRoot.Loaded();
        });
  }

  void ReadInto(TComponent& parent, std::vector<TFormNode>& objects) {
    const TComponentRef alive(&parent);
    Guarded(
        [&] {
          for (TFormNode& object : objects) {
            if (!alive) throw EReadError(object.Name + " lost its parent while it was read");
            Create(object, parent);
          }
        },
        [] {});
  }

 private:
  // Property writers and Loaded may run the root's handlers, which may destroy any component,
  // the root included: every component is held by a weak reference.
  template <class Body, class RestoreRoot>
  void Guarded(Body body, RestoreRoot restoreRoot) {
    const TComponentRef root(&FRoot);
    try {
      body();
    } catch (...) {
      // Nothing half-made stays behind: the created components go, last first. A root that went
      // took its own with it.
      if (!root) throw;
      for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) {
        if (!*it) continue;
        FRoot.BindField((*it)->Name(), nullptr);
        delete it->Get();
      }
      restoreRoot();
      throw;
    }
    for (TComponent* c : FLoading)
      if (c) c->Loaded();
  }

  static EReadError Destroyed(const TFormNode& node) {
    return EReadError((node.Name.empty() ? node.ClassName : node.Name) +
                      " was destroyed while it was read" + node.Pos.Text());
  }

  void Create(TFormNode& node, TComponent& enclosing) {
    const TComponentFactory make = FindClass(node.ClassName);
    if (!make) throw EReadError("Class " + node.ClassName + " not found" + node.Pos.Text());
    if (!node.Name.empty() && FRoot.FindComponent(node.Name))
      throw EReadError("A component named " + node.Name + " already exists" + node.Pos.Text());
    // The root owns every component however deeply it is nested; enclosing only becomes its
    // parent.
    TComponent* c = make(&FRoot);
    // Recorded before any of the checks below can throw, so that Read can undo it.
    FCreated.push_back(c);
    c->SetName(node.Name);
    if (!FRoot.BindField(node.Name, c))
      throw EReadError(node.Name + " is not of the class its field expects" + node.Pos.Text());
    c->SetLoading();
    FLoading.push_back(c);
    // A component that takes no parent is accepted directly under the root, but nested in anything
    // else it is an error.
    if (!c->SetParentComponent(&enclosing) && &enclosing != &FRoot)
      throw EReadError(node.Name + " cannot be placed on " + enclosing.Name() + node.Pos.Text());
    const TComponentRef alive(c);
    Apply(*c, node);
    for (TFormNode& child : node.Children) {
      // Creating the previous child may have run a handler that destroyed c, and *c would then
      // dangle.
      if (!alive) throw Destroyed(node);
      Create(child, *c);
    }
  }

  void Apply(TComponent& c, TFormNode& node) {
    const TComponentRef alive(&c);
    for (TFormProp& prop : node.Props) {
      if (!alive) throw Destroyed(node);
      const TPropInfo& p =
          ApplyProperty(FRoot, c, node.Name.empty() ? node.ClassName : node.Name, prop);
      // Picture data has become the picture: its bytes need not wait for the rest.
      if (p.Kind == TPropKind::Binary) prop.Value = TPropValue{};
    }
  }

  TComponent& FRoot;
  std::vector<TComponentRef<>> FCreated;
  std::vector<TComponentRef<>> FLoading;
};

// What each component of a description holds, in the root's Components order: a component is
// nested in its parent when the root owns that parent, in the root otherwise. Sorted out once,
// so that describing N components is not N passes over all of them.
using TNesting = std::unordered_map<const TComponent*, std::vector<TComponent*>>;

TNesting NestingOf(TComponent& root) {
  TNesting nesting;
  for (int i = 0; i < root.ComponentCount(); ++i) {
    TComponent* child = root.Components(i);
    const TComponent* parent = child->GetParentComponent();
    const bool underRoot = !parent || parent == &root || parent->Owner() != &root;
    nesting[underRoot ? &root : parent].push_back(child);
  }
  return nesting;
}

TFormNode Describe(TComponent& c, const TNesting& nesting) {
  TFormNode node;
  node.Name = c.Name();
  node.ClassName = c.ClassName();
  for (const TPropInfo& p : c.PublishedProperties()) {
    if (!p.Get || (!p.Set && !p.Link) || !p.IsStored(c)) continue;
    node.Props.push_back(
        {p.Kind == TPropKind::Binary ? p.Name + ".Data" : p.Name, p.StoredValue(c), {}});
  }
  if (auto held = nesting.find(&c); held != nesting.end())
    for (TComponent* child : held->second)
      node.Children.push_back(Describe(*child, nesting));
  return node;
}

}  // namespace

void RegisterClass(const std::string& className, TComponentFactory make) {
  Registry()[className] = std::move(make);
}

// An unknown class gives an empty factory, which Create tests before calling.
TComponentFactory FindClass(const std::string& className) {
  auto it = Registry().find(className);
  return it == Registry().end() ? nullptr : it->second;
}

void ReadComponent(TComponent& root, std::string_view text) {
  try {
    ReadComponent(root, ParseFormText(text));
  } catch (const std::bad_alloc&) {
    throw EOutOfResources("Not enough memory to read the form description");
  }
}

// Taken by value because the reader empties picture data as it goes; a caller that passes a copy
// keeps its own nodes whole.
void ReadComponent(TComponent& root, TFormNode description) {
  try {
    TReader(root).Read(description);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources("Not enough memory to read the form description");
  }
}

void ReadComponents(TComponent& root, TComponent& parent, std::vector<TFormNode> objects) {
  if (&parent != &root && parent.Owner() != &root)
    throw EInvalidOperation(parent.Name() + " is not a component of " + root.Name());
  try {
    TReader(root).ReadInto(parent, objects);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources("Not enough memory to read the form description");
  }
}

void WriteProperty(TComponent& root, TComponent& c, const std::string& path,
                   const TPropValue& value) {
  ApplyProperty(root, c, c.Name().empty() ? c.ClassName() : c.Name(), {path, value, {}});
}

std::string ReadFormFile(const std::string& fileName) {
  std::string text;
  if (!ReadFileBounded(fileName, kMaxFormFileBytes, text))
    throw EReadError("Form description \"" + fileName + "\" is too large");
  return text;
}

std::string WriteComponent(TComponent& root) {
  return FormatFormText(Describe(root, NestingOf(root)));
}

}  // namespace bc
