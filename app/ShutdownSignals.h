#pragma once
// SIGTERM, SIGINT and SIGHUP end the program as a close of its main window does (the system's
// shut-down): the signal reaches the event loop through a pipe, the dialogs and boxes that stand
// in the way are dismissed, then the main window is closed, which runs its close path.
#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;

class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    explicit ShutdownSignals(QWidget* mainWindow, QObject* parent = nullptr);
    ~ShutdownSignals() override;
    // False when the pipe or a handler could not be set up; the program then runs without them.
    bool Installed() const { return installed_; }

private:
    void OnSignal();
    void CloseStep();

    QPointer<QWidget> main_;
    QSocketNotifier* notifier_ = nullptr;
    bool installed_ = false;
    bool closing_ = false;
};
