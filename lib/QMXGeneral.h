#pragma once
// General routines of the QMX library: Windows version classification, the
// working folder, file-dialog preparation and control enabling.

#include <array>
#include <string>

class TControl;
class TOpenDialog;

enum TQMXWindowsVersion { wvWin95, wvWin98, wvWinMe, wvWinNT, wvWin2000, wvWinXP, wvWin2003, wvWinVista };

extern const std::array<std::string, 8> QMXWindowsVersionNames;

TQMXWindowsVersion QMXWindowsVersion();
bool QMXAtLeastVista();

std::string QMXGetWorkingFolder();
void QMXSetWorkingFolder(const std::string& path);
void QMXPrepareFileDialog(TOpenDialog* dialog, const std::string& path);
void QMXSetControlEnabled(TControl* control, bool enable, bool withLabels);
