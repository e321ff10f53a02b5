// The program body: the application, the main window first, then every dialog form once,
// and the event loop until the main window closes.
#include "app/QtTranslations.h"
#include "app/ShutdownSignals.h"
#include "console/AppForms.h"
#include "console/TMain.h"
#include "platform/QtMessages.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QtMessages boxes;
    SetDefaultMessages(&boxes);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    app.setProperty("helpFile", QStringLiteral("./help/Qz8.hlp"));
    UseItalianLocale();
    InstallQtTranslations(app);

    TMain main;
    main.SetArguments(QApplication::arguments().mid(1));
    AppForms forms(main);
    // A signal closes the window as the system's shut-down would.
    ShutdownSignals shutdown(&main);
    main.showMaximized();
    return app.exec();
}
