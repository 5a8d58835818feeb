#pragma once

#include <QString>
#include <QStringList>

// Where the outside programs the program starts are found: the program's own helpers (the
// updater, the converter, the scanning helper, a qpdf that comes with it) only below the folder
// that holds the program file, as it is installed (bin/, bin/tools/...), and the system's own
// tools (qpdf, LibreOffice) only in absolute folders of the search path. Never in the folder
// the user started the program from: a folder an unpacked download or the shared temporary
// folder can be, where whatever lies there would run as the user.
namespace ZuOwnPrograms {

// The folder of the program file (QCoreApplication::applicationDirPath), or the one set.
QString programFolder();
// Puts p_folder in place of the program file's folder (a program that starts another
// program's helpers, the tests); an empty text goes back to the program file's folder.
void setProgramFolder(const QString& p_folder);
// The first of p_relativePaths below the program folder that is an executable file, as an
// absolute path; empty when there is none.
QString findOwn(const QStringList& p_relativePaths);
// A system program by name, in the absolute folders of PATH (relative and empty entries,
// which stand for the working folder, are passed over; without a PATH /usr/local/bin, /usr/bin
// and /bin); empty when there is none.
QString findSystem(const QString& p_name);
// Leaves only the absolute folders in the process's PATH (without one left, the C library's
// fallback folders). Called first thing in each program's main, before anything can start a
// program: children get this environment, and what Qt and the libraries it loads start by
// name (the desktop's link opener, the D-Bus autolaunch) is looked up there too.
void keepAbsoluteSearchPath();
// Drops every folder variable of the XDG base-directory rules (XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_STATE_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR, and the relative entries of XDG_DATA_DIRS
// and XDG_CONFIG_DIRS), TMPDIR, and Qt's plugin and font folders (QT_PLUGIN_PATH,
// QT_QPA_PLATFORM_PLUGIN_PATH, QT_QPA_FONTDIR) that is not absolute: a relative folder is
// invalid by those rules and would be the folder the program was started from, whose settings,
// plugins and fonts would be read and where caches and temporary files would be written. A
// relative HOME, below which the rules' defaults lie, gives way to the account's home folder.
// Called first thing in each program's main, before the application object.
void keepAbsoluteFolderVariables();

}  // namespace ZuOwnPrograms
