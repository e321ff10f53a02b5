#include "TMain.h"

#include "Dataset.h"
#include "Messages.h"
#include "MySqlConnection.h"
#include "NamedControl.h"
#include "TFrame1.h"
#include "cQZ98.h"
#include "tPolling.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

TMain::TMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Qz9-6L"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    Frame11 = NamedControl<TFrame1>(central, QStringLiteral("Frame11"));
    Blocco_tracc = NamedControl<QLabel>(central, QStringLiteral("Blocco_tracc"));
    Blocco_tracc->setText(
        QStringLiteral("Sistema lettore BARCODE spento accenderlo per raccogliere i dati di tracciabilità"));
    Blocco_tracc->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 16pt"));
    Blocco_tracc->hide();
    cntfinlav = NamedControl<QLabel>(central, QStringLiteral("cntfinlav"));
    cntfinlav->hide();
    Memo1 = NamedControl<QTextEdit>(central, QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->hide();
    column->addWidget(Frame11, 1);
    column->addWidget(Blocco_tracc);
    column->addWidget(cntfinlav);
    column->addWidget(Memo1);
    setCentralWidget(central);

    BuildMenus();
    BuildStatusBar();

    // Started by FormShow once start-up has finished.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TMain::Timer1Timer);
}

TMain::~TMain()
{
    if (started_ && !closed_)
        FormClose();
}

void TMain::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const int widths[4] = {240, 80, 270, 50};
    for (int i = 0; i < 4; ++i) {
        panels_[size_t(i)] = new QLabel(bar);
        panels_[size_t(i)]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels_[size_t(i)]->setMinimumWidth(widths[i]);
        bar->addWidget(panels_[size_t(i)], i == 2 ? 1 : 0);
    }
    panels_[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool TMain::UnitAnswers()
{
    if (ControlUnitOn != 0)
        return true;
    Messages().Error(QStringLiteral("La centralina è spenta, accenderla per favore!"));
    return false;
}

void TMain::SetStatusText(int index, const QString& text)
{
    panels_[size_t(index)]->setText(text);
}

QAction* TMain::Item(const QString& name) const
{
    return items_.value(name);
}

void TMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Start-up runs once the window is on screen, from the event loop; FormShow runs only once.
    if (!started_)
        QTimer::singleShot(0, this, &TMain::FormShow);
}

void TMain::closeEvent(QCloseEvent* event)
{
    if (started_ && !closed_)
        FormClose();
    event->accept();
}

void TMain::keyPressEvent(QKeyEvent* event)
{
    // The function keys reach their commands whatever the state of the menus.
    static const std::pair<int, const char*> kKeys[] = {{Qt::Key_F2, "Programma1"}, {Qt::Key_F3, "Dati1"},
                                                        {Qt::Key_F6, "ModificaPU1"}, {Qt::Key_F8, "Start1"},
                                                        {Qt::Key_F9, "Partita1"}};
    for (const auto& [key, item] : kKeys) {
        if (event->key() == key) {
            emit Item(QString::fromLatin1(item))->triggered();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

bool TMain::InstallPasswordMatches(const QString& entry) const
{
    return InstallPassword.has_value() && entry == *InstallPassword;
}

void TMain::SetServerActive(bool on)
{
    serverActive_ = on;
}
