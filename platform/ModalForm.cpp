/*
 * Shows modal forms through one replaceable handler for the whole process; while it is empty,
 * QDialog::exec runs.
 */
#include "platform/ModalForm.h"

#include <QDialog>

namespace {
ModalHandler& Handler()
{
    static ModalHandler handler;
    return handler;
}
}  // namespace

int ShowModal(QDialog& form)
{
    if (Handler())
        return Handler()(form);
    return form.exec();
}

void SetModalHandler(ModalHandler handler)
{
    Handler() = std::move(handler);
}
