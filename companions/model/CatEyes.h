#pragma once

#include <QList>

// The cat's eye timer: what one tick does to the eyes' widths (heights and left edges stay).
namespace CatEyes {

enum class Eye { Left, Right };

struct WidthChange
{
    Eye eye;
    int width;
};

inline constexpr int openWidth = 14;     // from the window's opening until the first tick
inline constexpr int wideWidth = 16;
inline constexpr int narrowWidth = 13;
inline constexpr int narrowFromSecond = 30;

// The changes of one tick at the clock's second 0..59, in the order they are made:
// both eyes widen, right first; from second 30 on both then narrow again, right first,
// so the eyes are narrow for the second half of every minute.
QList<WidthChange> tick(int second);

} // namespace CatEyes
