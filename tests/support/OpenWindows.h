#pragma once

// Reaching a window class's implicit instance from a table row.

#include "platform/Window.h"

// The open implicit instance of W, or nullptr: never opens one.
template <class W>
Window *openInstanceOf()
{
    return W::findOpen();
}

// The implicit instance of W, opened when it is not.
template <class W>
Window &instanceOf()
{
    return W::instance();
}
