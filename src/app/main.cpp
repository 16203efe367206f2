#include "app/CQuilletApp.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("OrrinQuillet"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillet"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillet"));
    std::vector<std::string> arrArgs;
    for (const QString& strArg : QCoreApplication::arguments().mid(1))
        arrArgs.push_back(strArg.toStdString());
    CQuilletApp theApp(std::move(arrArgs));
    if (!theApp.InitInstance())
        return 1;
    return theApp.Run();
}
