#pragma once
// The payloads of a program's transfer lines, built from a program record as the program editor
// shows it (ProgramTexts): the F line (number and sixteen weight bounds), a G line per grade (its
// sixteen exit slots) and an H line per grade (its packaging rule).
#include "storage/TProgramRecord.h"

#include <QString>
#include <array>

class ProgramCommands {
public:
    QString Header;                 // F payload
    std::array<QString, 16> Exits;  // [1..15] G payloads
    std::array<QString, 16> Packs;  // [1..15] H payloads

    // Builds the payloads of program `number` from the record. With a multiplier of 2 or more the
    // bounds go out divided by it in three digits, else in four. Nothing is built, and *error says
    // why (with the bound's text and edit as the editor shows them), when the number is not a
    // program number (1 to 99) or a bound does not fit its field.
    bool Build(const TProgramRecord& record, int number, int multiplier, QString* error);

    // The H payload of a grade from its packaging controls' texts.
    static QString PackPayload(int grade, const QString& type, const QString& weight, const QString& count);
};
