#include "companions/Dwindow.h"

void Dwindow::Layout()
{
    setTitle(QStringLiteral("DIFF Window"));
    setWidth(400);
    setHeight(120);
}
