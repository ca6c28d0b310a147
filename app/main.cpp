#include "app/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Startup::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vede"));
    return Startup::run(application);
}
