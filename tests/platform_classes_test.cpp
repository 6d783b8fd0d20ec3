// Ownership and parenting of components, the run-time helpers and the published-property
// tables with their storing rule.

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <BitmapControls/Classes.h>
#include <BitmapControls/Controls.h>
#include <BitmapControls/OrderedList.h>
#include <BitmapControls/Properties.h>
#include <BitmapControls/SysUtils.h>
#include "TestSupport.h"

using namespace bc;

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

namespace {

// Records its name in a shared log as its destruction begins, before its own components go.
template <class TBase>
class TLoggedAs : public TBase {
 public:
  // The log is kept by reference and written to by the destructor, so it must outlive the object.
  // SetName needs "this->" because the base class depends on the template parameter.
  TLoggedAs(TComponent* owner, std::string name, std::vector<std::string>& log)
      : TBase(owner), FLog(log) {
    this->SetName(std::move(name));
  }
  // This body runs before the base class's destructor, so the name can still be read and an owner
  // is logged ahead of the components it destroys.
  ~TLoggedAs() override { FLog.push_back(this->Name()); }

 private:
  std::vector<std::string>& FLog;
};
using TLogged = TLoggedAs<TComponent>;
using TLoggedControl = TLoggedAs<TGraphicControl>;

}  // namespace

class PlatformComponent : public HeadlessTest {};

TEST_F(PlatformComponent, OwnerDestroysWhatItOwnsLastCreatedFirst) {
  std::vector<std::string> log;
  auto* owner = new TLogged(nullptr, "owner", log);
  new TLogged(owner, "a", log);
  auto* b = new TLogged(owner, "b", log);
  new TLogged(b, "b1", log);
  new TLogged(owner, "c", log);
  // Direct components count, not theirs in turn: b1 belongs to b, so the owner has a, b and c.
  ASSERT_EQ(owner->ComponentCount(), 3);
  delete owner;
  // Last created first; b takes its own component with it before a goes.
  EXPECT_THAT(log, ElementsAre("owner", "c", "b", "b1", "a"));
}

TEST_F(PlatformComponent, DestroyedDirectlyLeavesItsOwnersList) {
  std::vector<std::string> log;
  auto owner = std::make_unique<TLogged>(nullptr, "owner", log);
  auto* a = new TLogged(owner.get(), "a", log);
  new TLogged(owner.get(), "b", log);
  delete a;
  ASSERT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0)->Name(), "b");
  // The look-ups use upper case for names given in lower case. That "B" is found proves that case
  // is ignored, so "A" is missing because it was destroyed and not because of its spelling.
  EXPECT_EQ(owner->FindComponent("A"), nullptr);
  EXPECT_NE(owner->FindComponent("B"), nullptr);
  owner.reset();
  // The owner did not destroy the one already gone a second time.
  EXPECT_THAT(log, ElementsAre("a", "owner", "b"));
}

TEST_F(PlatformComponent, DestroyedControlLeavesItsParentsControls) {
  std::vector<std::string> log;
  auto* panel = new TWinControl(Form);
  panel->SetParent(Form);
  // Owner and parent are different here: the form owns both controls, while the panel merely holds
  // them. The end of the test depends on that.
  auto* g1 = new TLoggedControl(Form, "g1", log);
  auto* g2 = new TLoggedControl(Form, "g2", log);
  g1->SetParent(panel);
  g2->SetParent(panel);
  auto* inner = new TWinControl(Form);
  inner->SetParent(panel);
  ASSERT_EQ(panel->ControlCount(), 3);

  delete g1;
  ASSERT_EQ(panel->ControlCount(), 2);
  EXPECT_EQ(panel->Controls(0), g2);
  // Removing an earlier control moves the later ones down by one, with no hole left at its index.
  EXPECT_EQ(panel->Controls(1), inner);
  delete inner;
  ASSERT_EQ(panel->ControlCount(), 1);
  EXPECT_EQ(panel->Controls(0), g2);
  EXPECT_THROW(panel->Controls(1), EInvalidOperation);

  // Taken before the delete, so the check does not depend on what else the form already holds.
  const int formControls = Form->ControlCount();
  delete panel;
  EXPECT_EQ(Form->ControlCount(), formControls - 1);
  // g2 is owned by the form, not by its parent: it stays, without a parent.
  EXPECT_EQ(g2->Parent(), nullptr);
  Settle();
  // Deleted by hand because its destructor writes to the local log, and the form, which would
  // otherwise destroy it, outlives this function.
  delete g2;
  EXPECT_THAT(log, ElementsAre("g1", "g2"));
}

TEST_F(PlatformComponent, ReparentingMovesTheControlBetweenLists) {
  auto* left = new TWinControl(Form);
  auto* right = new TWinControl(Form);
  left->SetParent(Form);
  right->SetParent(Form);
  auto* child = new TGraphicControl(Form);
  child->SetParent(left);
  // The control is not taken off the old parent first; SetParent has to do that itself, or it
  // would be listed twice.
  child->SetParent(right);
  EXPECT_EQ(left->ControlCount(), 0);
  ASSERT_EQ(right->ControlCount(), 1);
  EXPECT_EQ(right->Controls(0), child);
  EXPECT_EQ(child->Parent(), right);
  // A control that was its own parent would make a walk up the parents endless.
  EXPECT_THROW(right->SetParent(right), EInvalidOperation);
}

// The list is given a pointer to Slot, so it has a place in the item itself to work with. A value
// there is not proof of membership, which the stranger at the end of the test checks.
struct TListed {
  size_t Slot = 0;
};

// Names are compared without regard to case, and of several with one name the earliest in the
// owner's list wins. An index of names has to keep to that through renaming, adding and
// destroying, which is what the steps below try in turn.
TEST_F(PlatformComponent, FindComponentFollowsNamesAsTheyChange) {
  TComponent owner(nullptr);
  // Holds plain pointers; the owner on the stack destroys the components still left. Those deleted
  // below stay here as dangling entries and must not be used again.
  std::vector<TComponent*> c;
  for (const char* name : {"Alpha", "beta", "", "Beta", "Gamma"}) {
    c.push_back(new TComponent(&owner));
    c.back()->SetName(name);
  }
  // What was there before the first look, and what changes after it.
  EXPECT_EQ(owner.FindComponent("ALPHA"), c[0]);
  EXPECT_EQ(owner.FindComponent("Beta"), c[1]) << "the first of two of one name";
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  EXPECT_EQ(owner.FindComponent("Delta"), nullptr);

  c[4]->SetName("Delta");
  EXPECT_EQ(owner.FindComponent("Gamma"), nullptr);
  EXPECT_EQ(owner.FindComponent("delta"), c[4]);
  c[4]->SetName("Alpha");
  EXPECT_EQ(owner.FindComponent("Alpha"), c[0]) << "a later one of an earlier one's name";
  // With the first "Alpha" gone, the later one must come forward, so the name cannot simply be
  // dropped from an index along with the component.
  delete c[0];
  EXPECT_EQ(owner.FindComponent("Alpha"), c[4]);
  delete c[1];
  EXPECT_EQ(owner.FindComponent("BETA"), c[3]);
  auto* added = new TComponent(&owner);
  added->SetName("Beta");
  EXPECT_EQ(owner.FindComponent("Beta"), c[3]);
  // This one had no name until now, so it also has to be found after joining the named ones late.
  c[2]->SetName("Epsilon");
  EXPECT_EQ(owner.FindComponent("epsilon"), c[2]);
  // Named again as it was: still the one of that name.
  c[3]->SetName(c[3]->Name());
  EXPECT_EQ(owner.FindComponent("Beta"), c[3]);
}

// Runs the same random steps on the list and on a plain vector and compares them after each step.
// The seed is fixed, so a failure repeats at the same step number.
TEST(PlatformOrderedList, KeepsTheOrderWhateverLeavesFromWhere) {
  std::vector<TListed> items(600);
  TOrderedList<TListed> list(&TListed::Slot);
  std::vector<TListed*> model, out;
  std::mt19937 random(18);
  size_t next = 0;
  for (int step = 0; step < 4000; ++step) {
    // Of ten values, 0 to 3 append, 4 inserts anywhere, 5 removes the first, 6 the last and the
    // rest remove at random. Once all 600 items have been used, the adding values remove as well,
    // so the list drains.
    const unsigned op = random() % 10;
    // An item is put in once and never again, as next only moves forward. An empty model appends
    // whatever the value, as long as items remain.
    if ((op < 4 || model.empty()) && next < items.size()) {
      list.push_back(&items[next]);
      model.push_back(&items[next++]);
    } else if (op == 4 && next < items.size()) {
      // One more than the size, so that inserting behind the last item is tried too.
      const size_t at = random() % (model.size() + 1);
      list.insert(at, &items[next]);
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), &items[next++]);
    } else if (!model.empty()) {
      // Mostly from the front or the back, as a form's controls go; sometimes from anywhere.
      const size_t at = op == 5 ? 0 : op == 6 ? model.size() - 1 : random() % model.size();
      // The list goes first, because model[at] names the item and is gone after the next line.
      list.erase(model[at]);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    }
    ASSERT_EQ(list.size(), model.size()) << step;
    // With nothing in it, the remainder below would divide by zero and back() would have no
    // element.
    if (model.empty()) continue;
    const size_t probe = random() % model.size();
    ASSERT_EQ(list[probe], model[probe]) << step;
    ASSERT_EQ(list.IndexOf(model[probe]), probe) << step;
    ASSERT_EQ(list.back(), model.back()) << step;
    if (step % 50 == 0) {
      out.assign(list.begin(), list.end());
      ASSERT_EQ(out, model) << step;
    }
  }
  TListed stranger;
  stranger.Slot = 0;
  EXPECT_FALSE(list.Contains(&stranger));
  // An item that is not in the list gives the size as its index, one past the last valid one.
  EXPECT_EQ(list.IndexOf(&stranger), list.size());
  EXPECT_THROW(list.at(list.size()), std::out_of_range);
}

// Keeps a model of what the form and its panels should list, changes both at random and compares
// them now and then. Ownership and parenting are modelled apart: owned follows the order of
// creation, while the lists per parent follow the order of joining.
TEST_F(PlatformComponent, ListsKeepTheirOrderAsManyControlsComeAndGo) {
  // The form owns everything; children are placed on the form or on one of three panels.
  std::vector<std::string> log;
  // The form is number 0 and the panels are 1 to 3; the same number picks a parent's entry in the
  // three tables below.
  std::vector<TWinControl*> parents{Form};
  // Starts with what the form owned before the test, so that the indexes agree with Components
  // from the beginning.
  std::vector<TComponent*> owned;
  for (int i = 0; i < Form->ComponentCount(); ++i)
    owned.push_back(Form->Components(i));
  // Per parent: graphic children, windowed children, the tab sequence.
  std::vector<std::vector<TControl*>> graphic(4), windowed(4), tabs(4);
  for (int i = 0; i < 3; ++i) {
    auto* panel = new TWinControl(Form);
    panel->SetParent(Form);
    parents.push_back(panel);
    owned.push_back(panel);
    windowed[0].push_back(panel);
    tabs[0].push_back(panel);
  }
  // Chooses by the control's run-time type, so the control must still be alive when this is
  // called.
  const auto listsOf = [&](TControl* c) -> std::vector<std::vector<TControl*>>& {
    return dynamic_cast<TWinControl*>(c) ? windowed : graphic;
  };
  // Goes through all the parents, as the model does not record which one holds the control;
  // erasing something absent does nothing.
  const auto leave = [&](TControl* c) {
    for (size_t q = 0; q < parents.size(); ++q) {
      std::erase(graphic[q], c);
      std::erase(windowed[q], c);
      std::erase(tabs[q], c);
    }
  };
  // The controls that may be moved or destroyed. The panels are left out, so the parents stay
  // valid through all the steps, though their tab order may still change.
  std::vector<TControl*> loose;
  std::mt19937 random(13);
  for (int step = 0; step < 3000; ++step) {
    // 0 to 2 make a graphic control, 3 a windowed one, 4 destroys the oldest, 5 and 6 any one, 7
    // moves one and 8 changes a tab order. With nothing loose, a value above 3 makes a graphic
    // control.
    const unsigned op = random() % 9;
    const size_t p = random() % parents.size();
    if (op < 4 || loose.empty()) {
      // The cast gives both branches a common type; the two classes are not related to each other
      // closely enough for the compiler to find one.
      TControl* c = op == 3 ? static_cast<TControl*>(new TWinControl(Form))
                            : new TLoggedControl(Form, std::to_string(step), log);
      c->SetBounds(static_cast<int>(random() % 150), static_cast<int>(random() % 80), 10, 10);
      c->SetParent(parents[p]);
      listsOf(c)[p].push_back(c);
      if (op == 3) tabs[p].push_back(c);
      owned.push_back(c);
      loose.push_back(c);
    } else if (op < 7) {
      // Gone from wherever it is: the first made, or any other.
      const size_t at = op == 4 ? 0 : random() % loose.size();
      TControl* c = loose[at];
      loose.erase(loose.begin() + static_cast<std::ptrdiff_t>(at));
      leave(c);
      std::erase(owned, c);
      delete c;
    } else if (op == 7) {
      // Moved: it joins the end of its new parent's lists.
      TControl* c = loose[random() % loose.size()];
      // The model would move the control to the end, which is not what is being tried here, so the
      // step is dropped together with its comparison.
      if (c->Parent() == parents[p]) continue;
      leave(c);
      c->SetParent(parents[p]);
      listsOf(c)[p].push_back(c);
      if (dynamic_cast<TWinControl*>(c)) tabs[p].push_back(c);
    } else if (!tabs[p].empty()) {
      auto* w = static_cast<TWinControl*>(tabs[p][random() % tabs[p].size()]);
      // Reaches one too far at both ends: with three in the sequence it gives -1 to 3.
      const int to = static_cast<int>(random() % (tabs[p].size() + 2)) - 1;
      std::erase(tabs[p], w);
      // Clamped after the control was taken out, so with three in the sequence two are left: -1
      // becomes 0, the front, and 3 becomes 2, the end. SetTabOrder is expected to treat such
      // values the same way.
      const auto at = static_cast<std::ptrdiff_t>(std::clamp<int>(to, 0, int(tabs[p].size())));
      tabs[p].insert(tabs[p].begin() + at, w);
      w->SetTabOrder(to);
    }
    // Between comparisons 97 steps pile up without a Settle, so many changes have to be coped with
    // at once.
    if (step % 97 != 0) continue;
    ASSERT_EQ(Form->ComponentCount(), static_cast<int>(owned.size())) << step;
    for (size_t i = 0; i < owned.size(); ++i)
      ASSERT_EQ(Form->Components(static_cast<int>(i)), owned[i]) << step;
    for (size_t q = 0; q < parents.size(); ++q) {
      // Controls gives the graphic children first and then the windowed ones, whatever order they
      // joined in.
      std::vector<TControl*> expected = graphic[q];
      expected.insert(expected.end(), windowed[q].begin(), windowed[q].end());
      ASSERT_EQ(parents[q]->ControlCount(), static_cast<int>(expected.size())) << step;
      for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(parents[q]->Controls(static_cast<int>(i)), expected[i]) << step;
      // The tab orders must run from 0 without gaps or repeats, also after controls have left from
      // the middle.
      for (size_t i = 0; i < tabs[q].size(); ++i)
        ASSERT_EQ(static_cast<TWinControl*>(tabs[q][i])->TabOrder(), static_cast<int>(i)) << step;
    }
    Settle();
  }
  // What is left goes with the form, the last made first.
  std::vector<std::string> expected;
  // The names have to be collected while the controls still exist. The plain windowed controls
  // write no log, so they are left out.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it)
    if (dynamic_cast<TLoggedControl*>(*it)) expected.push_back((*it)->Name());
  // Controls destroyed during the steps have logged themselves as well; what counts from here is
  // what the form destroys.
  log.clear();
  // The form must go while the log still exists, and the pointer is cleared so that nothing uses
  // the deleted form afterwards.
  delete Form;
  Form = nullptr;
  EXPECT_EQ(log, expected);
}

TEST_F(PlatformComponent, ParentFormIsFoundThroughNestedParents) {
  auto* panel = new TWinControl(Form);
  panel->SetParent(Form);
  auto* child = new TGraphicControl(Form);
  child->SetParent(panel);
  // Owned by the form but without a parent: the search follows parents, not owners, and so finds
  // nothing.
  auto* loose = new TGraphicControl(Form);
  EXPECT_EQ(GetParentForm(child), Form);
  EXPECT_EQ(GetParentForm(Form), Form);
  EXPECT_EQ(GetParentForm(loose), nullptr);
  EXPECT_TRUE(Form->HandleAllocated());
  EXPECT_TRUE(Form->Active());
}

// An empty callable assigned to an event leaves it unassigned: the control skips it instead of
// calling nothing.
TEST(PlatformEvent, EmptyCallablesLeaveTheEventUnassigned) {
  // A typed null pointer, so it is converted as a function pointer and not as a plain nullptr,
  // which has its own case.
  void (*none)(TObject*) = nullptr;
  const std::vector<std::pair<const char*, TNotifyEvent>> cases = {
      {"empty function", std::function<void(TObject*)>()},
      {"null function pointer", none},
      {"nullptr", nullptr},
  };
  for (const auto& [name, event] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(event);
    // Calling an unassigned event does nothing, whereas an empty std::function would throw.
    EXPECT_NO_THROW(event(nullptr));
    EXPECT_EQ(event.MethodName(), "");
  }
  int calls = 0;
  TNotifyEvent linked;
  linked.Link("Clicked", TNotifyEvent([&calls](TObject*) { ++calls; }));
  const TNotifyEvent copy = linked;
  copy(nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(copy.MethodName(), "Clicked");
  // Assigning replaces the name along with the handler, or the old name would go on describing a
  // handler that is no longer there.
  linked = [](TObject*) {};
  EXPECT_EQ(linked.MethodName(), "") << "a handler assigned in code has no form's name";
}

TEST(PlatformEvent, HandlersKeepTheirStateAndOutliveTheirEvent) {
  // Mutable: its count lives in the handler, shared by the copies, so a call must not run a copy
  // of it.
  static int count;
  count = 0;
  // The first call sets n to 1, and the call through the copy goes on to 2. If each event had a
  // handler of its own, the second call would leave count at 1.
  TNotifyEvent counting = [n = 0](TObject*) mutable { count = ++n; };
  const TNotifyEvent copy = counting;
  counting(nullptr);
  copy(nullptr);
  EXPECT_EQ(count, 2);

  // The handler destroys the object holding its event while it runs.
  struct THolder {
    TNotifyEvent Event;
  };
  // Static, so the handler can count after deleting the holder without reaching into it or
  // capturing anything more.
  static int ran;
  ran = 0;
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "linked from a description" : "set in code");
    auto* holder = new THolder;
    const TNotifyEvent selfDestroying = [holder](TObject*) {
      delete holder;
      ++ran;
    };
    if (linked)
      holder->Event.Link("Gone", selfDestroying);
    else
      holder->Event = selfDestroying;
    // The handler frees the holder during this call, so nothing may use the pointer afterwards,
    // and there is no delete here.
    holder->Event(nullptr);
  }
  EXPECT_EQ(ran, 2);

  // Copies call the same handler; emptying one leaves the others.
  int hits = 0;
  TNotifyEvent first = [&hits](TObject*) { ++hits; };
  TNotifyEvent second = first;
  // Emptying lets go of this event's share and not of the handler, which the copy still needs.
  first = nullptr;
  EXPECT_FALSE(first);
  second(nullptr);
  EXPECT_EQ(hits, 1);
}

// ---- Run-time helpers ----

class PlatformSysUtils : public HeadlessTest {};

TEST_F(PlatformSysUtils, FileExistsOnlyForRegularFiles) {
  const std::string file = TempPath("present.bin");
  WriteFile(file, {1, 2, 3});
  std::filesystem::create_directories(TempPath("folder"));
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(TempPath("folder")));
  EXPECT_FALSE(FileExists(TempPath("missing.bin")));
  EXPECT_FALSE(FileExists(""));
}

// Just the sign is kept, since the size of the result is not part of what is checked.
struct TCompareCase {
  const char* A;
  const char* B;
  int Sign;
};

TEST(PlatformSysUtilsCompareText, IgnoresTheCaseOfAsciiLettersOnly) {
  const TCompareCase cases[] = {
      {"", "", 0},
      {"BtnAni1", "btnani1", 0},
      {"abcxyz", "ABCXYZ", 0},
      {"a", "b", -1},
      {"B", "a", 1},
      {"abc", "ab", 1},
      {"", "a", -1},
      // Letters compare as upper case, so 'a' sorts before '['.
      {"a", "[", -1},
      // Bytes outside a..z keep their value: Latin-1 umlauts differ by case.
      {"\xE4", "\xC4", 1},
      {"\xC3\xA4", "\xC3\x84", 1},
  };
  for (const auto& c : cases) {
    // The expression below turns any result into -1, 0 or 1. Comparing the other way round as well
    // catches an order that contradicts itself.
    const int r = CompareText(c.A, c.B);
    EXPECT_EQ((r > 0) - (r < 0), c.Sign) << '"' << c.A << "\" vs \"" << c.B << '"';
    const int back = CompareText(c.B, c.A);
    EXPECT_EQ((back > 0) - (back < 0), -c.Sign) << '"' << c.B << "\" vs \"" << c.A << '"';
  }
}

TEST(PlatformSysUtilsFileNames, ExtractFileNameKeepsThePartAfterTheLastSeparator) {
  // A slash, a backslash and a drive's colon all count as separators, mixed or not. A path that
  // ends in one has an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Sounds\\Click.wav", "Click.wav"},
      {"/usr/share/sounds/hover.wav", "hover.wav"},
      {"mixed/dir\\name.bmp", "name.bmp"},
      {"C:strip.bmp", "strip.bmp"},
      {"strip.bmp", "strip.bmp"},
      {"folder/", ""},
      {"", ""},
  };
  for (const auto& [path, name] : cases)
    EXPECT_EQ(ExtractFileName(path), name) << path;
}

TEST(PlatformSysUtilsUpperCase, ChangesOnlyAsciiLowerCaseLetters) {
  // The characters just before 'a' and just after 'z' are in the text, so a range that is off by
  // one at either end shows.
  EXPECT_EQ(UpperCase("abc xyz_09{`}"), "ABC XYZ_09{`}");
  EXPECT_EQ(UpperCase("MiXeD"), "MIXED");
  EXPECT_EQ(UpperCase("\xE4\xC3\xA9"), "\xE4\xC3\xA9");
  EXPECT_EQ(UpperCase(""), "");
}

// ---- Published properties ----

using TStored = std::vector<std::pair<std::string, std::string>>;

struct TStoreCase {
  const char* Name;
  std::function<void(TControl&)> Setup;
  TStored Expected;
};

class PlatformStoredProperties : public HeadlessTest {};

// The expected lines are compared in order: the tag first, then the bounds, then the cursor or the
// hint. Quotes inside a text are doubled, and a line break is written as #10 between two quoted
// parts.
TEST_F(PlatformStoredProperties, ControlFollowsTheStoringRule) {
  const TStoreCase cases[] = {
      // Left, Top, Width and Height have no default: always written, even 0.
      {"fresh", [](TControl&) {}, {{"Left", "0"}, {"Top", "0"}, {"Width", "0"}, {"Height", "0"}}},
      {"bounds and tag",
       [](TControl& c) {
         c.SetBounds(5, -3, 40, 20);
         c.SetTag(7);
       },
       {{"Tag", "7"}, {"Left", "5"}, {"Top", "-3"}, {"Width", "40"}, {"Height", "20"}}},
      {"known cursor",
       [](TControl& c) { c.SetCursor(crHandPoint); },
       {{"Left", "0"}, {"Top", "0"}, {"Width", "0"}, {"Height", "0"}, {"Cursor", "crHandPoint"}}},
      {"cursor without a name",
       [](TControl& c) { c.SetCursor(-5); },
       {{"Left", "0"}, {"Top", "0"}, {"Width", "0"}, {"Height", "0"}, {"Cursor", "-5"}}},
      {"cursor back to its default",
       [](TControl& c) {
         // Set and taken back, to show that the value decides and not whether the property was
         // ever touched.
         c.SetCursor(crHandPoint);
         c.SetCursor(crDefault);
       },
       {{"Left", "0"}, {"Top", "0"}, {"Width", "0"}, {"Height", "0"}}},
      {"hint with a quote",
       [](TControl& c) { c.SetHint("It's on"); },
       {{"Left", "0"}, {"Top", "0"}, {"Width", "0"}, {"Height", "0"}, {"Hint", "'It''s on'"}}},
      {"hint with a line break",
       [](TControl& c) { c.SetHint("a\nb"); },
       {{"Left", "0"}, {"Top", "0"}, {"Width", "0"}, {"Height", "0"}, {"Hint", "'a'#10'b'"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TControl control(nullptr);
    c.Setup(control);
    EXPECT_EQ(StoredProperties(control), c.Expected);
  }
}

TEST_F(PlatformStoredProperties, ComponentStoresItsTagOnlyWhenNotDefault) {
  TComponent c(nullptr);
  c.SetName("Timer1");
  // The name belongs to the object header, not to the property lines.
  EXPECT_THAT(StoredProperties(c), IsEmpty());
  c.SetTag(-2);
  EXPECT_THAT(StoredProperties(c), ElementsAre(Pair("Tag", "-2")));
}

TEST_F(PlatformStoredProperties, PlatformEntriesWithDefaultsAndOwnRules) {
  struct TEntryCase {
    // Color appears twice, once with a named colour and once without, so the trace below uses the
    // text and not the name.
    const char* Name;
    TPropInfo Info;
    std::function<void(TWinControl&)> Change;
    const char* Text;
  };
  const TEntryCase cases[] = {
      {"Visible", ControlProps::Visible(), [](TWinControl& c) { c.SetVisible(false); }, "False"},
      {"Enabled", ControlProps::Enabled(), [](TWinControl& c) { c.SetEnabled(false); }, "False"},
      {"Align", ControlProps::Align(), [](TWinControl& c) { c.SetAlign(alClient); }, "alClient"},
      {"Color", ControlProps::Color(), [](TWinControl& c) { c.SetColor(clRed); }, "clRed"},
      {"Color", ControlProps::Color(), [](TWinControl& c) { c.SetColor(0x123456); }, "1193046"},
      // ShowHint is stored when the control's own setting counts, whatever its value.
      {"ShowHint", ControlProps::ShowHint(), [](TWinControl& c) { c.SetShowHint(false); }, "False"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TWinControl panel(nullptr);
    // Checked on the untouched panel first; otherwise an entry that is always stored would pass as
    // well.
    EXPECT_FALSE(c.Info.IsStored(panel)) << c.Name;
    c.Change(panel);
    EXPECT_TRUE(c.Info.IsStored(panel)) << c.Name;
    EXPECT_EQ(c.Info.ValueText(panel), c.Text) << c.Name;
  }
}

TEST_F(PlatformStoredProperties, RepublishedPropertyKeepsItsPlace) {
  TPropList list(TControl::ClassProperties(), {});
  list.Republish("Width", [](TPropInfo& p) { p.Default = 30; });
  // The same size shows that the entry was changed where it stood and not added a second time.
  ASSERT_EQ(list.size(), TControl::ClassProperties().size());
  EXPECT_EQ(list[4].Name, "Width");
  // Found without regard to case, and as the list's own entry, not a copy.
  EXPECT_EQ(list.Find("width"), &list[4]);
  TControl control(nullptr);
  // Width normally has no default and is always written. With the new default of 30 it is left out
  // at 30 and written at 31.
  control.SetWidth(30);
  EXPECT_FALSE(list[4].IsStored(control));
  control.SetWidth(31);
  EXPECT_TRUE(list[4].IsStored(control));
  EXPECT_THROW(list.Republish("Missing", [](TPropInfo&) {}), EInvalidOperation);
}
