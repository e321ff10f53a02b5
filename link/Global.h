#pragma once
// Records exchanged between the link, its reader threads and the forms. Every field is a text.
#include <QList>
#include <QString>
#include <array>

// A parsed status reply.
struct rcStateMachine {
    QString State;    // machine state digit '0'..'5'
    QString Spare;    // never filled
    QString Program;  // program loaded in the unit, two digits
    QString Speed;    // tenths of a cup per second, three digits
    QString Flag;
    QString Cup;                // current cup
    QString BadCups;            // anomalous cups
    std::array<QString, 5> Fc;  // optional block of five 3-character values
};

// A totals reply; Totali[1..15] hold the grade totals in the unit's own weight unit.
struct rcRichiestaTotali {
    QString Tipo;                    // the reply's second character
    std::array<QString, 17> Totali;  // elements 1..15 used
    std::array<QString, 9> Uscite;   // not filled by any command in use
    std::array<QString, 25> Extra;   // not filled by any command in use
};

// One oscilloscope frame.
struct rcTracciaGrafica {
    QString Tazza;
    QString Minimo;
    QString Massimo;
    std::array<QString, 103> Campioni;  // samples 1..101 filled, 102 stays empty
};

// One empty-cup frame.
struct rcCOntrolloTazzeVuote {
    QString Linea;
    QString NTazza;
    QString Riserva;
    QString Valore;
};

// One line-calibration frame.
struct rcCalibrazioneLinee {
    QString Linea;
    QString NPass;
    QString Kappa;
    QString Peso;
};

// The cell values (command "Q") or cell tares (command "R") of lines 1..6.
struct rcTestCelle {
    std::array<QString, 10> Celle;  // elements 1..6 filled
};

// One line of the stored net-weight test.
struct rcTestMemorizzato {
    QString Linea;
    QString NTazza;
    QString Tara;
    QString Netto;
};

// The encoder test values.
struct rcTestEncoder {
    QString NGiro;
    QString Valore;
    QString Errore1;
    QString Errore2;
    QString Errore3;
    QString Errore4;
    QString Errore5;
};
