#pragma once
#include "platform/Messages.h"

#include <QPointer>
#include <utility>
#include <vector>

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
    // A box without modality: the program goes on behind it. A later text is added below the
    // shown ones, the oldest dropped beyond kNoticeTexts; a text already shown adds nothing, so a
    // fault met at every retry is shown once until the operator closes the box.
    void Notify(MessageKind kind, const QString& text) override;
    // The box Notify keeps on screen, nullptr while none is shown.
    QMessageBox* NoticeBox() const;

    static constexpr int kNoticeTexts = 8;

private:
    QPointer<QMessageBox> notice_;
    std::vector<std::pair<MessageKind, QString>> noticeTexts_;
};
