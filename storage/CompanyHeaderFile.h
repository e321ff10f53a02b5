#pragma once
// qz8_l6.az in a data folder: the four report header lines, 24 characters each, 96 bytes without
// line ends.
#include "storage/TCompanyHeader.h"

#include <QString>

// company's CompanyLines from the file as stored; characters missing from a shorter file read as
// blanks. Without a file the four default lines are set and saved, which creates it. False, with the
// reason in *error, when the file cannot be read (the lines unchanged) or created.
bool LoadCompanyHeader(const QString& dataDir, TCompanyHeader& company, QString* error);

// Each line cut or filled with blanks to 24 characters, written over the first 96 bytes of the
// file (created when missing); further bytes stay. False, with the reason in *error, on a failure.
bool SaveCompanyHeader(const QString& dataDir, const TCompanyHeader& company, QString* error);
