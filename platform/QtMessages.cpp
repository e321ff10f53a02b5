#include "QtMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace {
bool HaveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void ToStderr(const char* kind, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", kind, text.toLocal8Bit().constData());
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
    return QMessageBox::question(QApplication::activeWindow(), Title(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QtMessages::OkCancel(const QString& text)
{
    if (!HaveWidgets()) {
        ToStderr("Informazione", text);
        return false;
    }
    QMessageBox box(QMessageBox::Information, Title(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
    return box.exec() == QMessageBox::Ok;
}
