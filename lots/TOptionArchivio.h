#pragma once
// Archive options "Opzioni Archivio Bolle": database switch, host, login and table name.
#include <QDialog>
#include <QString>
#include <optional>

class QCheckBox;
class QLineEdit;

// What the archive options show and give back.
struct ArchiveOptions {
    bool InMySql = false;
    QString HostName;
    QString UserName;
    QString Password;
    QString TableName;
};

class TOptionArchivio : public QDialog {
    Q_OBJECT
public:
    explicit TOptionArchivio(QWidget* parent = nullptr);

    // Shows the options under the caption: the options as the operator saved them, or nothing when
    // cancelled. The form keeps no password between showings.
    std::optional<ArchiveOptions> Edit(const QString& caption, const ArchiveOptions& shown);

private:
    struct Controls {
        QCheckBox* mysqlenable = nullptr;
        QLineEdit* hostname = nullptr;
        QLineEdit* username = nullptr;
        QLineEdit* password = nullptr;
        QLineEdit* tablebolle = nullptr;
    };
    Controls ui_;
};
