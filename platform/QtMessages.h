#pragma once
#include "platform/Messages.h"

#include <QPointer>

class QMessageBox;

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
    // A box without modality: the program goes on behind it; a later text replaces the shown one.
    void Notify(MessageKind kind, const QString& text) override;
    // The box Notify keeps on screen, nullptr while none is shown.
    QMessageBox* NoticeBox() const;

private:
    QPointer<QMessageBox> notice_;
};
