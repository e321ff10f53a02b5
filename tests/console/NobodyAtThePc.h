#pragma once
// The console as it runs beside the grader with nobody at the PC: the real boxes, offscreen, that
// nobody answers, and the main loop ticking on its own timer in the event loop, as in the program.
// The timer's interval is shortened (the ticks' count, not their pace, is under test).
#include "FormControl.h"
#include "console/TMain.h"
#include "platform/QtMessages.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <vector>

class NobodyAtThePc {
public:
    // Installs the real boxes until it ends; then `restore` is in use again.
    NobodyAtThePc(TMain& main, IMessages& restore) : main_(main), restore_(restore)
    {
        SetMessages(&boxes);
        main_.show();
    }
    ~NobodyAtThePc()
    {
        Control<QTimer>(main_, "Timer1")->stop();
        CloseWaitingBoxes();
        if (boxes.NoticeBox())
            boxes.NoticeBox()->close();
        QApplication::processEvents();
        main_.hide();
        SetMessages(&restore_);
    }
    NobodyAtThePc(const NobodyAtThePc&) = delete;
    NobodyAtThePc& operator=(const NobodyAtThePc&) = delete;

    // Runs the event loop with the main loop's timer on until done() holds; false when it never
    // did. `step`, when given, runs at each check, inside whatever box may be open (the operator
    // who comes back). A run that hangs (a box that holds the loop) is given up after a long
    // while: the boxes still waiting are closed and noted in waitingBoxes.
    bool RunUntil(const std::function<bool()>& done, const std::function<void()>& step = {})
    {
        QEventLoop loop;
        QTimer check;
        check.setInterval(2);
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (step)
                step();
            if (done())
                loop.quit();
        });
        // Once given up, the boxes the stopped tick still opens are closed as they come.
        QTimer giveUp;
        giveUp.setInterval(kGiveUpMs);
        QObject::connect(&giveUp, &QTimer::timeout, [&] {
            Control<QTimer>(main_, "Timer1")->stop();
            check.stop();
            giveUp.setInterval(10);
            CloseWaitingBoxes();
            loop.quit();
        });
        Control<QTimer>(main_, "Timer1")->setInterval(1);
        Control<QTimer>(main_, "Timer1")->start();
        check.start();
        giveUp.start();
        if (!done())
            loop.exec();
        Control<QTimer>(main_, "Timer1")->stop();
        Control<QTimer>(main_, "Timer1")->setInterval(100);
        return done();
    }

    // The box shown without waiting, empty when none is up.
    QString Notice() const
    {
        QMessageBox* box = boxes.NoticeBox();
        return box && box->isVisible() ? box->text() : QString();
    }
    // The message box that waits for an answer, nullptr when none does.
    static QMessageBox* WaitingBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

    QtMessages boxes;
    std::vector<QString> waitingBoxes;

private:
    static constexpr int kGiveUpMs = 60000;
    void CloseWaitingBoxes()
    {
        for (int i = 0; i < 20 && WaitingBox(); ++i) {
            waitingBoxes.push_back(WaitingBox()->text());
            WaitingBox()->done(QMessageBox::Ok);
        }
    }
    TMain& main_;
    IMessages& restore_;
};
