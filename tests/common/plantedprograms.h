#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// Programs of the names the program starts (its updater, converter, qpdf, scanning helper,
// LibreOffice and the desktop's programs), planted as a folder the user starts the program from
// could hold them: an unpacked download, the shared temporary folder.
namespace testprograms {

inline QStringList plantedNames() {
  return {QStringLiteral("tools/updater/updater"),
          QStringLiteral("tools/ZuPDFConverter/ZuPDFConverter"), QStringLiteral("tools/qpdf/qpdf"),
          QStringLiteral("tools/ZuTwainInterface_x86/ZuTwainInterface"),
          QStringLiteral("tools/ZuTwainInterface_x64/ZuTwainInterface"),
          QStringLiteral("ZuTwainInterface_x86"), QStringLiteral("ZuTwainInterface_x64"),
          QStringLiteral("ZuTwainInterface"), QStringLiteral("qpdf"), QStringLiteral("soffice"),
          // What the program starts by a system program's name (the mail program, the
          // desktop's link opener, D-Bus's autolaunch), in the working folder and in a folder
          // a relative search path entry names.
          QStringLiteral("xdg-email"), QStringLiteral("xdg-open"), QStringLiteral("dbus-launch"),
          QStringLiteral("ZuPDFConverter"), QStringLiteral("bin/xdg-email"),
          QStringLiteral("bin/xdg-open"), QStringLiteral("bin/dbus-launch"),
          QStringLiteral("bin/qpdf"), QStringLiteral("bin/soffice"),
          QStringLiteral("bin/ZuTwainInterface"), QStringLiteral("bin/ZuPDFConverter")};
}

// Plants each of plantedNames() under p_folder as a script that leaves a marker in p_markers
// (named "ran." and the program's number) and ends with 19.
inline void plantPrograms(const QString& p_folder, const QString& p_markers) {
  const QStringList names = plantedNames();
  for (int n = 0; n < names.size(); ++n) {
    const QString path = p_folder + QLatin1Char('/') + names[n];
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
      continue;
    script.write("#!/bin/sh\ntouch '" + (p_markers + "/ran." + QString::number(n)).toLocal8Bit() +
                 "'\nexit 19\n");
    script.close();
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner |
                                    QFileDevice::ExeGroup | QFileDevice::ExeOther);
  }
}

// The markers the planted programs left: the names of those that ran.
inline QStringList plantedThatRan(const QString& p_markers) {
  QStringList ran;
  const QStringList names = plantedNames();
  for (const QString& marker : QDir(p_markers).entryList({QStringLiteral("ran.*")}, QDir::Files))
    ran << names.value(marker.mid(4).toInt());
  return ran;
}

}  // namespace testprograms
