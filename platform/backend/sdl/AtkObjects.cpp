// The ATK objects: one GObject type for controls, one for controls with the action "click", one
// for the application at the root, and ATK's utility class pointed at them. Every question reads
// the control afresh through the host (TAtkHost::Describe); what was last told (states, name) is
// kept only to know which signals a change makes. Part of the accessibility module: controls are
// reached through the host alone, never through the platform's own functions.

#include <BitmapControls/AtkTree.h>

#include <atk/atk.h>

#include <algorithm>
#include <unordered_map>

namespace bc {

namespace {

struct TControlObject {
  AtkObject Parent;
  // Null once the control is destroyed: the object then reads as defunct.
  TControl* Control;
  // Where the object was last seen, for the signal of its removal (the control has left its
  // parent by then).
  AtkObject* KnownParent;
  gint KnownIndex;
  // What was last told.
  guint32 States;
  gchar* Name;
  gchar* Description;
};

struct TRootObject {
  AtkObject Parent;
  gchar* Name;
};

struct TPlainClass {
  AtkObjectClass Parent;
};

}  // namespace

struct TAtkTree::TImpl {
  TAtkHost& Host;
  AtkObject* Root = nullptr;
  std::unordered_map<const TControl*, TControlObject*> Objects;
  // The shown forms, in the order they were shown: the root's children.
  std::vector<TControl*> Forms;
  // The form whose window has the keyboard, if any.
  const TControl* Active = nullptr;
  // Emission hooks of the bridge's listeners, by hook: the signal each is on.
  std::unordered_map<gulong, guint> Hooks;

  explicit TImpl(TAtkHost& host) : Host(host) {}
  TAccessible Describe(const TControl& control) const { return Host.Describe(control); }
  AtkObject* ObjectOf(TControl& control);
  AtkObject* ParentObjectOf(const TControl& control);
  std::vector<TControl*> ChildrenOf(const TControl& control) const;
  void Refresh(TControlObject& object, bool told);
  void Forget(const TControl& control);
};

namespace {

TAtkTree::TImpl* gTree = nullptr;
gpointer gControlParentClass = nullptr;
gpointer gRootParentClass = nullptr;

GType ControlObjectType();
GType ClickableObjectType();
GType FrameObjectType();
GType RootObjectType();

TControlObject* AsControl(AtkObject* o) {
  return reinterpret_cast<TControlObject*>(o);
}

AtkRole RoleOf(TAccessibleRole role) {
  switch (role) {
    case arFrame:
      return ATK_ROLE_FRAME;
    case arPanel:
      return ATK_ROLE_PANEL;
    case arLabel:
      return ATK_ROLE_LABEL;
    case arPushButton:
      return ATK_ROLE_PUSH_BUTTON;
    case arCheckBox:
      return ATK_ROLE_CHECK_BOX;
    case arAnimation:
      return ATK_ROLE_ANIMATION;
    case arImage:
      return ATK_ROLE_IMAGE;
    case arRadioButton:
      return ATK_ROLE_RADIO_BUTTON;
    case arList:
      return ATK_ROLE_LIST;
    case arComboBox:
      return ATK_ROLE_COMBO_BOX;
    case arText:
      return ATK_ROLE_ENTRY;
    case arUnknown:
      break;
  }
  return ATK_ROLE_UNKNOWN;
}

// ATK's states of one of ours; enabled is ATK's enabled and sensitive.
struct TStateMap {
  TAccessibleStateItem Item;
  AtkStateType Atk;
};
constexpr TStateMap kStates[] = {
    {asEnabled, ATK_STATE_ENABLED},     {asEnabled, ATK_STATE_SENSITIVE},
    {asVisible, ATK_STATE_VISIBLE},     {asShowing, ATK_STATE_SHOWING},
    {asFocusable, ATK_STATE_FOCUSABLE}, {asFocused, ATK_STATE_FOCUSED},
    {asChecked, ATK_STATE_CHECKED},     {asPressed, ATK_STATE_PRESSED},
};

// --- The control's object: AtkObject ---

const gchar* ControlName(AtkObject* o) {
  TControlObject* self = AsControl(o);
  if (!self->Control || !gTree) return "";
  g_free(self->Name);
  self->Name = g_strdup(gTree->Describe(*self->Control).Name.c_str());
  return self->Name;
}

const gchar* ControlDescription(AtkObject* o) {
  TControlObject* self = AsControl(o);
  if (!self->Control || !gTree) return "";
  g_free(self->Description);
  self->Description = g_strdup(gTree->Describe(*self->Control).Description.c_str());
  return self->Description;
}

AtkRole ControlRole(AtkObject* o) {
  TControlObject* self = AsControl(o);
  return self->Control && gTree ? RoleOf(gTree->Describe(*self->Control).Role) : ATK_ROLE_UNKNOWN;
}

AtkObject* ControlParent(AtkObject* o) {
  TControlObject* self = AsControl(o);
  if (self->Control && gTree) self->KnownParent = gTree->ParentObjectOf(*self->Control);
  return self->Control ? self->KnownParent : nullptr;
}

gint ControlChildCount(AtkObject* o) {
  TControlObject* self = AsControl(o);
  if (!self->Control || !gTree) return 0;
  return static_cast<gint>(gTree->ChildrenOf(*self->Control).size());
}

AtkObject* ControlChild(AtkObject* o, gint i) {
  TControlObject* self = AsControl(o);
  if (!self->Control || !gTree || i < 0) return nullptr;
  const std::vector<TControl*> children = gTree->ChildrenOf(*self->Control);
  if (static_cast<size_t>(i) >= children.size()) return nullptr;
  AtkObject* child = gTree->ObjectOf(*children[static_cast<size_t>(i)]);
  AsControl(child)->KnownParent = o;
  AsControl(child)->KnownIndex = i;
  return ATK_OBJECT(g_object_ref(child));
}

gint ControlIndex(AtkObject* o) {
  TControlObject* self = AsControl(o);
  if (!self->Control || !gTree) return -1;
  std::vector<TControl*> siblings;
  if (const TControl* parent = gTree->Host.Parent(*self->Control))
    siblings = gTree->ChildrenOf(*parent);
  else
    siblings.assign(gTree->Forms.begin(), gTree->Forms.end());
  auto it = std::find(siblings.begin(), siblings.end(), self->Control);
  return it == siblings.end() ? -1 : static_cast<gint>(it - siblings.begin());
}

AtkStateSet* ControlStates(AtkObject* o) {
  TControlObject* self = AsControl(o);
  AtkStateSet* set = atk_state_set_new();
  if (!self->Control || !gTree) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  const TAccessible info = gTree->Describe(*self->Control);
  self->States = info.States.Bits();
  for (const TStateMap& s : kStates)
    if (info.States.Contains(s.Item)) atk_state_set_add_state(set, s.Atk);
  if (info.Role == arCheckBox || info.Role == arRadioButton)
    atk_state_set_add_state(set, ATK_STATE_CHECKABLE);
  if (gTree->Active == self->Control) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
  return set;
}

// A group's members are tied by MEMBER_OF, each to all of them, so that a screen reader says
// which of how many a radio button is.
AtkRelationSet* ControlRelations(AtkObject* o) {
  TControlObject* self = AsControl(o);
  AtkRelationSet* set = atk_relation_set_new();
  if (!self->Control || !gTree) return set;
  std::vector<AtkObject*> members;
  for (TControl* member : gTree->Describe(*self->Control).Group)
    members.push_back(gTree->ObjectOf(*member));
  if (members.empty()) return set;
  AtkRelation* group =
      atk_relation_new(members.data(), static_cast<gint>(members.size()), ATK_RELATION_MEMBER_OF);
  atk_relation_set_add(set, group);
  g_object_unref(group);
  return set;
}

void ControlFinalize(GObject* o) {
  g_free(AsControl(ATK_OBJECT(o))->Name);
  g_free(AsControl(ATK_OBJECT(o))->Description);
  G_OBJECT_CLASS(gControlParentClass)->finalize(o);
}

void ControlClassInit(gpointer klass, gpointer) {
  gControlParentClass = g_type_class_peek_parent(klass);
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = ControlName;
  atk->get_description = ControlDescription;
  atk->get_role = ControlRole;
  atk->get_parent = ControlParent;
  atk->get_n_children = ControlChildCount;
  atk->ref_child = ControlChild;
  atk->get_index_in_parent = ControlIndex;
  atk->ref_state_set = ControlStates;
  atk->ref_relation_set = ControlRelations;
  G_OBJECT_CLASS(klass)->finalize = ControlFinalize;
}

// --- AtkComponent: extents ---

// The desktop's screen is in device pixels, as the host gives the extents.
void ControlExtents(AtkComponent* c, gint* x, gint* y, gint* w, gint* h, AtkCoordType coords) {
  TControlObject* self = AsControl(ATK_OBJECT(c));
  const TControl* control = gTree ? self->Control : nullptr;
  TRect r;
  if (control) r = gTree->Host.ScreenExtents(*control);
  TPoint origin{0, 0};
  if (control && coords == ATK_XY_WINDOW) {
    origin = gTree->Host.WindowOrigin(*control);
  } else if (control && coords == ATK_XY_PARENT) {
    if (const TControl* parent = gTree->Host.Parent(*control)) {
      const TRect p = gTree->Host.ScreenExtents(*parent);
      origin = {p.Left, p.Top};
    }
  }
  if (x) *x = r.Left - origin.X;
  if (y) *y = r.Top - origin.Y;
  if (w) *w = r.Width();
  if (h) *h = r.Height();
}

void ComponentInit(gpointer iface, gpointer) {
  static_cast<AtkComponentIface*>(iface)->get_extents = ControlExtents;
}

// --- AtkAction: click, on the controls that have it, while they can be reached ---

// The bridge answers a DoAction with True before it asks us: a control that cannot be clicked
// now offers no action at all.
bool Offered(AtkAction* a) {
  TControlObject* self = AsControl(ATK_OBJECT(a));
  return self->Control && gTree && ClickOffered(gTree->Describe(*self->Control));
}

gint ActionCount(AtkAction* a) {
  return Offered(a) ? 1 : 0;
}

gboolean ActionDo(AtkAction* a, gint i) {
  if (i != 0 || !Offered(a)) return FALSE;
  gTree->Host.AskClick(*AsControl(ATK_OBJECT(a))->Control);
  return TRUE;
}

const gchar* ActionName(AtkAction*, gint i) {
  return i == 0 ? "click" : nullptr;
}

void ActionInit(gpointer iface, gpointer) {
  auto* action = static_cast<AtkActionIface*>(iface);
  action->get_n_actions = ActionCount;
  action->do_action = ActionDo;
  action->get_name = ActionName;
}

GType ControlObjectType() {
  static GType type = 0;
  if (type) return type;
  const GTypeInfo info{sizeof(TPlainClass),    nullptr, nullptr, ControlClassInit, nullptr, nullptr,
                       sizeof(TControlObject), 0,       nullptr, nullptr};
  type = g_type_register_static(ATK_TYPE_OBJECT, "BcAccessibleControl", &info, GTypeFlags(0));
  const GInterfaceInfo component{ComponentInit, nullptr, nullptr};
  g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
  return type;
}

GType ClickableObjectType() {
  static GType type = 0;
  if (type) return type;
  const GTypeInfo info{sizeof(TPlainClass),    nullptr, nullptr, nullptr, nullptr, nullptr,
                       sizeof(TControlObject), 0,       nullptr, nullptr};
  type = g_type_register_static(ControlObjectType(), "BcAccessibleButton", &info, GTypeFlags(0));
  const GInterfaceInfo action{ActionInit, nullptr, nullptr};
  g_type_add_interface_static(type, ATK_TYPE_ACTION, &action);
  return type;
}

// A form is a window to ATK: AtkWindow has only signals (activate, deactivate, ...).
GType FrameObjectType() {
  static GType type = 0;
  if (type) return type;
  const GTypeInfo info{sizeof(TPlainClass),    nullptr, nullptr, nullptr, nullptr, nullptr,
                       sizeof(TControlObject), 0,       nullptr, nullptr};
  type = g_type_register_static(ControlObjectType(), "BcAccessibleFrame", &info, GTypeFlags(0));
  const GInterfaceInfo window{nullptr, nullptr, nullptr};
  g_type_add_interface_static(type, ATK_TYPE_WINDOW, &window);
  return type;
}

// --- The application's object at the root: its title and the shown forms ---

const gchar* RootName(AtkObject* o) {
  auto* self = reinterpret_cast<TRootObject*>(o);
  g_free(self->Name);
  self->Name = g_strdup(gTree ? gTree->Host.ApplicationTitle().c_str() : "");
  return self->Name;
}

gint RootChildCount(AtkObject*) {
  return gTree ? static_cast<gint>(gTree->Forms.size()) : 0;
}

AtkObject* RootChild(AtkObject* o, gint i) {
  if (!gTree || i < 0 || static_cast<size_t>(i) >= gTree->Forms.size()) return nullptr;
  AtkObject* child = gTree->ObjectOf(*gTree->Forms[static_cast<size_t>(i)]);
  AsControl(child)->KnownParent = o;
  AsControl(child)->KnownIndex = i;
  return ATK_OBJECT(g_object_ref(child));
}

AtkRole RootRole(AtkObject*) {
  return ATK_ROLE_APPLICATION;
}

AtkObject* RootParent(AtkObject*) {
  return nullptr;
}

gint RootIndex(AtkObject*) {
  return -1;
}

void RootFinalize(GObject* o) {
  g_free(reinterpret_cast<TRootObject*>(o)->Name);
  G_OBJECT_CLASS(gRootParentClass)->finalize(o);
}

void RootClassInit(gpointer klass, gpointer) {
  gRootParentClass = g_type_class_peek_parent(klass);
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = RootName;
  atk->get_role = RootRole;
  atk->get_parent = RootParent;
  atk->get_n_children = RootChildCount;
  atk->ref_child = RootChild;
  atk->get_index_in_parent = RootIndex;
  G_OBJECT_CLASS(klass)->finalize = RootFinalize;
}

GType RootObjectType() {
  static GType type = 0;
  if (type) return type;
  const GTypeInfo info{sizeof(TPlainClass), nullptr, nullptr, RootClassInit, nullptr, nullptr,
                       sizeof(TRootObject), 0,       nullptr, nullptr};
  type = g_type_register_static(ATK_TYPE_OBJECT, "BcAccessibleApplication", &info, GTypeFlags(0));
  return type;
}

// --- ATK's utility class: the root, and the bridge's listeners on our signals ---

AtkObject* UtilRoot() {
  return gTree ? gTree->Root : nullptr;
}

const gchar* UtilToolkitName() {
  return "BitmapControls";
}

const gchar* UtilToolkitVersion() {
  return "0.1";
}

// The bridge names the signals it listens to as "Toolkit:Type:signal" (Gtk:AtkObject:state-change);
// each becomes an emission hook on that signal of that type. The older "window:create" form is
// refused, so the bridge asks again for AtkWindow's own signals.
guint UtilAddListener(GSignalEmissionHook listener, const gchar* event_type) {
  if (!gTree || !event_type) return 0;
  gchar** parts = g_strsplit(event_type, ":", 3);
  guint hook = 0;
  if (g_strv_length(parts) == 3) {
    const GType type = g_type_from_name(parts[1]);
    if (type && G_TYPE_IS_INTERFACE(type))
      g_type_default_interface_ref(type);
    else if (type && G_TYPE_IS_CLASSED(type))
      g_type_class_ref(type);
    // Both kept for the program's life: the hooks need the signals to stay.
    const guint signal = type ? g_signal_lookup(parts[2], type) : 0;
    if (signal) {
      hook = static_cast<guint>(g_signal_add_emission_hook(signal, 0, listener, nullptr, nullptr));
      gTree->Hooks[hook] = signal;
    }
  }
  g_strfreev(parts);
  return hook;
}

void UtilRemoveListener(guint id) {
  if (!gTree) return;
  auto it = gTree->Hooks.find(id);
  if (it == gTree->Hooks.end()) return;
  g_signal_remove_emission_hook(it->second, it->first);
  gTree->Hooks.erase(it);
}

void InstallUtil() {
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = UtilRoot;
  util->get_toolkit_name = UtilToolkitName;
  util->get_toolkit_version = UtilToolkitVersion;
  util->add_global_event_listener = UtilAddListener;
  util->remove_global_event_listener = UtilRemoveListener;
}

// Keeps now as the text last told of the property (accessible-name, accessible-description);
// when told, signals a change.
void Retell(AtkObject* object, const char* property, gchar*& kept, const std::string& now,
            bool told) {
  if (now == (kept ? kept : "")) return;
  gchar* old = kept;
  kept = g_strdup(now.c_str());
  if (told) {
    AtkPropertyValues values{};
    values.property_name = property;
    g_value_init(&values.old_value, G_TYPE_STRING);
    g_value_set_string(&values.old_value, old);
    g_value_init(&values.new_value, G_TYPE_STRING);
    g_value_set_string(&values.new_value, kept);
    const std::string signal = std::string("property-change::") + property;
    g_signal_emit_by_name(object, signal.c_str(), &values, nullptr);
    g_value_unset(&values.old_value);
    g_value_unset(&values.new_value);
  }
  g_free(old);
}

bool Inside(const TAtkHost& host, const TControl* control, const TControl& ancestor) {
  for (const TControl* c = control; c; c = host.Parent(*c))
    if (c == &ancestor) return true;
  return false;
}

}  // namespace

AtkObject* TAtkTree::TImpl::ObjectOf(TControl& control) {
  auto it = Objects.find(&control);
  if (it != Objects.end()) return ATK_OBJECT(it->second);
  const TAccessible info = Describe(control);
  const GType type = info.Role == arFrame ? FrameObjectType()
                     : info.Clickable     ? ClickableObjectType()
                                          : ControlObjectType();
  auto* object = static_cast<TControlObject*>(g_object_new(type, nullptr));
  object->Control = &control;
  object->KnownIndex = -1;
  object->States = info.States.Bits();
  object->Name = g_strdup(info.Name.c_str());
  object->Description = g_strdup(info.Description.c_str());
  atk_object_initialize(ATK_OBJECT(object), nullptr);
  // The component's name says which control it is, for scripts and tests.
  if (const std::string name = Host.ComponentName(control); !name.empty())
    atk_object_set_accessible_id(ATK_OBJECT(object), name.c_str());
  Objects[&control] = object;
  return ATK_OBJECT(object);
}

AtkObject* TAtkTree::TImpl::ParentObjectOf(const TControl& control) {
  if (TControl* parent = Host.Parent(control)) return ObjectOf(*parent);
  return Host.IsForm(control) ? Root : nullptr;
}

std::vector<TControl*> TAtkTree::TImpl::ChildrenOf(const TControl& control) const {
  return Host.Children(control);
}

// Reads the control's states, name and description again; when told, signals what changed
// since last told.
void TAtkTree::TImpl::Refresh(TControlObject& object, bool told) {
  if (!object.Control) return;
  const TAccessible info = Describe(*object.Control);
  AtkObject* atk = ATK_OBJECT(&object);
  const TAccessibleStates before = TAccessibleStates::FromBits(object.States);
  object.States = info.States.Bits();
  Retell(atk, "accessible-name", object.Name, info.Name, told);
  Retell(atk, "accessible-description", object.Description, info.Description, told);
  if (!told) return;
  for (const TStateMap& s : kStates)
    if (before.Contains(s.Item) != info.States.Contains(s.Item))
      atk_object_notify_state_change(atk, s.Atk, info.States.Contains(s.Item));
}

void TAtkTree::TImpl::Forget(const TControl& control) {
  auto it = Objects.find(&control);
  const bool shownForm = std::erase(Forms, &control) > 0;
  if (Active == &control) Active = nullptr;
  if (it == Objects.end()) return;
  TControlObject* object = it->second;
  Objects.erase(it);
  AtkObject* atk = ATK_OBJECT(object);
  // Defunct before anyone hears of it: what listeners ask now finds no control.
  object->Control = nullptr;
  for (auto& [c, other] : Objects)
    if (other->KnownParent == atk) other->KnownParent = nullptr;
  // A control destroyed with its parent leaves with it: only the parent's removal is told, and
  // nothing asks a control that is half destroyed.
  AtkObject* parent = object->KnownParent;
  const bool parentStays =
      (parent == Root && shownForm) || (parent && parent != Root && AsControl(parent)->Control &&
                                        !Host.Destroying(*AsControl(parent)->Control));
  if (parentStays)
    g_signal_emit_by_name(parent, "children-changed::remove", std::max(object->KnownIndex, 0), atk);
  atk_object_notify_state_change(atk, ATK_STATE_DEFUNCT, TRUE);
  g_object_unref(object);
}

TAtkTree::TAtkTree(TAtkHost& host) : F(std::make_unique<TImpl>(host)) {
  gTree = F.get();
  InstallUtil();
  // Registered before the bridge names the signals it listens to (AtkWindow's among them).
  FrameObjectType();
  ClickableObjectType();
  F->Root = ATK_OBJECT(g_object_new(RootObjectType(), nullptr));
  atk_object_initialize(F->Root, nullptr);
}

TAtkTree::~TAtkTree() {
  for (auto& [hook, signal] : F->Hooks)
    g_signal_remove_emission_hook(signal, hook);
  F->Hooks.clear();
  for (auto& [control, object] : F->Objects) {
    object->Control = nullptr;
    g_object_unref(object);
  }
  F->Objects.clear();
  g_object_unref(F->Root);
  gTree = nullptr;
}

void TAtkTree::FormShown(TControl& form) {
  if (std::find(F->Forms.begin(), F->Forms.end(), &form) != F->Forms.end()) return;
  F->Forms.push_back(&form);
  AtkObject* object = F->ObjectOf(form);
  AsControl(object)->KnownParent = F->Root;
  AsControl(object)->KnownIndex = static_cast<gint>(F->Forms.size() - 1);
  g_signal_emit_by_name(F->Root, "children-changed::add", AsControl(object)->KnownIndex, object);
}

void TAtkTree::FormActivated(const TControl& form, bool active) {
  if ((F->Active == &form) == active) return;
  if (active && F->Active) FormActivated(*F->Active, false);
  F->Active = active ? &form : nullptr;
  auto it = F->Objects.find(&form);
  if (it == F->Objects.end()) return;
  AtkObject* object = ATK_OBJECT(it->second);
  atk_object_notify_state_change(object, ATK_STATE_ACTIVE, active);
  g_signal_emit_by_name(object, active ? "activate" : "deactivate");
}

void TAtkTree::FormHidden(TControl& form) {
  if (F->Active == &form) FormActivated(form, false);
  auto it = std::find(F->Forms.begin(), F->Forms.end(), &form);
  if (it == F->Forms.end()) return;
  const auto index = static_cast<gint>(it - F->Forms.begin());
  F->Forms.erase(it);
  auto o = F->Objects.find(&form);
  if (o != F->Objects.end())
    g_signal_emit_by_name(F->Root, "children-changed::remove", index, o->second);
}

void TAtkTree::Changed(const TControl& control, TAccessibleChange change) {
  if (change == acDestroyed) {
    F->Forget(control);
    return;
  }
  auto it = F->Objects.find(&control);
  if (it == F->Objects.end()) {
    // Nobody has asked for it yet; but the focus is told whoever has: the object is made, as
    // it was a moment before.
    if (change != acFocus) return;
    TControlObject* made = AsControl(F->ObjectOf(const_cast<TControl&>(control)));
    TAccessibleStates before = TAccessibleStates::FromBits(made->States);
    before.Exclude(asFocused);
    made->States = before.Bits();
    it = F->Objects.find(&control);
  }
  if (change == acName) {
    F->Refresh(*it->second, true);
    return;
  }
  // States inside a control follow its own (showing, enabled). Listeners may ask for more
  // objects while a signal is emitted: the ones to refresh are taken first.
  std::vector<TControlObject*> inside;
  for (auto& [c, object] : F->Objects)
    if (Inside(F->Host, c, control)) inside.push_back(AsControl(ATK_OBJECT(g_object_ref(object))));
  for (TControlObject* object : inside) {
    F->Refresh(*object, true);
    g_object_unref(object);
  }
}

}  // namespace bc
