#include "app/ShutdownSignals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnPosixSignal(int number)
{
    const int saved = errno;
    const char byte = char(number);
    // Nothing more may be done here; a full pipe already holds a request to close.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

// Dismisses one dialog or box: a message box by its escape button (No, Annulla, OK), a dialog
// as Annulla would; true when there was one.
bool DismissOne()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return true;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->escapeButton())
        box->escapeButton()->click();
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
    return true;
}
}  // namespace

ShutdownSignals::ShutdownSignals(QWidget* mainWindow, QObject* parent) : QObject(parent), main_(mainWindow)
{
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::OnSignal);
    struct sigaction action {};
    action.sa_handler = OnPosixSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = true;
    for (int number : kSignals)
        installed_ = ::sigaction(number, &action, nullptr) == 0 && installed_;
}

ShutdownSignals::~ShutdownSignals()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

void ShutdownSignals::OnSignal()
{
    char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    if (closing_)
        return;
    closing_ = true;
    CloseStep();
}

void ShutdownSignals::CloseStep()
{
    // The window is closed from the outer event loop only, once no dialog's loop is left: a
    // handler waiting in a dialog goes on with the dialog's cancel before the link goes away.
    if (DismissOne()) {
        QTimer::singleShot(20, this, &ShutdownSignals::CloseStep);
        return;
    }
    if (main_)
        main_->close();
    QCoreApplication::quit();
}
