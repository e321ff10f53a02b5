#include "platform/QtMessages.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace {
bool HaveWidgets()
{
    // The cast also gives null for a null instance, so this is false before the application object
    // exists.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void ToStderr(const char* kind, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", kind, text.toLocal8Bit().constData());
}

// The window a box that does not wait stands over: the dialog in use, so that the operator can
// answer the box while the dialog is open, else the main window, so that the box never keeps the
// program alive on its own. Never another message box: that one is gone once answered.
QWidget* NoticeParent()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !qobject_cast<QMessageBox*>(modal))
        return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    QWidget* active = QApplication::activeWindow();
    // The result may be null; the box is then a window of its own.
    return qobject_cast<QMessageBox*>(active) ? nullptr : active;
}

QString Title()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Orvane") : name;
}
}  // namespace

void QtMessages::Beep()
{
    if (HaveWidgets())
        QApplication::beep();
}

void QtMessages::Error(const QString& text)
{
    if (!HaveWidgets())
        return ToStderr("Errore", text);
    // The box runs its own event loop, so timers and other events are still handled while the
    // caller waits.
    QMessageBox::critical(QApplication::activeWindow(), Title(), text, QMessageBox::Ok);
}

void QtMessages::Warning(const QString& text)
{
    if (!HaveWidgets())
        return ToStderr("Attenzione", text);
    QMessageBox::warning(QApplication::activeWindow(), Title(), text, QMessageBox::Ok);
}

void QtMessages::Information(const QString& text)
{
    if (!HaveWidgets())
        return ToStderr("Informazione", text);
    QMessageBox::information(QApplication::activeWindow(), Title(), text, QMessageBox::Ok);
}

bool QtMessages::YesNo(const QString& text)
{
    if (!HaveWidgets()) {
        ToStderr("Domanda", text);
        return false;
    }
    return QMessageBox::question(QApplication::activeWindow(), Title(), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool QtMessages::OkCancel(const QString& text)
{
    if (!HaveWidgets()) {
        ToStderr("Informazione", text);
        return false;
    }
    QMessageBox box(QMessageBox::Information, Title(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    // The button keeps its standard identity under the new text, so exec still tells Ok from
    // Cancel.
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
    return box.exec() == QMessageBox::Ok;
}

void QtMessages::Notify(MessageKind kind, const QString& text)
{
    if (!HaveWidgets())
        return ToStderr(kind == MessageKind::Information ? "Informazione"
                        : kind == MessageKind::Warning   ? "Attenzione"
                                                         : "Errore",
                        text);
    // A box the operator has closed is gone with its texts, even before it is deleted.
    if (notice_ && !notice_->isVisible())
        notice_ = nullptr;
    if (!notice_)
        noticeTexts_.clear();
    for (const auto& told : noticeTexts_)
        if (told.second == text)
            return;
    noticeTexts_.emplace_back(kind, text);
    if (noticeTexts_.size() > size_t(kNoticeTexts))
        noticeTexts_.erase(noticeTexts_.begin());
    // The icon of the gravest text shown.
    QMessageBox::Icon icon = QMessageBox::Information;
    QStringList texts;
    for (const auto& told : noticeTexts_) {
        if (told.first == MessageKind::Warning && icon == QMessageBox::Information)
            icon = QMessageBox::Warning;
        else if (told.first != MessageKind::Warning && told.first != MessageKind::Information)
            icon = QMessageBox::Critical;
        texts << told.second;
    }
    if (!notice_) {
        notice_ = new QMessageBox(icon, Title(), text, QMessageBox::Ok, NoticeParent());
        notice_->setAttribute(Qt::WA_DeleteOnClose);
        notice_->setWindowModality(Qt::NonModal);
    }
    notice_->setIcon(icon);
    notice_->setText(texts.join(QStringLiteral("\n\n")));
    notice_->show();
    notice_->raise();
}

QMessageBox* QtMessages::NoticeBox() const
{
    return notice_;
}
