// The message loop on the virtual clock: timers, posted and performed messages, paint
// coalescing and the modal error box.

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <BitmapControls/Application.h>
#include <BitmapControls/Dialogs.h>
#include <BitmapControls/EventLoop.h>
#include <BitmapControls/ExtCtrls.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/HeadlessBackend.h>
#include "TestSupport.h"

using namespace bc;

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// A timer whose ticks are logged at the clock's time.
TTimer* LoggingTimer(TComponent* owner, uint32_t interval, std::vector<uint64_t>& log) {
  // The log is kept by reference, so it must outlive the timer. The timer starts to run with
  // SetOnTimer, since it needs both an interval and a handler.
  auto* t = new TTimer(owner);
  t->SetInterval(interval);
  t->SetOnTimer([&log](TObject*) { log.push_back(Backend().Now()); });
  return t;
}

class TCountingControl : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  // Nothing is drawn, so the pixels under this control show whatever was painted beneath it.
  void Paint() override { ++Paints; }
  int Paints = 0;
};

// Logs the user messages it handles; answers WM_USER + 1 with 42.
class TRecordingForm : public TForm {
 public:
  TRecordingForm(TComponent* owner, std::vector<TMessage>& log) : TForm(owner), FLog(log) {}
  void WndProc(TMessage& m) override {
    if (m.Msg >= WM_USER) {
      // Logged before OnUser runs, so a hook that looks at the log's size already counts the
      // message being handled. The copy is also taken before Result is set.
      FLog.push_back(m);
      if (m.Msg == WM_USER + 1) m.Result = 42;
      if (OnUser) OnUser();
      return;
    }
    // Messages below WM_USER, painting among them, keep their normal handling, so the form still
    // works as a form.
    TForm::WndProc(m);
  }
  std::function<void()> OnUser;

 private:
  std::vector<TMessage>& FLog;
};

// Counts the palette requests it gets and, given a log, writes its name there; answers Palette.
class TPaletteControl : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  uintptr_t GetPalette() override {
    ++Asked;
    if (Log) Log->push_back(Name());
    return Palette;
  }
  int Asked = 0;
  // 0 means that the control has no palette, so it does not count towards the form's answer.
  uintptr_t Palette = 0;
  std::vector<std::string>* Log = nullptr;
};

}  // namespace

class PlatformTimer : public HeadlessTest {};

TEST_F(PlatformTimer, TicksOnlyWithHandlerAndNonZeroInterval) {
  int ticks = 0;
  auto* t = new TTimer(Form);
  EXPECT_TRUE(t->Enabled());
  // Enabled and with an interval, but without a handler: 500 ms pass without a tick.
  t->SetInterval(100);
  Advance(500);
  EXPECT_EQ(ticks, 0);

  t->SetOnTimer([&](TObject* sender) {
    EXPECT_EQ(sender, t);
    ++ticks;
  });
  Advance(500);
  EXPECT_EQ(ticks, 5);

  // An interval of 0 stops the timer although it is enabled and has a handler.
  t->SetInterval(0);
  Advance(500);
  EXPECT_EQ(ticks, 5);

  t->SetInterval(100);
  t->SetEnabled(false);
  Advance(500);
  EXPECT_EQ(ticks, 5);
  // The time spent disabled is not made up for: 500 ms at 100 ms add five ticks to the five
  // before.
  t->SetEnabled(true);
  Advance(500);
  EXPECT_EQ(ticks, 10);
}

TEST_F(PlatformTimer, TicksFallOnStartPlusWholeIntervals) {
  std::vector<uint64_t> log;
  const uint64_t start = Backend().Now();
  LoggingTimer(Form, 100, log);
  // Steps that do not divide the interval do not move the grid.
  for (int i = 0; i < 10; ++i)
    Advance(35);
  // The steps end at 105, 210 and 315, yet the ticks are logged at 100, 200 and 300: the clock
  // stops at each deadline on the way through a step. The ten steps end at 350, short of a fourth
  // tick.
  EXPECT_THAT(log, ElementsAre(start + 100, start + 200, start + 300));
}

TEST_F(PlatformTimer, NoBurstOverALongAdvance) {
  std::vector<uint64_t> fast, slow;
  const uint64_t start = Backend().Now();
  LoggingTimer(Form, 100, fast);
  LoggingTimer(Form, 150, slow);
  Advance(1000);
  ASSERT_EQ(fast.size(), 10u);
  // One long advance still gives each tick its own moment. Were they delivered together at the
  // end, the logged times would all be the same.
  for (size_t k = 0; k < fast.size(); ++k)
    EXPECT_EQ(fast[k], start + 100 * (k + 1));
  // 6 x 150 = 900 fits into 1000 ms, and the seventh tick would be due at 1050.
  EXPECT_EQ(slow.size(), 6u);
}

TEST_F(PlatformTimer, DestroyedAndReplacedInsideItsOwnTick) {
  std::vector<std::string> log;
  const uint64_t start = Backend().Now();
  // Counted beforehand, so the checks below hold whatever timers and components the form already
  // has.
  const size_t timersBefore = EventLoop().TimerCount();
  const int owned = Form->ComponentCount();
  auto* first = new TTimer(Form);
  first->SetInterval(100);
  first->SetOnTimer([&](TObject* sender) {
    log.push_back("first@" + std::to_string(Backend().Now() - start));
    // The handler goes on after its timer is gone and still uses its captures, so the loop must
    // keep a running handler alive until it returns.
    delete static_cast<TTimer*>(sender);
    // Made at 100, so its own grid starts there: 130, 160 and 190, with the next at 220, after the
    // advance has ended.
    auto* second = new TTimer(Form);
    second->SetInterval(30);
    second->SetOnTimer(
        [&](TObject*) { log.push_back("second@" + std::to_string(Backend().Now() - start)); });
  });
  Advance(200);
  EXPECT_THAT(log, ElementsAre("first@100", "second@130", "second@160", "second@190"));
  // One timer went and one came, so the net gain over the count at the start is one, in the loop
  // as in the form.
  EXPECT_EQ(EventLoop().TimerCount(), timersBefore + 1);
  EXPECT_EQ(Form->ComponentCount(), owned + 1);
}

TEST_F(PlatformTimer, DestroyingTheTimerOrItsOwnerStopsIt) {
  std::vector<uint64_t> direct, owned;
  const size_t timersBefore = EventLoop().TimerCount();
  auto* t = LoggingTimer(Form, 100, direct);
  // A plain component between the form and the second timer: deleting it must take the timer along
  // and out of the loop.
  auto* owner = new TComponent(Form);
  LoggingTimer(owner, 100, owned);
  ASSERT_EQ(EventLoop().TimerCount(), timersBefore + 2);
  Advance(100);
  delete t;
  delete owner;
  EXPECT_EQ(EventLoop().TimerCount(), timersBefore);
  Advance(500);
  // The single tick is the one before the deletes; the 500 ms after them add nothing.
  EXPECT_EQ(direct.size(), 1u);
  EXPECT_EQ(owned.size(), 1u);
}

TEST_F(PlatformTimer, SiblingDestroyedWhileDueDoesNotTick) {
  std::vector<uint64_t> first, second;
  TTimer* victim = nullptr;
  // Made first, so it is the first of the two to tick when both are due at the same moment.
  auto* killer = new TTimer(Form);
  killer->SetInterval(100);
  killer->SetOnTimer([&](TObject*) {
    first.push_back(Backend().Now());
    delete victim;
    // The killer ticks three times, and on the later ticks the delete must find null.
    victim = nullptr;
  });
  victim = LoggingTimer(Form, 100, second);  // due at the same moment, after the killer
  Advance(300);
  EXPECT_EQ(first.size(), 3u);
  EXPECT_TRUE(second.empty());
}

TEST_F(PlatformTimer, AnIdOfAKilledTimerDoesNotNameTheOneThatTookItsPlace) {
  std::vector<uint64_t> log;
  // Its own interval of 1000 ms is longer than the test runs, so the ticks counted below come from
  // the timers added directly to the loop.
  TTimer* t = LoggingTimer(Form, 1000, log);
  const size_t timersBefore = EventLoop().TimerCount();
  const uint32_t killed = EventLoop().AddTimer(t, 100);
  EventLoop().KillTimer(killed);
  // The loop may reuse the place of the killed timer, but not its id, or the late kill below would
  // hit this one.
  const uint32_t taken = EventLoop().AddTimer(t, 100);
  ASSERT_NE(taken, 0u);
  EXPECT_NE(taken, killed);
  EventLoop().KillTimer(killed);  // a stale id, as a late owner would hold it
  EXPECT_EQ(EventLoop().TimerCount(), timersBefore + 1);
  Advance(200);
  // Two ticks in 200 ms at 100 ms: the kill with the old id left the new timer running.
  EXPECT_EQ(log.size(), 2u);
  // This timer was added by hand, so it is also removed by hand.
  EventLoop().KillTimer(taken);
  EXPECT_EQ(EventLoop().TimerCount(), timersBefore);
}

struct TEscapeCase {
  const char* Name;
  std::function<void()> Throw;
  const char* Text;
};

TEST_F(PlatformTimer, ErrorEscapingOnTimerIsReportedAndTheTimerGoesOn) {
  // One case for each kind of error: a platform exception and a standard one bring their own
  // message, while a thrown int has none and gets a fixed text.
  const TEscapeCase cases[] = {
      {"platform error", [] { throw EInvalidOperation("Timer handler failed"); },
       "Timer handler failed"},
      {"standard error", [] { throw std::runtime_error("bad state"); }, "bad state"},
      {"anything else", [] { throw 42; }, "Unknown error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Headless->Boxes.clear();
    int ticks = 0;
    // Owned by the round and not by the form: it stops at the end of the round, before the locals
    // its handler refers to are gone.
    auto t = std::make_unique<TTimer>(nullptr);
    t->SetInterval(100);
    t->SetOnTimer([&](TObject*) {
      // Counted before the throw, so a tick that fails still counts.
      ++ticks;
      c.Throw();
    });
    Advance(300);
    EXPECT_EQ(ticks, 3);
    // One box for each tick: an error neither stops the timer nor hides the next error.
    ASSERT_EQ(Headless->Boxes.size(), 3u);
    for (const auto& box : Headless->Boxes) {
      EXPECT_EQ(box.Kind, mtError);
      EXPECT_THAT(box.Text, HasSubstr(c.Text));
    }
  }
}

TEST_F(PlatformTimer, ErrorGoesToTheApplicationsHandlerWhenAssigned) {
  std::vector<std::pair<TObject*, std::string>> reported;
  // With a handler assigned, the error goes there together with the timer as its sender, and no
  // box opens.
  Application->OnException = [&](TObject* sender, const Exception& e) {
    reported.emplace_back(sender, e.Message());
  };
  auto* t = new TTimer(Form);
  t->SetInterval(50);
  t->SetOnTimer([](TObject*) { throw EInvalidGraphic("Bitmap image is not valid"); });
  Advance(100);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0].first, t);
  EXPECT_EQ(reported[0].second, "Bitmap image is not valid");
  EXPECT_THAT(Headless->Boxes, IsEmpty());
}

TEST_F(PlatformTimer, NoTimerLeftRaisesOutOfResources) {
  int ticks = 0;
  std::vector<uint64_t> other;
  LoggingTimer(Form, 100, other);
  // The limit equals the timers in use, so the next one asked for is refused while the one above
  // keeps its place.
  EventLoop().SetTimerLimit(EventLoop().TimerCount());
  auto* t = new TTimer(Form);
  t->SetInterval(100);
  try {
    // The error comes from here and not from SetInterval, because a timer without a handler asks
    // the loop for nothing.
    t->SetOnTimer([&](TObject*) { ++ticks; });
    FAIL() << "no error";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Not enough timers available");
  }
  Advance(300);
  EXPECT_EQ(ticks, 0);
  // Once the system has a timer again, assigning the handler again gets it.
  EventLoop().SetTimerLimit(EventLoop().TimerCount() + 1);
  // The refused timer object is still usable. It counts from this moment, so 300 ms bring three
  // ticks.
  t->SetOnTimer([&](TObject*) { ++ticks; });
  Advance(300);
  EXPECT_EQ(ticks, 3);
}

// A clock that moves only when the test sets it, and a wait that jumps to the deadline, so the
// loop can be run for real (a nested modal loop) or made late.
class TSteppedBackend : public THeadlessBackend {
 public:
  uint64_t Now() override { return Time; }
  void Wait(std::optional<uint64_t> deadline) override {
    // The clock goes to the deadline but never backwards, so one that has already passed leaves
    // the time as it is.
    if (deadline)
      Time = std::max(Time, *deadline);
    else
      Application->Terminate();  // nothing would ever come: end the loop instead of hanging
  }
  // The box is recorded and left open, so the nested loop runs until something sets its modal
  // result.
  void ModalStarted(TCustomForm& form) override {
    if (auto* box = dynamic_cast<TMessageBox*>(&form))
      Boxes.push_back({box->Caption(), box->Text(), box->Kind(), box->Buttons()});
  }
  // Any fixed start will do; the times expected in the tests below count from it.
  uint64_t Time = 5000;
};

class PlatformTimerOnRealLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<TSteppedBackend>();
    // Taken before the backend is handed over. It stays usable until TearDown replaces the
    // backend.
    Clock = backend.get();
    SetBackend(std::move(backend));
    // The limit belongs to the loop and not to the backend, so a low one set by another test is
    // lifted here.
    EventLoop().SetTimerLimit(10000);
    Application->ResetTerminated();
    Application->OnException = nullptr;
  }
  void TearDown() override {
    // Wait may have ended the application, and that must not reach the next test.
    Application->ResetTerminated();
    SetBackend(nullptr);
  }
  TSteppedBackend* Clock = nullptr;
};

TEST_F(PlatformTimerOnRealLoop, LateTickIsDeliveredOnceAndTheGridStays) {
  std::vector<uint64_t> log;
  std::unique_ptr<TTimer> t(LoggingTimer(nullptr, 100, log));
  // Five deadlines, 5100 to 5500, have passed by now. They are delivered as one tick, not as five.
  Clock->Time = 5550;  // four and a half intervals late
  EventLoop().ProcessMessages();
  EXPECT_THAT(log, ElementsAre(5550));
  // Still before the next point of the grid, 5600. Had the late tick started a new grid, the next
  // would be due at 5650.
  Clock->Time = 5599;
  EventLoop().ProcessMessages();
  EXPECT_EQ(log.size(), 1u);
  Clock->Time = 5600;
  EventLoop().ProcessMessages();
  EXPECT_THAT(log, ElementsAre(5550, 5600));
}

TEST_F(PlatformTimerOnRealLoop, ModalErrorBoxRunsANestedLoopThatKeepsTimersTicking) {
  std::vector<uint64_t> log;
  std::unique_ptr<TTimer> t(LoggingTimer(nullptr, 100, log));
  // The third tick closes the box the way its OK button would.
  std::unique_ptr<TTimer> closer(new TTimer(nullptr));
  // Due at 5300 together with the third tick of the logging timer, which was made first and so
  // ticks first. That is why 5300 is still in the log.
  closer->SetInterval(300);
  closer->SetOnTimer([](TObject*) {
    for (TCustomForm* f : TCustomForm::AllForms())
      if (dynamic_cast<TMessageBox*>(f)) f->SetModalResult(mrOk);
  });
  // Does not return until the closer has set the result. Meanwhile the nested loop takes the clock
  // from one deadline to the next.
  EXPECT_EQ(MessageDlg("Frame count must be 1 to 999", mtError, {mbOK}), mrOk);
  // Shows that the loop ended through the box's result and not because Wait found nothing more to
  // wait for.
  EXPECT_FALSE(Application->Terminated());
  EXPECT_THAT(log, ElementsAre(5100, 5200, 5300));
  ASSERT_EQ(Clock->Boxes.size(), 1u);
  EXPECT_EQ(Clock->Boxes[0].Caption, "Error");
  EXPECT_EQ(Clock->Boxes[0].Text, "Frame count must be 1 to 999");
  EXPECT_EQ(Clock->Boxes[0].Kind, mtError);
}

class PlatformMessageBox : public HeadlessTest {};

TEST_F(PlatformMessageBox, ErrorBoxIsRecordedWithCaptionTextAndKind) {
  // No test code closes this box: the headless backend answers it, so the call returns by itself.
  EXPECT_EQ(MessageDlg("Something went wrong", mtError, {mbOK}), mrOk);
  ASSERT_EQ(Headless->Boxes.size(), 1u);
  EXPECT_EQ(Headless->Boxes[0].Caption, "Error");
  EXPECT_EQ(Headless->Boxes[0].Text, "Something went wrong");
  EXPECT_EQ(Headless->Boxes[0].Kind, mtError);
  // The box is gone and the form it came from is active again.
  EXPECT_EQ(TCustomForm::AllForms().size(), 1u);
  EXPECT_TRUE(Form->Active());
}

TEST_F(PlatformMessageBox, TimersAndPaintsGoOnWhileTheBoxIsOpen) {
  std::vector<uint64_t> log;
  LoggingTimer(Form, 100, log);
  auto* c = new TCountingControl(Form);
  c->SetBounds(0, 0, 10, 10);
  c->SetParent(Form);
  Settle();
  // The first paint after being placed is not of interest, just the one asked for by the next
  // line.
  c->Paints = 0;
  c->Invalidate();
  size_t ticksInBox = 0;
  int paintsInBox = 0;
  // Runs while the box is open. The counts are copied here, because by the time MessageDlg returns
  // more may have happened.
  Headless->OnModal = [&](TCustomForm&) {
    Advance(300);
    ticksInBox = log.size();
    paintsInBox = c->Paints;
  };
  MessageDlg("Busy", mtError, {mbOK});
  EXPECT_EQ(ticksInBox, 3u);
  // The paint was asked for before the box opened and must not wait until it closes.
  EXPECT_EQ(paintsInBox, 1);
}

// ---- Messages and painting ----

class PlatformMessages : public HeadlessTest {};

TEST_F(PlatformMessages, PerformDeliversAtOncePostMessageLater) {
  std::vector<TMessage> log;
  auto* f = new TRecordingForm(Application, log);
  f->Show();
  Settle();
  // Perform calls WndProc directly and returns the Result set there, so the answer and the log
  // entry are there at once.
  EXPECT_EQ(f->Perform(WM_USER + 1, 3, 4), 42);
  ASSERT_EQ(log.size(), 1u);

  PostMessage(f->Handle(), WM_USER + 2, 5, 6);
  PostMessage(f->Handle(), WM_USER + 3, 7, 8);
  EXPECT_EQ(log.size(), 1u);
  // The loop delivers both messages in the order in which they were posted, after the one that was
  // performed.
  Settle();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].Msg, WM_USER + 2);
  EXPECT_EQ(log[1].WParam, 5);
  EXPECT_EQ(log[1].LParam, 6);
  EXPECT_EQ(log[2].Msg, WM_USER + 3);
}

TEST_F(PlatformMessages, MessagePostedWhileHandlingWaitsForTheNextRound) {
  std::vector<TMessage> log;
  auto* f = new TRecordingForm(Application, log);
  f->Show();
  Settle();
  f->OnUser = [&] {
    // Just the first message posts another; without the test on the size each one would post the
    // next and the loop would never settle.
    if (log.size() == 1) PostMessage(f->Handle(), WM_USER + 5, 0, 0);
  };
  PostMessage(f->Handle(), WM_USER + 4, 0, 0);
  // One round handles what was waiting when it began, so the message posted during it stays in the
  // queue.
  EventLoop().ProcessOnce();
  ASSERT_EQ(log.size(), 1u);
  Settle();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].Msg, WM_USER + 5);
}

TEST_F(PlatformMessages, MessageToADestroyedFormIsDropped) {
  std::vector<TMessage> oldLog, newLog;
  auto* gone = new TRecordingForm(Application, oldLog);
  gone->Show();
  Settle();
  // Saved before the form goes, since it is needed afterwards for the comparison.
  const HWND h = gone->Handle();
  PostMessage(h, WM_USER + 1, 0, 0);
  delete gone;
  // A form made afterwards must not receive what was meant for the old window.
  auto* fresh = new TRecordingForm(Application, newLog);
  fresh->Show();
  // Messages are addressed by handle, so a reused one would hand the waiting message to the new
  // form.
  EXPECT_NE(fresh->Handle(), h);
  Settle();
  EXPECT_THAT(oldLog, IsEmpty());
  EXPECT_THAT(newLog, IsEmpty());
}

TEST_F(PlatformMessages, QueryNewPaletteAsksEachControl) {
  auto* a = new TPaletteControl(Form);
  auto* b = new TPaletteControl(Form);
  a->SetParent(Form);
  b->SetParent(Form);
  // Both controls answer 0, so the form's result is 0 too, but both have to be asked.
  EXPECT_EQ(Form->Perform(WM_QUERYNEWPALETTE, 0, 0), 0);
  EXPECT_EQ(a->Asked, 1);
  EXPECT_EQ(b->Asked, 1);
  PostMessage(Form->Handle(), WM_QUERYNEWPALETTE, 0, 0);
  // The posted request has not been delivered yet, so the count is still that of the performed
  // one.
  EXPECT_EQ(a->Asked, 1);
  Settle();
  EXPECT_EQ(a->Asked, 2);
  EXPECT_EQ(b->Asked, 2);
}

TEST_F(PlatformMessages, QueryNewPaletteAsksEveryControlOfTheFormDepthFirst) {
  std::vector<std::string> asked;
  const auto place = [&](const char* name, TWinControl* parent) {
    auto* c = new TPaletteControl(Form);
    c->SetName(name);
    c->SetParent(parent);
    c->Log = &asked;
    return c;
  };
  // Both windows are put on the form before any palette control, yet the graphic children of a
  // window are asked before its windowed ones. So AlsoOnForm, placed last, still comes second.
  auto* outer = new TWinControl(Form);
  outer->SetParent(Form);
  auto* inner = new TWinControl(Form);
  inner->SetParent(outer);
  place("OnForm", Form);
  place("OnOuter", outer);
  // The one palette in the tree lies two windows deep, so a result of 1 proves that the answer is
  // passed all the way up.
  place("OnInner", inner)->Palette = 7;
  place("AlsoOnForm", Form);
  EXPECT_EQ(Form->Perform(WM_QUERYNEWPALETTE, 0, 0), 1) << "a nested control's palette counts";
  EXPECT_THAT(asked, ElementsAre("OnForm", "AlsoOnForm", "OnOuter", "OnInner"));
}

class PlatformPaint : public HeadlessTest {
 protected:
  TCountingControl* Place(int left, int top, int w, int h) {
    auto* c = new TCountingControl(Form);
    c->SetBounds(left, top, w, h);
    c->SetParent(Form);
    // The paint caused by placing the control is done and then forgotten, so a test counts from
    // zero.
    Settle();
    c->Paints = 0;
    return c;
  }
};

TEST_F(PlatformPaint, InvalidatesAreCoalescedIntoOnePaint) {
  auto* c = Place(10, 10, 20, 20);
  c->Invalidate();
  c->Invalidate();
  EXPECT_EQ(c->Paints, 0);  // a request only marks the control
  Settle();
  EXPECT_EQ(c->Paints, 1);
  // Nothing is marked any more after the paint, so running the loop again adds none.
  Settle();
  EXPECT_EQ(c->Paints, 1);
}

TEST_F(PlatformPaint, PaintsWaitUntilMessagesAndTicksAreDone) {
  auto* c = Place(10, 10, 20, 20);
  std::vector<TMessage> log;
  auto* f = new TRecordingForm(Application, log);
  f->Show();
  Settle();
  // Showing the second form may have repainted the first, so the count starts again here.
  c->Paints = 0;
  std::vector<int> paintsSeen;
  f->OnUser = [&] { paintsSeen.push_back(c->Paints); };
  auto* t = new TTimer(Form);
  t->SetInterval(100);
  t->SetOnTimer([&](TObject*) {
    // The tick sees 0 before it asks for a paint, and the posted message has to see 0 as well. A
    // paint between the two would make the second number 1.
    paintsSeen.push_back(c->Paints);
    c->Invalidate();
    PostMessage(f->Handle(), WM_USER + 7, 0, 0);
  });
  Advance(100);
  // The tick and the message it posted both ran before the paint it asked for.
  EXPECT_THAT(paintsSeen, ElementsAre(0, 0));
  EXPECT_EQ(c->Paints, 1);
}

TEST_F(PlatformPaint, UpdatePaintsPendingAtOnce) {
  auto* c = Place(0, 0, 10, 10);
  c->Invalidate();
  // Update paints what is marked without waiting for the loop, and it also clears the mark, so
  // Settle finds nothing left to do.
  c->Update();
  EXPECT_EQ(c->Paints, 1);
  Settle();
  EXPECT_EQ(c->Paints, 1);
  c->Refresh();
  // Refresh marks and paints in one call, hence the second paint without the loop running.
  EXPECT_EQ(c->Paints, 2);
}

TEST_F(PlatformPaint, RequestsAreHarmlessWhileNotShown) {
  // It has no parent at all, while the control below has one that is not shown. Neither can paint,
  // and the requests must be dropped quietly.
  TCountingControl loose(nullptr);
  loose.SetBounds(0, 0, 10, 10);
  loose.Invalidate();
  loose.Update();
  auto* hidden = new TForm(Application);
  auto* onHidden = new TCountingControl(hidden);
  onHidden->SetBounds(0, 0, 10, 10);
  onHidden->SetParent(hidden);
  onHidden->Refresh();
  Settle();
  EXPECT_EQ(loose.Paints, 0);
  EXPECT_EQ(onHidden->Paints, 0);
  hidden->SetBounds(0, 0, 100, 100);
  hidden->Show();
  Settle();
  // One paint for the showing itself; the Refresh made while the form was hidden adds no second
  // one.
  EXPECT_EQ(onHidden->Paints, 1);
}

TEST_F(PlatformPaint, OpaqueControlsHaveNothingPaintedBeneath) {
  for (const bool opaque : {false, true}) {
    SCOPED_TRACE(opaque ? "opaque" : "not opaque");
    Form->SetColor(clWhite);
    Settle();
    auto* c = Place(10, 10, 20, 20);
    // Added after the first paint, so the area under the control is already white when the form
    // changes colour.
    if (opaque) c->SetControlStyle(c->ControlStyle() + TControlStyle{csOpaque});
    EXPECT_EQ(c->ClientRect(), Rect(0, 0, 20, 20));
    Form->SetColor(clRed);
    Settle();
    EXPECT_EQ(c->Paints, 1);
    // The control draws nothing, so this pixel tells what the form painted beneath: the new red
    // normally, and under an opaque control nothing, so the old white stays.
    EXPECT_EQ(FormPixel(15, 15), opaque ? clWhite : clRed);
    EXPECT_EQ(FormPixel(5, 5), clRed);
    // The next round puts its control in the same place and must not find this one there.
    delete c;
  }
}

namespace {

// A windowed control that paints nothing of its own.
class TBareWindow : public TWinControl {
 public:
  using TWinControl::TWinControl;
  void PaintWindow(TCanvas&) override {}
};

}  // namespace

// Windowed children paint over their parent's background: beneath an opaque one (a panel) the
// parent paints none, and every pixel still shows what the tree holds: the parent's colour
// around a child, beyond the part of a grandchild its parent shows, beneath a child that paints
// nothing and says it may, and where a hidden child was.
TEST_F(PlatformPaint, WindowedChildrenShowOverTheirParentsBackground) {
  Form->SetColor(clRed);
  auto* outer = new TPanel(Form);
  outer->SetParent(Form);
  outer->SetBounds(10, 10, 60, 40);
  // Without a bevel the panels show their plain colour, so single pixels can be compared.
  outer->SetBevelOuter(bvNone);
  outer->SetColor(clBlue);
  auto* inner = new TPanel(Form);
  inner->SetParent(outer);
  // In form coordinates this is x 60 to 89 and y 20 to 39, but the outer panel ends at x 69. So
  // (65, 25) shows the inner panel and (75, 25) lies beyond the cut.
  inner->SetBounds(50, 10, 30, 20);
  inner->SetBevelOuter(bvNone);
  inner->SetColor(clLime);
  auto* bare = new TBareWindow(Form);
  bare->SetParent(Form);
  bare->SetBounds(100, 10, 20, 20);
  // What nobody paints stays fuchsia.
  const auto repaint = [&] {
    // Paints still pending are finished first; otherwise they might cover the fuchsia or be mixed
    // up with the one under test.
    Settle();
    Form->Surface().Fill(Form->Surface().BoundsRect(), clFuchsia);
    Form->Invalidate();
    Settle();
  };
  repaint();
  EXPECT_EQ(FormPixel(5, 5), clRed);
  EXPECT_EQ(FormPixel(20, 20), clBlue);
  EXPECT_EQ(FormPixel(65, 25), clLime);
  EXPECT_EQ(FormPixel(75, 25), clRed) << "the grandchild beyond its parent is not shown";
  EXPECT_EQ(FormPixel(110, 20), clRed) << "beneath a child that paints nothing";
  // The control now claims to cover its area but still paints nothing, so the parent leaves the
  // area out and the fuchsia stays.
  bare->SetOpaque(true);
  // This hides the inner panel as well, so the form has to paint its own colour over the whole
  // place.
  outer->SetVisible(false);
  repaint();
  EXPECT_EQ(FormPixel(20, 20), clRed) << "where the hidden panel was";
  EXPECT_EQ(FormPixel(65, 25), clRed);
  EXPECT_EQ(FormPixel(110, 20), clFuchsia) << "an opaque child paints all of itself";
}

namespace {

// Fills its rectangle with one colour.
class TFillControl : public TGraphicControl {
 public:
  TFillControl(TComponent* owner, TColor colour) : TGraphicControl(owner), Colour(colour) {}
  void Paint() override {
    Canvas()->Brush.Color = Colour;
    Canvas()->FillRect(ClientRect());
  }
  TColor Colour;
};

}  // namespace

// A control repainted step after step over the same rectangle, while a sibling in another run of
// siblings changes between two steps: each repaint shows what lies there now.
TEST_F(PlatformPaint, ARepaintOfTheSameAreaShowsTheSiblingsAsTheyAreNow) {
  // Covers 10 to 29 both ways, so the pixel (20, 20) that is checked lies well inside it. The
  // other place is entirely off the form.
  const TRect spot = Bounds(10, 10, 20, 20);
  const TRect away = Bounds(-100, -100, 20, 20);
  const auto place = [](TControl* c, const TRect& r) {
    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  };
  struct TCase {
    const char* Name;
    // The covering sibling's place and visibility before the change, and whether it is on the
    // form yet.
    TRect Start;
    bool Shown;
    bool Placed;
    // May destroy the sibling, so that pointer must not be used after the change.
    std::function<void(TFillControl* step, TFillControl* sibling)> Change;
    TColor After;
  };
  // Blue means that the sibling lies on top, red that the repainted control does. Of two siblings
  // the one put on the form later lies over the other.
  const TCase cases[] = {
      {"a sibling shown over it", spot, false, true,
       [](TFillControl*, TFillControl* s) { s->SetVisible(true); }, clBlue},
      {"the sibling over it hidden", spot, true, true,
       [](TFillControl*, TFillControl* s) { s->SetVisible(false); }, clRed},
      {"a sibling moved onto it from outside the form", away, true, true,
       [&](TFillControl*, TFillControl* s) { place(s, spot); }, clBlue},
      {"the sibling over it moved outside the form", spot, true, true,
       [&](TFillControl*, TFillControl* s) { place(s, away); }, clRed},
      {"the sibling over it destroyed", spot, true, true,
       [](TFillControl*, TFillControl* s) { delete s; }, clRed},
      {"the sibling over it taken off the form", spot, true, true,
       [](TFillControl*, TFillControl* s) { s->SetParent(nullptr); }, clRed},
      {"a new sibling placed over it", spot, true, false,
       [&](TFillControl*, TFillControl* s) { s->SetParent(Form); }, clBlue},
      {"itself placed again, now over the sibling", spot, true, true,
       [&](TFillControl* a, TFillControl*) {
         // Taking the control off the form and putting it back makes it the last sibling, and so
         // the topmost.
         a->SetParent(nullptr);
         a->SetParent(Form);
       },
       clRed},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Owns the controls of this round and destroys them at its end, so the next case finds the
    // form empty. A sibling deleted by its case is no longer among them.
    TComponent owner(nullptr);
    auto* step = new TFillControl(&owner, clRed);
    place(step, spot);
    step->SetParent(Form);
    // Enough idle siblings between the two that they lie in different runs.
    for (int i = 0; i < 20; ++i) {
      auto* idle = new TFillControl(&owner, clGreen);
      // Two rows of ten small squares from (100, 50), clear of the place under test, so they never
      // affect the checked pixel.
      idle->SetBounds(100 + (i % 10) * 5, 50 + (i / 10) * 5, 5, 5);
      idle->SetParent(Form);
    }
    auto* sibling = new TFillControl(&owner, clBlue);
    place(sibling, c.Start);
    sibling->SetVisible(c.Shown);
    if (c.Placed) sibling->SetParent(Form);
    // Two repaints of the same rectangle come before the change, and what they found there must
    // not be carried over into the repaints after it.
    for (int i = 0; i < 2; ++i) {
      step->Invalidate();
      Settle();
    }
    // Each case swaps the colour, so the one expected before is the opposite of the one after.
    // Without this check a change that did nothing could pass.
    ASSERT_EQ(FormPixel(20, 20), c.After == clRed ? clBlue : clRed) << "before the change";
    c.Change(step, sibling);
    Settle();
    // Nobody asks for a repaint here: showing, hiding, moving, destroying or placing the control
    // has to bring it about by itself.
    EXPECT_EQ(FormPixel(20, 20), c.After) << "the change's own repaint";
    // One more step over the same rectangle, to show that the control does not paint over a
    // sibling that now covers it, or bring back one that is gone.
    step->Invalidate();
    Settle();
    EXPECT_EQ(FormPixel(20, 20), c.After) << "the next step";
  }
}
