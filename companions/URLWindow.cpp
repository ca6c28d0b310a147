#include "companions/URLWindow.h"

void URLWindow::Layout()
{
    setTitle(QStringLiteral("Virid-Browser"));
    setWidth(700);
    setHeight(500);
}
