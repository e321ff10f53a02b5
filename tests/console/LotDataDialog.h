#pragma once
// The lot header typed in Dati Bolla and confirmed with "Salva", as the operator does from
// Lavorazione > Dati: the edits named are typed, the others keep what the dialog shows.
#include "FormControl.h"
#include "console/TMain.h"
#include "platform/ModalForm.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <initializer_list>
#include <utility>

inline void TypeLotData(TMain& main, std::initializer_list<std::pair<const char*, QString>> edits)
{
    SetModalHandler([edits](QDialog& form) {
        for (const auto& [name, text] : edits)
            Control<QLineEdit>(form, QString::fromLatin1(name))->setText(text);
        return int(QDialog::Accepted);
    });
    main.Item(QStringLiteral("Dati1"))->trigger();
    SetModalHandler({});
}
