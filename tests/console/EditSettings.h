#pragma once
// Changes some of the main window's settings, as the option forms do before the configuration is
// written: EditSettings(main, [](TMainSettings& s) { s.TareDelay = 12; });
#include "TMainTestAccess.h"
#include "console/TMain.h"

template <class Edit>
void EditSettings(TMain& main, Edit edit)
{
    TMainSettings settings = main.Settings();
    edit(settings);
    TMainTestAccess::SetSettings(main, settings);
}
