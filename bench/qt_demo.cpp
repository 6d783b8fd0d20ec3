// The demonstration's job as a plain Qt Widgets program: the same window, the panels' pictures
// and the buttons as labels showing one frame of their strips, the three push buttons' hover
// animation on a QTimer, the two labels and the two status lines in the font the form names,
// and, when Qt Multimedia is there, the button's wave through QSoundEffect on entering it.
//
// Run from the folder that holds the demonstration's pictures and waves.
// --exit-after-first-frame ends it once the first frame is on screen.

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#ifdef QT_DEMO_SOUND
#include <QSoundEffect>
#endif

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kFrames = 10, kFirst = 4, kLast = 9, kRest = 3;

// The strip's frames, the colour of its bottom-left pixel made transparent when asked.
std::vector<QPixmap> Frames(const char* file, int count, bool keyed) {
  const QImage image(file);
  if (image.isNull()) return {};
  QPixmap strip = QPixmap::fromImage(image);
  if (keyed) strip.setMask(strip.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
  std::vector<QPixmap> frames;
  const int w = strip.width() / count;
  for (int i = 0; i < count; ++i)
    frames.push_back(strip.copy(i * w, 0, w, strip.height()));
  return frames;
}

// A push button: its resting frame, frames 4 to 9 while the pointer is over it.
class TAnimatedButton : public QLabel {
 public:
  TAnimatedButton(QWidget* parent, std::vector<QPixmap> frames, std::function<void()> entered,
                  std::function<void()> left)
      : QLabel(parent), FFrames(std::move(frames)), FEntered(entered), FLeft(left) {
    setPixmap(FFrames[kRest]);
    FTimer.setInterval(150);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      FFrame = FFrame >= kLast ? kFirst : FFrame + 1;
      setPixmap(FFrames[FFrame]);
    });
  }

 protected:
  void enterEvent(QEvent*) override {
    FFrame = kFirst;
    setPixmap(FFrames[FFrame]);
    FTimer.start();
    FEntered();
  }
  void leaveEvent(QEvent*) override {
    FTimer.stop();
    setPixmap(FFrames[kRest]);
    FLeft();
  }

 private:
  std::vector<QPixmap> FFrames;
  std::function<void()> FEntered, FLeft;
  QTimer FTimer;
  int FFrame = kRest;
};

// The form, which says when it has first been painted.
class TForm : public QWidget {
 public:
  bool Painted = false;

 protected:
  void paintEvent(QPaintEvent*) override { Painted = true; }
};

QLabel* Status(QWidget* parent, const QRect& place, Qt::GlobalColor color, const char* text) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(place);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Raised);
  label->setLineWidth(1);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

}  // namespace

int main(int argc, char** argv) {
  const bool exitAfterFirstFrame =
      argc > 1 && std::strcmp(argv[1], "--exit-after-first-frame") == 0;
  QApplication app(argc, argv);
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  QApplication::setFont(font);

  TForm form;
  form.setWindowTitle("Test TPanelBmp and Grouping TBtnAni");
  form.setGeometry(138, 133, 428, 273);
  QPalette palette = form.palette();
  palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  form.setPalette(palette);
  form.setAutoFillBackground(true);

  const auto picture = [](QWidget* parent, const char* file, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap(file));
    label->setGeometry(place);
    return label;
  };
  QLabel* panel1 = picture(&form, "PanelBmp1.bmp", {28, 18, 46, 141});
  QLabel* panel2 = picture(&form, "PnlPrim.bmp", {28, 180, 115, 46});
  (new QLabel("Test Grouping TBtnAni of Type bbBtn", &form))->move(30, 2);
  (new QLabel("Test Grouping TBtnAni of Type bbChkBox", &form))->move(30, 162);
  QLabel* hint = Status(&form, {0, 228, 427, 21}, Qt::magenta, "PanelHint");
  QLabel* click = Status(&form, {0, 252, 428, 21}, Qt::blue, "PanelClick");

#ifdef QT_DEMO_SOUND
  // Made at the first sound.
  QSoundEffect* sound = nullptr;
#endif
  const struct {
    const char *File, *Hint, *Wave;
    QPoint At;
  } buttons[] = {{"BtnAni1.bmp", "Scene", "MscSub00.wav", {2, 12}},
                 {"BtnAni2.bmp", "Light", "MscSub01.wav", {4, 56}},
                 {"BtnAni3.bmp", "Animation", "MscSub02.wav", {4, 94}}};
  for (const auto& b : buttons) {
    std::vector<QPixmap> frames = Frames(b.File, kFrames, true);
    if (frames.empty()) {
      std::fprintf(stderr,
                   "qt_demo: cannot read %s; run it in the folder of the demonstration's "
                   "pictures\n",
                   b.File);
      return 1;
    }
    const QString name = b.Hint, wave = b.Wave;
    const auto entered = [&, name, wave] {
      hint->setText(name);
      click->setText(name + " Button Mouse Enter");
#ifdef QT_DEMO_SOUND
      if (!sound) sound = new QSoundEffect(&form);
      sound->setSource(QUrl::fromLocalFile(wave));
      sound->play();
#endif
    };
    const auto left = [&, name] {
      click->setText(name + " Button Mouse Leave");
      hint->setText("");
    };
    const QRect place(b.At, frames[0].size());
    (new TAnimatedButton(panel1, std::move(frames), entered, left))->setGeometry(place);
  }
  const struct {
    const char* File;
    int X;
  } boxes[] = {{"BtnAni6.bmp", 16}, {"BtnAni4.bmp", 46}, {"BtnAni5.bmp", 76}};
  for (const auto& b : boxes) {
    const std::vector<QPixmap> frames = Frames(b.File, 12, false);
    if (frames.empty()) continue;
    auto* box = new QLabel(panel2);
    box->setPixmap(frames[0]);
    box->setGeometry(b.X, 11, 25, 25);
  }

  form.show();
  if (exitAfterFirstFrame) {
    while (!form.Painted)
      app.processEvents(QEventLoop::WaitForMoreEvents);
    // The painted frame reaches the server before the connection closes.
    app.processEvents();
    return 0;
  }
  return app.exec();
}
