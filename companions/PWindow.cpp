#include "companions/PWindow.h"

void PWindow::Layout()
{
    setTitle(QStringLiteral("PYTHON Window"));
    setWidth(400);
    setHeight(120);
}
