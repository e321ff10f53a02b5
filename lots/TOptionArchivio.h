#pragma once
// Archive options "Opzioni Archivio Bolle": database switch, host, login and table name.
#include <QDialog>

class QCheckBox;
class QLineEdit;

class TOptionArchivio : public QDialog {
    Q_OBJECT
public:
    explicit TOptionArchivio(QWidget* parent = nullptr);

    QCheckBox* mysqlenable = nullptr;
    QLineEdit* hostname = nullptr;
    QLineEdit* username = nullptr;
    QLineEdit* password = nullptr;
    QLineEdit* tablebolle = nullptr;
};
