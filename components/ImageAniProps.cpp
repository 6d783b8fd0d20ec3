// The published properties of TImageAni in stored order.

#include <BitmapControls/ImageAni.h>

namespace bc {

// The first call builds the list and later calls return a reference to that same object, so a
// caller may keep the reference while the program runs.
const TPropList& TImageAni::ClassProperties() {
  using C = TImageAni;
  // The lambda is called on the spot, and C++ runs the initialisation of a local static once even
  // when several threads reach the first call together.
  static const TPropList props = [] {
    // The base class's list goes in first and this class's entries follow in the order written, so
    // moving an entry changes where it is stored. The last argument of the Integer and Boolean
    // entries is the default: FrameCount carries 1 and Loop carries true, while std::nullopt, as
    // on Interval and Frame, gives none. A default has to equal the value a new TImageAni starts
    // with, or a value left out of storage would come back different.
    return TPropList(
        TGraphicControl::ClassProperties(),
        {
            Prop::Integer<C>("Interval", &C::Interval, &C::SetInterval, std::nullopt),
            Prop::Integer<C>("FrameCount", &C::FrameCount, &C::SetFrameCount, 1),
            Prop::Integer<C>("StartFrame", &C::StartFrame, &C::SetStartFrame, 0),
            Prop::Integer<C>("StopFrame", &C::StopFrame, &C::SetStopFrame, 0),
            Prop::Integer<C>("Frame", &C::Frame, &C::SetFrame, std::nullopt),
            Prop::String<C>("FileName", &C::FileName, &C::SetFileName),
            Prop::Boolean<C>("Play", &C::Play, &C::SetPlay, std::nullopt),
            Prop::Boolean<C>("Reverse", &C::Reverse, &C::SetReverse, std::nullopt),
            Prop::Boolean<C>("Loop", &C::Loop, &C::SetLoop, true),
            Prop::Event("OnChangeFrame", &C::OnChangeFrame),
            ControlProps::Align(),
            Prop::Boolean<C>("AutoSize", &C::AutoSize, &C::SetAutoSize, false),
            Prop::Boolean<C>("Center", &C::Center, &C::SetCenter, false),
            ControlProps::DragCursor(),
            ControlProps::DragMode(),
            ControlProps::Enabled(),
            Prop::Boolean<C>("IncrementalDisplay", &C::IncrementalDisplay,
                             &C::SetIncrementalDisplay, false),
            ControlProps::ParentShowHint(),
            PictureProperty(&C::Picture),
            ControlProps::PopupMenu(),
            ControlProps::ShowHint(),
            Prop::Boolean<C>("Stretch", &C::Stretch, &C::SetStretch, false),
            Prop::Boolean<C>("Transparent", &C::Transparent, &C::SetTransparent, false),
            Prop::Ordinal<C>("TransparentColor", TPropKind::Color, &C::TransparentColor,
                             &C::SetTransparentColor, std::nullopt, &ColorIdents()),
            ControlProps::Visible(),
            ControlProps::MouseEvents({}, {Prop::Event("OnProgress", &C::OnProgress)}),
            // Additions, each stored only when it is not its default.
            Prop::Integer<C>("FramesPerRow", &C::FramesPerRow, &C::SetFramesPerRow, 0),
        });
  }();
  return props;
}

}  // namespace bc
