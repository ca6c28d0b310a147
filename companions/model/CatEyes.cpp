/*
 * Each tick lists two widenings, and from second 30 on two narrowings follow: second 29 gives two
 * changes, and second 30 gives four.
 */
#include "companions/model/CatEyes.h"

namespace CatEyes {

QList<WidthChange> tick(int second)
{
    QList<WidthChange> changes{{Eye::Right, wideWidth}, {Eye::Left, wideWidth}};
    if (second >= narrowFromSecond)
        changes << WidthChange{Eye::Right, narrowWidth} << WidthChange{Eye::Left, narrowWidth};
    return changes;
}

} // namespace CatEyes
