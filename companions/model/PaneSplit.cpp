#include "companions/model/PaneSplit.h"

PaneSplit splitPanes(int windowWidth)
{
    const int half = windowWidth / 2;  // W × 0.5 truncated toward zero, for any int W
    return {half, half};
}
