#pragma once

#include <QFont>
#include <QStringList>

class QWidget;

// Persian fonts standing in for the ones the windows were designed with.
namespace pentarix::fonts {

QFont nazanin(double points = 12, bool bold = true); // "B Nazanin": Nazli
QFont titr(double points, bool bold = true);         // "B Titr": Titr
QFont mitra(double points, bool bold = true);        // "B Mitra": FreeFarsi
QFont arial(double points, bool bold = true);        // "Arial": a Latin sans face with Persian fallback

// Message boxes, input boxes and the standard file dialogs: the windows' own
// face at their size, beside which the application's small plain face is hard
// to read. Lists in dialogs take the plain cut of it.
QFont boxes();
QFont dialogs();
// Gives a dialog and each control it holds the font: under a skin's style
// sheet the controls would keep the application's font instead of
// inheriting the dialog's.
void setDialogFont(QWidget& dialog, const QFont& font);

// Before Qt starts: when the program's folder holds the font configuration
// the build made (fonts.conf, naming the faces above alone), the system's
// font library reads it instead of the desktop's, which would have it scan
// and match every face installed at each start. An environment that names a
// configuration of its own keeps it. True when the program's is used.
bool useProgramFontSet(const QString& programFolder);

// Fills the font database on a worker thread while the program opens its
// database and builds its first window; the first text a window measures
// then waits for no font scan. finishWarmup() joins the worker; it runs at
// the latest when the application is about to quit.
void startWarmup();
void finishWarmup();

// Adds the font files of folder (*.ttf, *.otf) to the program's fonts: a
// system without the Persian faces above (Windows) gets them from the
// folder installed beside the program. Nothing happens when there is no
// such folder, as on a system that has the faces itself. A file that is not
// a font is passed over. Returns the families added.
QStringList loadShippedFonts(const QString& folder);
// The folder beside the running program that loadShippedFonts reads.
QString shippedFontsFolder();

} // namespace pentarix::fonts
