// The program body: the application, the main window first, then every dialog form once,
// and the event loop until the main window closes.
#include "AppForms.h"
#include "QtMessages.h"
#include "TMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QtMessages boxes;
    SetDefaultMessages(&boxes);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    app.setProperty("helpFile", QStringLiteral("./help/Qz8.hlp"));

    TMain main;
    main.Arguments = QApplication::arguments().mid(1);
    AppForms forms(main);
    main.showMaximized();
    return app.exec();
}
