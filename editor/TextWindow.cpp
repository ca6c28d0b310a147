#include "editor/TextWindow.h"

void TextWindow::Layout()
{
    setWindowTitle(QStringLiteral("名称未設定"));
    resize(545, 549);
}
