// Orvane: opens the link to the control unit on COM 1 (9600 baud with "-o"), polls the unit
// once and reports what it answered.
#include "cQZ98.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    const bool older = argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("-o");

    QTextStream out(stdout);
    cQZ98 link(1, older ? 9600 : 19200);
    if (!link.Open()) {
        out << "COM1: porta non disponibile\n";
        return 1;
    }
    if (link.ReadState(cQZ98::kShortReply)) {
        rcStateMachine state;
        link.GetState(state);
        out << "Centralina: stato " << state.State << ", programma " << state.Program << '\n';
        if (link.ReadVersion(cQZ98::kShortReply)) {
            QString version;
            link.GetVersion(version);
            out << "Versione: " << version << '\n';
        }
    } else {
        out << "0 - Centralina off\n";
    }
    link.Close();
    return 0;
}
