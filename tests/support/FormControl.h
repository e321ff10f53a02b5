#pragma once
// A form's control found by its object name, as the tests drive a form without its members.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

template <class W>
W* Control(const QObject& form, const QString& name)
{
    W* w = form.findChild<W*>(name);
    if (!w)
        qFatal("%s has no control %s of the type asked", qPrintable(form.objectName()), qPrintable(name));
    return w;
}

template <class W>
W* Control(const QObject* form, const QString& name)
{
    return Control<W>(*form, name);
}
