#include "companions/GWindow.h"

void GWindow::Layout()
{
    setTitle(QStringLiteral("GREP Window"));
    setWidth(400);
    setHeight(120);
}
