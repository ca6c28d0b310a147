/*
 * Maps each design kind to a function that builds the matching control class in a window. The
 * table is built once, on the first call, and looked up by kind. The new control gets the window
 * as its parent through its own constructor.
 */
#include "platform/ControlFactory.h"

#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Shapes.h"
#include "platform/Window.h"
#include "platform/WindowTimer.h"

#include <QHash>

namespace {

using Make = Control *(*)(Window &);

template <class C>
Control *makeOf(Window &window)
{
    return new C(window);
}

} // namespace

namespace ControlFactory {

Control *make(DesignKind kind, Window &window)
{
    using K = DesignKind;
    static const QHash<DesignKind, Make> table = {
        {K::Label, makeOf<Label>},
        {K::PushButton, makeOf<PushButton>},
        {K::TextField, makeOf<TextField>},
        {K::TextArea, makeOf<TextArea>},
        {K::Canvas, makeOf<Canvas>},
        {K::Oval, makeOf<Oval>},
        {K::Rectangle, makeOf<Rectangle>},
        {K::Line, makeOf<Line>},
        {K::Slider, makeOf<Slider>},
        {K::PopupMenu, makeOf<PopupMenu>},
        {K::ComboBox, makeOf<ComboBox>},
        {K::ScrollBar, makeOf<ScrollBar>},
        {K::HTMLViewer, makeOf<HTMLViewer>},
        {K::Timer, makeOf<Timer>},
        {K::NotePlayer, makeOf<NotePlayerControl>},
    };
    // QHash::value gives a null function pointer for a kind with no row, such as the window's own,
    // so the result is nullptr.
    const Make makeKind = table.value(kind);
    return makeKind ? makeKind(window) : nullptr;
}

} // namespace ControlFactory
