#pragma once
#include "Messages.h"

// The real boxes: QMessageBox with one OK button (Yes and No for questions) and QApplication::beep.
// Without a QApplication (a command-line tool) the text goes to standard error.
class QtMessages : public IMessages {
public:
    void Beep() override;
    void Error(const QString& text) override;
    void Warning(const QString& text) override;
    void Information(const QString& text) override;
    bool YesNo(const QString& text) override;
    bool OkCancel(const QString& text) override;
};
